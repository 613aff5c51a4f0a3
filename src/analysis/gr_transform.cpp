/*
 * Computes G(r) from Q[S(Q)-1] as a sine sum over the points below the upper Q limit except the
 * last, scaled by 2/pi times the first Q step, with an optional closed-form term for the range
 * below the first point. The vector overload sizes the working storage from points_below_limit and
 * calls the pointer overload. transposed_gr_transform runs the same weights the other way, turning
 * weights over distances into weights over the Q points.
 */
#include "analysis/gr_transform.h"

#include <cmath>

#include "analysis/sine_transform.h"
#include "analysis/tables.h"

// A limit that is 0, negative or NaN uses every point. Otherwise counting stops at the first point
// above q_max: q = 0.5, 1.0, 1.5 with q_max = 1.2 gives 2.
std::size_t points_below_limit(const std::vector<double>& q, const TransformSettings& s) {
    if (!(s.q_max > 0.0)) return q.size();
    std::size_t n = 0;
    while (n < q.size() && q[n] <= s.q_max) ++n;
    return n;
}

double modification(const TransformSettings& s, double q, double q_end) {
    switch (s.modification) {
        case Modification::exponential: return std::exp(-s.damping * q * q);
        case Modification::lorch: {
            const double x = pi * q / q_end;
            // sin x / x tends to 1 at Q = 0. Both callers here pass q[used], the first point not
            // summed, so M falls to 0 only there.
            return x == 0.0 ? 1.0 : std::sin(x) / x;
        }
        case Modification::none: break;
    }
    return 1.0;
}

void gr_transform(const std::vector<double>& q, const std::vector<double>& f,
                  const TransformSettings& s, const double* r, std::size_t count, double* out,
                  std::vector<double>& weighted, std::vector<double>& scratch) {
    // The size of `weighted` sets how many points are summed.
    const std::size_t used = weighted.size();
    if (s.modification == Modification::exponential) {
        // Written out so that the damped values stay those of earlier versions.
        for (std::size_t i = 0; i < used; ++i)
            weighted[i] = std::exp(-s.damping * q[i] * q[i]) * f[i];
    } else {
        const double q_end = q[used];
        for (std::size_t i = 0; i < used; ++i) weighted[i] = modification(s, q[i], q_end) * f[i];
    }
    const double dq = q[1] - q[0];
    sine_sums(q.data(), weighted.data(), used, dq, r, count, out, scratch.data());
    const double factor = 2.0 / kPiF * dq;
    for (std::size_t j = 0; j < count; ++j) out[j] *= factor;
    if (!s.fill_low_q || !(q[0] > 0.0)) return;
    // The rectangle rule above covers the first point from q[0] - dq / 2 on.
    const double q1 = low_q_end(q), c = f[0] / q[0];
    if (!(q1 > 0.0)) return;
    for (std::size_t j = 0; j < count; ++j) out[j] += c * low_q_fill(q1, r[j]);
}

double low_q_end(const std::vector<double>& q) { return q[0] - 0.5 * (q[1] - q[0]); }

double low_q_fill(double q1, double r) {
    if (r == 0.0) return 0.0;
    // Below x = 1e-3 the direct form subtracts nearly equal numbers and loses most of its digits,
    // so the leading series term is used instead.
    const double x = q1 * r;
    // sin x - x cos x = x^3 / 3 - x^5 / 30 + ... for small x.
    const double h = x < 1e-3 ? x * x * x / 3.0 : std::sin(x) - x * std::cos(x);
    return 2.0 / pi * h / (r * r);
}

std::vector<double> transposed_gr_transform(const std::vector<double>& q, const TransformSettings& s,
                                            const std::vector<double>& r,
                                            const std::vector<double>& w) {
    const std::size_t used = points_below_limit(q, s) - 1;
    std::vector<double> out(q.size(), 0.0), scratch(r.size());
    if (r.size() < 2) return out;
    // With the roles of r and q swapped, the sums run over the distances and are evaluated at the
    // `used` Q points. The remaining entries of out stay 0.
    sine_sums(r.data(), w.data(), r.size(), r[1] - r[0], q.data(), used, out.data(), scratch.data());
    const double dq = q[1] - q[0], factor = 2.0 / kPiF * dq, q_end = q[used];
    for (std::size_t i = 0; i < used; ++i) out[i] *= factor * modification(s, q[i], q_end);
    const double q1 = low_q_end(q);
    if (!s.fill_low_q || !(q[0] > 0.0) || !(q1 > 0.0)) return out;
    // The fill depends on f only through f[0], so its transpose adds to out[0] alone.
    for (std::size_t j = 0; j < r.size(); ++j) out[0] += w[j] * low_q_fill(q1, r[j]) / q[0];
    return out;
}

std::vector<double> gr_transform(const std::vector<double>& q, const std::vector<double>& f,
                                 const TransformSettings& s, const std::vector<double>& r) {
    const std::size_t used = points_below_limit(q, s) - 1;
    std::vector<double> weighted(used), scratch(used), out(r.size());
    gr_transform(q, f, s, r.data(), r.size(), out.data(), weighted, scratch);
    return out;
}
