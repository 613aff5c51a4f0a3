#include "analysis/pdf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>

#include "analysis/callbacks.h"
#include "analysis/finite.h"
#include "analysis/memory.h"
#include "analysis/numerics.h"
#include "analysis/sine_transform.h"
#include "analysis/tables.h"

namespace {

const char* const kSubroutine = "Subroutine: cd ";

// Whole part of a / b, formed with a 64-bit mantissa so that a decimal step
// stored slightly above its value gives one less (10 / 0.01 -> 999).
long double truncated_quotient(double a, double b) {
    return std::trunc(static_cast<long double>(a) / static_cast<long double>(b));
}

// Sizes v to `count` doubles, or shows the allocation error naming the table.
bool obtain(CoreCallbacks& cb, std::vector<double>& v, long double count, const char* table) {
    try {
        // A curve holds at most INT_MAX points; more than that is storage the
        // program cannot use.
        if (!(count >= 0.0L && count <= std::numeric_limits<int>::max())) throw std::bad_alloc();
        v.assign(static_cast<std::size_t>(count), 0.0);
        return true;
    } catch (const std::exception&) {
        report_no_memory(cb, kSubroutine, table);
        return false;
    }
}

std::string distance_line(double rmax, double dr) {
    return "Rmax: " + fixed_text(rmax) + "  dr: " + fixed_text(dr);
}

// g = 1 + G / (4 pi rho r) in single precision; 0 at r = 0, where no pair is.
void pair_distribution(const std::vector<double>& r, const std::vector<double>& big_g, float rho,
                       std::vector<double>& g) {
    const float four_pi_rho = static_cast<float>(kFourPi) * rho;
    g[0] = 0.0;
    for (std::size_t j = 1; j < r.size(); ++j)
        g[j] = 1.0f + static_cast<float>(big_g[j]) / (four_pi_rho * static_cast<float>(r[j]));
}

// Refuses, with a three-line error, input that leaves nothing to compute.
bool usable(const CdArgs& a, long double points, long double fit_points, CoreCallbacks& cb) {
    const std::size_t below = a.f.size() == a.q.size()
                                  ? points_below_limit(a.q, transform_settings(a))
                                  : 0;
    if (below < 2) {
        cb.show_error_("At least two points of Q[S(Q)-1] are needed", kSubroutine,
                       "Points: " + std::to_string(a.q.size()) +
                           (a.q_max > 0.0 ? " (" + std::to_string(below) +
                                                " up to the upper Q limit " +
                                                fixed_text(a.q_max) + ")"
                                          : ""));
        return false;
    }
    if (!(a.rmax > 0.0 && a.dr > 0.0)) {
        cb.show_error_("Rmax and the distance step must be > 0.0", kSubroutine,
                       distance_line(a.rmax, a.dr));
        return false;
    }
    if (!(std::min(fit_points, points) >= 2.0L)) {
        cb.show_error_("Rmax must hold at least two distances for the density fit", kSubroutine,
                       distance_line(a.rmax, a.dr));
        return false;
    }
    // The three arrays of distances, G and g, the two curves stored, and
    // the damped input with its working copy.
    const long double doubles = 7.0L * points + 2.0L * a.q.size();
    return fits_in_memory(cb, kSubroutine, doubles, points, "distances");
}

// The cause of a result that is not finite; "" when all is finite.
std::string non_finite_cause(const std::vector<double>& r, const std::vector<double>& big_g,
                             const std::vector<double>& g, bool with_g, bool from_slope,
                             float rho_slope) {
    std::size_t at = first_non_finite(big_g);
    if (at < big_g.size()) return "Cause: G(r) at r = " + fixed_text(r[at]);
    if (from_slope && !std::isfinite(rho_slope))
        return "Cause: the density from the slope of G(r) is " + fixed_text(rho_slope);
    at = first_non_finite(g);
    if (with_g && at < g.size())
        return "Cause: g(r) at r = " + fixed_text(r[at]) + " (number density too small)";
    return "";
}

int pair_functions(const CdArgs& a, CoreCallbacks& cb) {
    const long double points = truncated_quotient(a.rmax, a.dr);
    // The density fit takes (r_j, G(r_j)) for j = 0..m, m = trunc(1 / dr),
    // within the computed distances.
    const long double fit_points = std::min(truncated_quotient(1.0, a.dr) + 1.0L, points);
    if (!usable(a, points, fit_points, cb)) return 0;
    const TransformSettings settings = transform_settings(a);
    const long double used = static_cast<long double>(cd_points_used(a));
    std::vector<double> g, big_g, r, damped, scratch;
    if (!obtain(cb, g, points, "B") || !obtain(cb, big_g, points, "C") ||
        !obtain(cb, r, points, "D") || !obtain(cb, damped, used, "W") ||
        !obtain(cb, scratch, used, "E"))
        return 0;
    for (std::size_t j = 0; j < r.size(); ++j) r[j] = static_cast<double>(j) * a.dr;
    gr_transform(a.q, a.f, settings, r.data() + 1, r.size() - 1, big_g.data() + 1, damped,
                 scratch);

    const LineFit line = linfit(r.data(), big_g.data(), static_cast<int>(fit_points));
    const float rho_slope = -static_cast<float>(line.b) / static_cast<float>(kFourPi);
    const bool from_slope = a.density_choice == 1;
    const float rho = from_slope ? rho_slope : static_cast<float>(a.rho_exp);
    const bool with_g = rho != 0.0f;
    if (with_g) pair_distribution(r, big_g, rho, g);
    const std::string cause = non_finite_cause(r, big_g, g, with_g, from_slope, rho_slope);
    if (!cause.empty()) {
        report_non_finite(cb, "g(r)/G(r)", kSubroutine, cause);
        return 0;
    }

    const int stored = static_cast<int>(r.size());
    if (!cb.save_curve(stored, r.data(), big_g.data(), 3, 1)) return 0;
    if (!with_g) {
        cb.show_error_("g(r) cannot be computed with a number density of 0",
                       from_slope ? "The slope of G(r) near r = 0 is 0"
                                  : "The sample density is 0",
                       "Only G(r) has been stored");
    } else if (!cb.save_curve(stored, r.data(), g.data(), 3, from_slope ? 3 : 2)) {
        return 0;
    }
    cb.displaydens(from_slope ? rho_slope : 0.0);
    return 1;
}

}  // namespace

TransformSettings transform_settings(const CdArgs& a) {
    return {a.modification, a.damping, a.q_max, a.fill_low_q};
}

std::size_t cd_points_used(const CdArgs& a) {
    return points_below_limit(a.q, transform_settings(a)) - 1;
}

int cd(const CdArgs& a, CoreCallbacks& cb) {
    return guarded(cb, kSubroutine, [&] { return pair_functions(a, cb); });
}
