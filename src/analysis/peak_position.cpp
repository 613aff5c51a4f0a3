#include "analysis/peak_position.h"

#include <cmath>

PeakPosition parabola_peak(const std::vector<double>& x, const std::vector<double>& y,
                           std::size_t i) {
    PeakPosition p;
    p.weights.assign(y.size(), 0.0);
    p.position = x[i];
    // y = y_i + b d + a d^2 in d = x - x_i; the vertex is at d = -b / (2 a).
    const double d0 = x[i - 1] - x[i], d2 = x[i + 1] - x[i];
    const double s0 = (y[i - 1] - y[i]) / d0, s2 = (y[i + 1] - y[i]) / d2;
    const double a = (s2 - s0) / (d2 - d0);
    if (a == 0.0 || !std::isfinite(a)) return p;
    const double b = s0 - a * d0;
    p.position = x[i] - b / (2.0 * a);
    // Derivatives of s0, s2 with respect to y_(i-1), y_i, y_(i+1), then of a
    // and b, then of -b / (2a).
    const double ds0[3] = {1.0 / d0, -1.0 / d0, 0.0};
    const double ds2[3] = {0.0, -1.0 / d2, 1.0 / d2};
    for (int k = 0; k < 3; ++k) {
        const double da = (ds2[k] - ds0[k]) / (d2 - d0);
        const double db = ds0[k] - da * d0;
        p.weights[i - 1 + k] = -db / (2.0 * a) + b * da / (2.0 * a * a);
    }
    return p;
}
