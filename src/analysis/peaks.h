// Positions of the first peaks of S(Q) and G(r), defined so that truncation
// ripples and counting noise do not move them: the peak is the highest
// point of the first stretch of the curve above a threshold set by the
// curve's own height, and its position the vertex of the parabola fitted by
// least squares to the points around it that lie above half the peak's
// height (not three points, which follow the noise).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// Q of the first maximum of S(Q) that rises above 1 + (max S - 1)/2, its
// height taken above 1; none when S(Q) never rises above 1.
std::optional<double> sq_first_peak(const std::vector<double>& q, const std::vector<double>& s);

// r of the first maximum of G(r) above half its largest maximum, both taken
// at r > 0.5 Angstrom, its height taken above 0; none when G(r) is nowhere
// positive there.
std::optional<double> gr_first_peak(const std::vector<double>& r, const std::vector<double>& g);

// The abscissa of the vertex of the least-squares parabola through the points
// first to last (at least three); none when the parabola does not open
// downwards or its vertex lies outside those points.
std::optional<double> fitted_vertex(const std::vector<double>& x, const std::vector<double>& y,
                                    std::size_t first, std::size_t last);
