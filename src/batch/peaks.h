// Peak positions of the summary of a series, each refined by the parabola
// through the highest point and its two neighbours.
#pragma once

#include <optional>
#include <vector>

// The abscissa of the vertex of the parabola through three points.
double parabola_vertex(double x0, double y0, double x1, double y1, double x2, double y2);

// Q of the highest local maximum of S(Q) below `q_below` (5 1/Angstrom in the
// summary); none when S(Q) has no maximum there.
std::optional<double> sq_first_peak(const std::vector<double>& q, const std::vector<double>& s,
                                    double q_below = 5.0);

// r of the first local maximum of g(r) after the first zero crossing of
// g(r) - 1; none when there is no such maximum.
std::optional<double> gr_first_peak(const std::vector<double>& r, const std::vector<double>& g);
