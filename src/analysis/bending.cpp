#include "analysis/bending.h"

#include <cmath>
#include <string>

#include "analysis/callbacks.h"
#include "analysis/finite.h"
#include "analysis/memory.h"
#include "analysis/numerics.h"

namespace {

const char* const kSubroutine = "Subroutine: zd ";

struct Cubic {
    double c3 = 0.0, c2 = 0.0, c1 = 0.0, c0 = 0.0;
    double operator()(double q) const { return c3 * q * q * q + c2 * q * q + c1 * q + c0; }
};

// Least-squares cubic through the `count` points (x[i], y[i]): the normal
// equations for (c3, c2, c1, c0), row r reading
// sum Q^(r+2) c3 + sum Q^(r+1) c2 + sum Q^r c1 + sum Q^(r-1) c0 = sum Q^(r-1) y.
Cubic fit_cubic(const double* x, const double* y, int count) {
    double sq[7] = {};  // sums of Q^0 .. Q^6
    double sy[4] = {};  // sums of Q^0 y .. Q^3 y
    for (int i = 0; i < count; ++i) {
        double p = 1.0;
        for (int e = 0; e <= 6; ++e) {
            sq[e] += p;
            if (e < 4) sy[e] += p * y[i];
            p *= x[i];
        }
    }
    std::vector<double> a(4 * 5);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) a[r * 5 + c] = sq[r + 3 - c];
        a[r * 5 + 4] = sy[r];
    }
    const std::vector<double> s = gauss(a, 4, 5);
    return {s[0], s[1], s[2], s[3]};
}

// The 5-point Savitzky-Golay weights run in place over points 3 .. m-2 of m
// (1-based), so that each value already uses its smoothed left neighbours.
// Fewer than 5 points are left as they are.
void smooth_running(std::vector<double>& w) {
    const size_t m = w.size();
    for (size_t i = 2; i + 2 < m; ++i)
        w[i] = (17.0 * w[i] + 12.0 * (w[i - 1] + w[i + 1]) - 3.0 * (w[i - 2] + w[i + 2])) / 35.0;
}

long double first_step(const ZdArgs& a) {
    return static_cast<long double>(a.x[1]) - static_cast<long double>(a.x[0]);
}

// Index (1-based) of the first fitted point: the bending point over the
// first step, both as stored, divided and truncated with a 64-bit mantissa
// so that a step stored just above its decimal value gives one less.
long double first_fitted(const ZdArgs& a) {
    return std::trunc(static_cast<long double>(a.q_bend) / first_step(a));
}

std::string values_line(double q_bend, double step) {
    return "Bending point: " + fixed_text(q_bend) + "  first step: " + fixed_text(step);
}

int bend(const ZdArgs& a, CoreCallbacks& cb) {
    const size_t n = a.x.size();
    if (n < 2 || a.y.size() != n) {
        cb.show_error_("At least two points are needed for the bending correction",
                       kSubroutine, "Points: " + std::to_string(n));
        return 0;
    }
    const long double step = first_step(a);
    const long double k = first_fitted(a);
    if (!(step > 0.0L) || !(k >= 1.0L)) {
        cb.show_error_("The first abscissa step must be positive and not beyond the bending point",
                       kSubroutine, values_line(a.q_bend, static_cast<double>(step)));
        return 0;
    }

    // The result here and where it is stored, with its abscissae.
    if (!fits_in_memory(cb, kSubroutine, 3.0L * n, n, "points")) return 0;
    std::vector<double> w(a.y.begin(), a.y.end() - 1);  // the last point is dropped
    if (const std::optional<std::size_t> start = bending_fit_start(a)) {
        const size_t first = *start;
        const Cubic p = fit_cubic(&a.x[first], &a.y[first], static_cast<int>(n - 2 - first));
        for (size_t i = first; i < n - 1; ++i) w[i] = a.y[i] - p(a.x[i]);
    }
    smooth_running(w);  // reaches no point unless n > 5
    const size_t bad = first_non_finite(w);
    if (bad < w.size()) {
        report_non_finite(cb, "S(q) - bending correction", kSubroutine,
                          "Cause: corrected Q[S(Q)-1] at Q = " + fixed_text(a.x[bad]));
        return 0;
    }
    return cb.save_curve(static_cast<int>(n - 1), a.x.data(), w.data(), 2, 1) ? 1 : 0;
}

}  // namespace

std::optional<std::size_t> bending_fit_start(const ZdArgs& a) {
    const size_t n = a.x.size();
    if (n < 2 || a.y.size() != n || !(first_step(a) > 0.0L)) return std::nullopt;
    // Fit range k .. n-2, correction k .. n-1 (1-based); a cubic needs 4 points.
    const long double k = first_fitted(a);
    if (!(k >= 1.0L) || !(k <= static_cast<long double>(n) - 5.0L)) return std::nullopt;
    return static_cast<std::size_t>(k) - 1;
}

int zd(const ZdArgs& a, CoreCallbacks& cb) {
    return guarded(cb, kSubroutine, [&] { return bend(a, cb); });
}
