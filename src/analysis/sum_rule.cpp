#include "analysis/sum_rule.h"

#include <cmath>
#include <string>

#include "analysis/finite.h"
#include "analysis/memory.h"
#include "analysis/tables.h"

namespace {

const char* const kSubroutine = "Subroutine: krogh_moe_constant";

// Integral from 0 to the last of the first n points of Q v(Q), where
// v = Q [S(Q) - 1] or a part of it: constant S(Q) - 1 below the first point,
// trapezoids above.
double moment(const std::vector<double>& q, const std::vector<double>& v, std::size_t n) {
    double sum = v[0] * q[0] * q[0] / 3.0;
    for (std::size_t i = 1; i < n; ++i)
        sum += 0.5 * (q[i] - q[i - 1]) * (q[i] * v[i] + q[i - 1] * v[i - 1]);
    return sum;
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
    std::size_t n = t.q.size();
    if (q_max > 0.0) {
        n = 0;
        while (n < t.q.size() && t.q[n] <= q_max) ++n;
    }
    if (n < 2) {
        cb.show_error_("At least two points up to the upper Q limit are needed", kSubroutine,
                       "Upper Q limit: " + fixed_text(q_max));
        return std::nullopt;
    }
    // K m_a - m_b = -2 pi^2 rho.
    const double m_a = moment(t.q, t.a, n), m_b = moment(t.q, t.b, n);
    const double k = (m_b - 2.0 * pi * pi * rho) / m_a;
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
    try {
        return constant(args, rho, q_max, cb);
    } catch (const std::bad_alloc&) {
        report_no_memory(cb, kSubroutine, "working storage");
        return std::nullopt;
    }
}
