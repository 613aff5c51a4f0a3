/*
 * Finds the sum-rule normalisation constant and its derivatives with respect to the intensities.
 * constant() checks the density and memory, asks linear_in_k for the parts a and b, and takes
 * their moments with one set of trapezoid weights. It then solves K m_a - m_b = -2 pi^2 rho for K.
 * krogh_moe_derivatives reuses the same weights and point count on args.q, rebuilding m_a from the
 * intensities and normalisation_gain.
 */
#include "analysis/sum_rule.h"

#include <cmath>
#include <string>

#include "analysis/finite.h"
#include "analysis/memory.h"
#include "analysis/tables.h"

namespace {

const char* const kSubroutine = "Subroutine: krogh_moe_constant";

// Weights u_i with sum_i u_i v_i the integral from 0 to the last of the first
// n points of Q v(Q), where v = Q [S(Q) - 1] or a part of it: constant
// S(Q) - 1 below the first point, trapezoids above.
std::vector<double> moment_weights(const std::vector<double>& q, std::size_t n) {
    std::vector<double> u(n, 0.0);
    // Below q0, S - 1 is held at v0 / q0, so the integral of Q^2 (S - 1) from 0 to q0 is q0^3 / 3
    // * v0 / q0 = q0^2 / 3 * v0.
    u[0] = q[0] * q[0] / 3.0;
    // Each interval adds half its width times Q v at both ends; for q = {1, 2}, u = {1/3 + 0.5,
    // 1}.
    for (std::size_t i = 1; i < n; ++i) {
        const double half = 0.5 * (q[i] - q[i - 1]);
        u[i] += half * q[i];
        u[i - 1] += half * q[i - 1];
    }
    return u;
}

double moment(const std::vector<double>& u, const std::vector<double>& v) {
    double sum = 0.0;
    for (std::size_t i = 0; i < u.size(); ++i) sum += u[i] * v[i];
    return sum;
}

std::size_t points_up_to(const std::vector<double>& q, double q_max) {
    // The negated test also sends NaN to all points. The count stops at the first point above
    // q_max, so q is taken as ascending.
    if (!(q_max > 0.0)) return q.size();
    std::size_t n = 0;
    while (n < q.size() && q[n] <= q_max) ++n;
    return n;
}

std::optional<double> constant(const NmArgs& args, double rho, double q_max, CoreCallbacks& cb) {
    if (!(rho > 0.0 && std::isfinite(rho))) {
        cb.show_error_("The sum rule needs a number density above 0", kSubroutine,
                       "Density: " + general_text(rho));
        return std::nullopt;
    }
    if (!fits_in_memory(cb, kSubroutine, 10.0L * args.q.size(), args.q.size(), "points"))
        return std::nullopt;
    LinearInK t;
    if (!linear_in_k(args, cb, t)) return std::nullopt;
    const std::size_t n = points_up_to(t.q, q_max);
    if (n < 2) {
        cb.show_error_("At least two points up to the upper Q limit are needed", kSubroutine,
                       "Upper Q limit: " + fixed_text(q_max));
        return std::nullopt;
    }
    // K m_a - m_b = -2 pi^2 rho.
    const std::vector<double> u = moment_weights(t.q, n);
    const double m_a = moment(u, t.a), m_b = moment(u, t.b);
    // The moments are linear in K, so K = (m_b - 2 pi^2 rho) / m_a directly.
    const double k = (m_b - 2.0 * pi * pi * rho) / m_a;
    // This also rejects the infinite or NaN result of m_a being 0.
    if (!(std::isfinite(k) && k > 0.0)) {
        cb.show_error_("The sum rule gives no positive normalisation constant", kSubroutine,
                       "Constant: " + general_text(k) + " (intensity moment " +
                           general_text(m_a) + ", scattering moment " + general_text(m_b) + ")");
        return std::nullopt;
    }
    return k;
}

}  // namespace

std::optional<double> krogh_moe_constant(const NmArgs& args, double rho, double q_max,
                                         CoreCallbacks& cb) {
    // Allocation failures anywhere in constant() become the memory report instead of escaping.
    try {
        return constant(args, rho, q_max, cb);
    } catch (const std::bad_alloc&) {
        report_no_memory(cb, kSubroutine, "working storage");
        return std::nullopt;
    }
}

std::vector<double> krogh_moe_derivatives(const NmArgs& args, double k, double q_max) {
    const std::size_t n = points_up_to(args.q, q_max);
    std::vector<double> dk(args.q.size(), 0.0);
    // Points above q_max keep derivative 0, and so does every point when fewer than two qualify or
    // the sizes differ.
    if (n < 2 || args.intensity.size() != args.q.size()) return dk;
    const std::vector<double> gain = normalisation_gain(args);
    const std::vector<double> u = moment_weights(args.q, n);
    // K = (m_b - 2 pi^2 rho) / m_a with m_a = sum_i u_i gain_i (I_i + additive).
    double m_a = 0.0;
    for (std::size_t i = 0; i < n; ++i) m_a += u[i] * gain[i] * (args.intensity[i] + args.additive);
    // m_b does not depend on I, so dK / dI_i = -(m_b - 2 pi^2 rho) / m_a^2 * u_i gain_i, which is
    // -K u_i gain_i / m_a.
    for (std::size_t i = 0; i < n; ++i) dk[i] = -k * u[i] * gain[i] / m_a;
    return dk;
}
