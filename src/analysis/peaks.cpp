#include "analysis/peaks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGrFrom = 0.5;  // Angstrom: below it G(r) holds no peak of the sample

// The first peak from index `from` on, its height taken above `baseline`.
std::optional<double> first_peak(const std::vector<double>& x, const std::vector<double>& y,
                                 double baseline, std::size_t from) {
    const std::size_t n = std::min(x.size(), y.size());
    if (from >= n) return std::nullopt;
    const double top = *std::max_element(y.begin() + from, y.begin() + n);
    if (!(top > baseline)) return std::nullopt;
    // The first stretch above the threshold and its highest point.
    const double threshold = baseline + (top - baseline) / 2.0;
    std::size_t i = from;
    while (!(y[i] > threshold)) ++i;
    std::size_t peak = i;
    for (; i < n && y[i] > threshold; ++i)
        if (y[i] > y[peak]) peak = i;
    // The points around it above half its height, three at least.
    const double half = baseline + (y[peak] - baseline) / 2.0;
    std::size_t lo = peak, hi = peak;
    while (lo > from && y[lo - 1] > half) --lo;
    while (hi + 1 < n && y[hi + 1] > half) ++hi;
    if (lo == hi && lo > 0) --lo;
    if (hi - lo < 2 && hi + 1 < n) ++hi;
    if (hi - lo < 2 && lo > 0) --lo;
    return fitted_vertex(x, y, lo, hi).value_or(x[peak]);
}

}  // namespace

std::optional<double> fitted_vertex(const std::vector<double>& x, const std::vector<double>& y,
                                    std::size_t first, std::size_t last) {
    if (last >= x.size() || last >= y.size() || last < first + 2) return std::nullopt;
    // y = a + b u + c u^2 with u = x - x0 about the middle point, by the
    // normal equations.
    const double x0 = x[(first + last) / 2];
    double s[5] = {}, t[3] = {};
    for (std::size_t i = first; i <= last; ++i) {
        const double u = x[i] - x0;
        double p = 1.0;
        for (int k = 0; k < 5; ++k, p *= u) {
            s[k] += p;
            if (k < 3) t[k] += p * y[i];
        }
    }
    // Cramer's rule on [[s0 s1 s2] [s1 s2 s3] [s2 s3 s4]] (a b c) = t.
    const auto det3 = [](double a11, double a12, double a13, double a21, double a22, double a23,
                         double a31, double a32, double a33) {
        return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
    };
    const double d = det3(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
    if (d == 0.0 || !std::isfinite(d)) return std::nullopt;
    const double b = det3(s[0], t[0], s[2], s[1], t[1], s[3], s[2], t[2], s[4]) / d;
    const double c = det3(s[0], s[1], t[0], s[1], s[2], t[1], s[2], s[3], t[2]) / d;
    if (!(c < 0.0)) return std::nullopt;
    const double vertex = x0 - b / (2.0 * c);
    if (!(vertex >= x[first] && vertex <= x[last])) return std::nullopt;
    return vertex;
}

std::optional<double> sq_first_peak(const std::vector<double>& q, const std::vector<double>& s) {
    return first_peak(q, s, 1.0, 0);
}

std::optional<double> gr_first_peak(const std::vector<double>& r, const std::vector<double>& g) {
    std::size_t from = 0;
    while (from < r.size() && !(r[from] > kGrFrom)) ++from;
    return first_peak(r, g, 0.0, from);
}
