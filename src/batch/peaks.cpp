/*
 * Finds the first peak of S(Q) and of g(r) on sampled curves, then moves each peak from its sample
 * to the vertex of the parabola through that sample and its two neighbours.
 */
#include "peaks.h"

#include <cmath>
#include <cstddef>

namespace {

bool local_maximum(const std::vector<double>& y, std::size_t i) {
    // The sample must be strictly above its left neighbour and not below its right one, so on 1,
    // 3, 3, 2 the peak is the first 3, and the end samples never qualify.
    return i > 0 && i + 1 < y.size() && y[i] > y[i - 1] && y[i] >= y[i + 1];
}

double refined(const std::vector<double>& x, const std::vector<double>& y, std::size_t i) {
    return parabola_vertex(x[i - 1], y[i - 1], x[i], y[i], x[i + 1], y[i + 1]);
}

}  // namespace

double parabola_vertex(double x0, double y0, double x1, double y1, double x2, double y2) {
    // y = a x^2 + b x + c through the three points, in differences about x1.
    const double d0 = x0 - x1, d2 = x2 - x1;
    const double s0 = (y0 - y1) / d0, s2 = (y2 - y1) / d2;
    const double a = (s2 - s0) / (d2 - d0);
    // Through (0,0), (1,1) and (2,0): s0 = 1, s2 = -1, a = -1 and b = 0, so the vertex is at 1.
    // Collinear points or repeated abscissae fall back to x1.
    if (a == 0.0 || !std::isfinite(a)) return x1;
    const double b = s0 - a * d0;  // slope at x1
    return x1 - b / (2.0 * a);
}

std::optional<double> sq_first_peak(const std::vector<double>& q, const std::vector<double>& s,
                                    double q_below) {
    std::optional<std::size_t> best;
    for (std::size_t i = 1; i + 1 < q.size() && q[i] < q_below; ++i)
        if (local_maximum(s, i) && (!best || s[i] > s[*best])) best = i;
    if (!best) return std::nullopt;
    return refined(q, s, *best);
}

std::optional<double> gr_first_peak(const std::vector<double>& r, const std::vector<double>& g) {
    // The loop below moves i to the first sample whose side of 1 differs from its predecessor's.
    // With no crossing, i reaches the end, the peak search never runs, and the result is none.
    std::size_t i = 1;
    while (i < g.size() && (g[i - 1] - 1.0 < 0.0) == (g[i] - 1.0 < 0.0)) ++i;
    for (; i + 1 < g.size(); ++i)
        if (local_maximum(g, i)) return refined(r, g, i);
    return std::nullopt;
}
