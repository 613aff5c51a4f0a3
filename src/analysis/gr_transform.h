// The Fourier sine transform of Q[S(Q)-1] into G(r) with a modification
// function and an upper Q limit:
//   G(r) = (2 / pi) dQ sum_i M(Q_i) F_i sin(r Q_i)
// over the points up to the limit but the last, dQ the first step.
//
// Modification functions M(Q):
// - exponential damping exp(-B Q^2) (B = 0: none), which lowers the
//   termination ripples at the price of broader peaks;
// - Lorch (1969): sin(pi Q / Qmax) / (pi Q / Qmax), the average of the
//   unmodified G(r) over a width 2 pi / Qmax around each r (a box, so that
//   every peak keeps its area and its place, broadened by the width);
// - none.
// A measured Q range begins above 0. With `fill_low_q` the region from 0 to
// the first point is added with S(Q) - 1 held at its value at the first point
// (Krogh-Moe 1956, Norman 1957; the usual extrapolation), in closed form:
//   (2 / pi) (S_1 - 1) (sin(Q_1 r) - Q_1 r cos(Q_1 r)) / r^2.
#pragma once

#include <cstddef>
#include <vector>

enum class Modification { exponential, lorch, none };

struct TransformSettings {
    Modification modification = Modification::exponential;
    double damping = 0.0;     // B of the exponential damping, Angstrom^2
    double q_max = 0.0;       // upper Q limit; 0 or less: all the data
    bool fill_low_q = false;  // add the region below the first point
};

// Points of q at or below the upper limit (all of them without a limit).
std::size_t points_below_limit(const std::vector<double>& q, const TransformSettings& s);

// M(Q) of the settings; q_end is the upper end of the transform (Lorch).
double modification(const TransformSettings& s, double q, double q_end);

// out[j] = G(r[j]) for j < count, from f at q (equidistant from q[0], at least
// two points below the limit). `weighted` and `scratch` are working storage of
// points_below_limit(q, s) - 1 doubles each.
void gr_transform(const std::vector<double>& q, const std::vector<double>& f,
                  const TransformSettings& s, const double* r, std::size_t count, double* out,
                  std::vector<double>& weighted, std::vector<double>& scratch);
// The same with storage of its own.
std::vector<double> gr_transform(const std::vector<double>& q, const std::vector<double>& f,
                                 const TransformSettings& s, const std::vector<double>& r);

// The upper end of the filled region: the rectangle rule covers the first
// point from q[0] - dQ / 2 on.
double low_q_end(const std::vector<double>& q);
// (2 / pi) (sin(q1 r) - q1 r cos(q1 r)) / r^2: G(r) of the filled region from 0
// to q1 per unit of S(Q) - 1 there (0 at r = 0).
double low_q_fill(double q1, double r);

// The transpose of the transform: out[i] = sum_j w[j] dG(r[j]) / dF_i for
// every point of q (0 above the limit), on equidistant distances r.
std::vector<double> transposed_gr_transform(const std::vector<double>& q, const TransformSettings& s,
                                            const std::vector<double>& r,
                                            const std::vector<double>& w);
