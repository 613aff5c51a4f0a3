/*
 * Fits the low-r part of a pair distribution function to find a normalisation constant K and a
 * density rho. Terms linear in K are built from the normalisation arguments and transformed to
 * A(r) and B(r) on a grid of step dr; K A - B is then matched by least squares to the line -4 pi
 * rho r between r0 and r_min. When r_min is not above 0, a first fit up to 1 Angstrom locates the
 * first peak of G, the range is cut below that peak and the fit is repeated. fit_derivatives
 * carries the fitted weights back through the transposed transform to give how K and rho move with
 * each intensity value. Every failure is shown through cb and gives an empty result.
 */
#include "analysis/density_fit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "analysis/finite.h"
#include "analysis/memory.h"
#include "analysis/tables.h"

namespace {

const char* const kSubroutine = "Subroutine: fit_density";

// A and B on the distances j dr, j = 0..count-1.
struct Transforms {
    // r[j] is j dr; a[j] and b[j] are the two transforms at that distance.
    std::vector<double> r, a, b;
};

struct LineSolution {
    // rms is the root mean square residual and signal the root mean square of the fitted line;
    // accept compares the two.
    double k = 0.0, rho = 0.0, k_error = 0.0, rho_error = 0.0, rms = 0.0, signal = 0.0;
};

// Least squares of K A_j + 4 pi rho r_j = B_j over first <= j <= last.
LineSolution solve(const Transforms& t, std::size_t first, std::size_t last) {
    // These are the sums of the 2x2 normal equations. When A is proportional to r, det is 0, and
    // the resulting infinities or NaNs are caught by accept.
    double saa = 0.0, sar = 0.0, srr = 0.0, sab = 0.0, srb = 0.0;
    for (std::size_t j = first; j <= last; ++j) {
        const double x = 4.0 * pi * t.r[j];
        saa += t.a[j] * t.a[j];
        sar += t.a[j] * x;
        srr += x * x;
        sab += t.a[j] * t.b[j];
        srb += x * t.b[j];
    }
    const double det = saa * srr - sar * sar;
    LineSolution s;
    s.k = (sab * srr - srb * sar) / det;
    s.rho = (saa * srb - sar * sab) / det;
    double rss = 0.0, line = 0.0;
    for (std::size_t j = first; j <= last; ++j) {
        const double x = 4.0 * pi * t.r[j];
        const double residual = s.k * t.a[j] + s.rho * x - t.b[j];
        rss += residual * residual;
        line += s.rho * x * s.rho * x;
    }
    const double n = static_cast<double>(last - first + 1);
    // The divisor is n - 2 because two parameters are fitted; callers ensure at least three
    // points, so it is at least 1.
    const double variance = rss / (n - 2.0);
    s.k_error = std::sqrt(variance * srr / det);
    s.rho_error = std::sqrt(variance * saa / det);
    s.rms = std::sqrt(rss / n);
    s.signal = std::sqrt(line / n);
    return s;
}

// Index range of r0 <= r_j <= r_min.
std::pair<std::size_t, std::size_t> fit_range(const Transforms& t, double r0, double r_min) {
    std::size_t first = 0;
    while (first < t.r.size() && t.r[first] < r0 - 1e-9) ++first;
    std::size_t last = first;
    while (last + 1 < t.r.size() && t.r[last + 1] <= r_min + 1e-9) ++last;
    return {first, last};
}

// The first maximum of G = k A - B from index `from` on that reaches half the
// largest value of G there (termination ripples stay below that); 0 when none.
double first_peak(const Transforms& t, double k, std::size_t from) {
    auto g = [&](std::size_t j) { return k * t.a[j] - t.b[j]; };
    double largest = 0.0;
    for (std::size_t j = from; j < t.r.size(); ++j) largest = std::max(largest, g(j));
    // A point must be at least its left neighbour and above its right neighbour, so on a flat top
    // the last point of the plateau is the one found.
    for (std::size_t j = std::max<std::size_t>(from, 1); j + 1 < t.r.size(); ++j)
        if (g(j) >= 0.5 * largest && g(j) > 0.0 && g(j) >= g(j - 1) && g(j) > g(j + 1))
            return t.r[j];
    return 0.0;
}

// The end of the fit range below a first peak at r_peak.
double end_below(double r_peak, const std::vector<double>& q, const TransformSettings& s) {
    // q_end is the last q inside the upper limit. With q_end = 20 per Angstrom, the cut is
    // kFitEndClearance times about 0.157 Angstrom.
    const double q_end = q[points_below_limit(q, s) - 1];
    return r_peak - kFitEndClearance * pi / q_end;
}

bool refuse(CoreCallbacks& cb, const std::string& why, const std::string& detail) {
    cb.show_error_(why, kSubroutine, detail);
    // Returning false lets a check fail and report in one statement.
    return false;
}

std::string range_text(double r0, double r_min) {
    return "Fit range: " + fixed_text(r0) + " to " + fixed_text(r_min) + " Angstrom";
}

bool usable(const DensityFitArgs& a, CoreCallbacks& cb) {
    // The negated form makes NaN inputs fail too.
    if (!(a.r0 >= 0.0 && a.dr > 0.0 && std::isfinite(a.dr)))
        return refuse(cb, "The start of the fit range must be >= 0 and the distance step > 0",
                      "r0: " + fixed_text(a.r0) + "  dr: " + fixed_text(a.dr));
    // An r_min that is not above 0 selects the automatic range; otherwise r0, r0 + dr and r0 + 2
    // dr must all fit below it.
    if (a.r_min > 0.0 && !(a.r_min >= a.r0 + 2.0 * a.dr))
        return refuse(cb, "The fit range must hold at least three distances",
                      range_text(a.r0, a.r_min));
    return true;
}

Transforms transforms(const LinearInK& t, const TransformSettings& settings, double dr,
                      double r_end) {
    Transforms out;
    // For r_end = 10 and dr = 0.01 this gives 1001 distances from 0 to 10. The 1e-9 keeps a
    // quotient that rounds just below an integer from losing its last point.
    const std::size_t count = static_cast<std::size_t>(std::floor(r_end / dr + 1e-9)) + 1;
    for (std::size_t j = 0; j < count; ++j) out.r.push_back(static_cast<double>(j) * dr);
    TransformSettings filled = settings;
    // fit_derivatives uses the same filled settings, so its derivatives belong to this same
    // transform.
    filled.fill_low_q = true;
    out.a = gr_transform(t.q, t.a, filled, out.r);
    out.b = gr_transform(t.q, t.b, filled, out.r);
    return out;
}

// Checks the solution; fills `fit`.
bool accept(const Transforms& t, const LineSolution& s, std::size_t first, std::size_t last,
            double peak, CoreCallbacks& cb, DensityFit& fit) {
    const double r0 = t.r[first], r_min = t.r[last];
    if (!(std::isfinite(s.k) && std::isfinite(s.rho)))
        return refuse(cb, "The low-r fit has no solution", range_text(r0, r_min));
    if (!(s.rho > 0.0))
        return refuse(cb, "The fitted density is not above 0: G(r) does not fall at low r",
                      "Density: " + general_text(s.rho) + "  " + range_text(r0, r_min));
    if (!(s.k > 0.0))
        return refuse(cb, "The fitted normalisation constant is not above 0",
                      "Constant: " + general_text(s.k) + "  " + range_text(r0, r_min));
    if (s.rms > s.signal)
        return refuse(cb, "The residual of the low-r fit is larger than the signal",
                      "rms residual: " + general_text(s.rms) + "  rms of 4 pi rho r: " +
                          general_text(s.signal) + "  " + range_text(r0, r_min));
    // The r_min recorded is the grid distance t.r[last], not the value that was asked for.
    fit = DensityFit{s.k, s.k_error, s.rho, s.rho_error, s.rms, r_min, peak, {}, {}, {}};
    for (std::size_t j = first; j <= last; ++j) {
        fit.r.push_back(t.r[j]);
        fit.g.push_back(s.k * t.a[j] - t.b[j]);
        fit.line.push_back(-4.0 * pi * s.rho * t.r[j]);
    }
    return true;
}

std::optional<DensityFit> fit(const DensityFitArgs& a, CoreCallbacks& cb) {
    if (!usable(a, cb)) return std::nullopt;
    const NmArgs& nm_args = a.normalisation;
    // This error is shown only when q and intensity have equal length.
    if (points_below_limit(nm_args.q, a.transform) < 2 && nm_args.q.size() == nm_args.intensity.size()) {
        cb.show_error_("At least two points up to the upper Q limit are needed", kSubroutine,
                       "Upper Q limit: " + fixed_text(a.transform.q_max));
        return std::nullopt;
    }
    const bool automatic = !(a.r_min > 0.0);
    // Distances run past r_min (to at least 1.5 r_min and kPeakSearchEnd), leaving room to find
    // the first peak beyond the range.
    const double r_end = std::max(kPeakSearchEnd, 1.5 * a.r_min);
    // The two sets of terms and two transforms of them.
    const long double distances = r_end / a.dr + 1.0L;
    // Long double keeps the size estimate from overflowing when r_end / dr is huge.
    if (!fits_in_memory(cb, kSubroutine, 8.0L * nm_args.q.size() + 4.0L * distances, distances,
                        "distances"))
        return std::nullopt;
    LinearInK terms;
    if (!linear_in_k(nm_args, cb, terms)) return std::nullopt;
    const Transforms t = transforms(terms, a.transform, a.dr, r_end);

    // In the automatic case this first pass ends at 1 Angstrom and only serves to find K for the
    // peak search.
    auto [first, last] = fit_range(t, a.r0, automatic ? 1.0 : a.r_min);
    if (last < first + 2) {
        refuse(cb, "The fit range must hold at least three distances",
               range_text(a.r0, automatic ? 1.0 : a.r_min));
        return std::nullopt;
    }
    LineSolution s = solve(t, first, last);
    double peak = first_peak(t, s.k, first);
    if (automatic) {
        if (peak == 0.0) {
            refuse(cb, "No first peak of G(r) to read the fit range off",
                   "Searched up to " + fixed_text(t.r.back()) + " Angstrom");
            return std::nullopt;
        }
        // The range is moved to end below the peak found with the first K, then refitted.
        std::tie(first, last) = fit_range(t, a.r0, end_below(peak, terms.q, a.transform));
        if (last < first + 2) {
            refuse(cb, "The first peak of G(r) is too close to the start of the fit range",
                   "First peak: " + fixed_text(peak) + "  " +
                       range_text(a.r0, end_below(peak, terms.q, a.transform)));
            return std::nullopt;
        }
        s = solve(t, first, last);
        // G depends on K, so the peak is found again with the refitted K.
        peak = first_peak(t, s.k, first);
    }
    // A manual range is checked against the peak as well.
    if (peak != 0.0 && t.r[last] >= peak) {
        refuse(cb, "The fit range reaches the first peak of G(r): end it below",
               "First peak: " + fixed_text(peak) + "  " + range_text(t.r[first], t.r[last]));
        return std::nullopt;
    }
    DensityFit result;
    if (!accept(t, s, first, last, peak, cb, result)) return std::nullopt;
    return result;
}

}  // namespace

std::optional<DensityFit> fit_density(const DensityFitArgs& args, CoreCallbacks& cb) {
    try {
        return fit(args, cb);
    } catch (const std::bad_alloc&) {
        report_no_memory(cb, kSubroutine, "working storage");
        return std::nullopt;
    }
}

DensityFitDerivatives fit_derivatives(const DensityFitArgs& args, const DensityFit& fit) {
    const NmArgs& nm_args = args.normalisation;
    const std::size_t n = nm_args.q.size(), m = fit.r.size();
    DensityFitDerivatives out{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    // On too few points or mismatched sizes, the zero derivatives are returned as they are.
    if (m < 3 || n < 2 || nm_args.intensity.size() != n || fit.g.size() != m || fit.line.size() != m)
        return out;
    const std::vector<double> gain = normalisation_gain(nm_args);
    std::vector<double> a(n);
    for (std::size_t i = 0; i < n; ++i) a[i] = gain[i] * (nm_args.intensity[i] + nm_args.additive);
    TransformSettings filled = args.transform;
    filled.fill_low_q = true;
    const std::vector<double> big_a = gr_transform(nm_args.q, a, filled, fit.r);
    double saa = 0.0, sar = 0.0, srr = 0.0;
    for (std::size_t j = 0; j < m; ++j) {
        const double x = 4.0 * pi * fit.r[j];
        saa += big_a[j] * big_a[j];
        sar += big_a[j] * x;
        srr += x * x;
    }
    const double det = saa * srr - sar * sar;
    // The weights of dK and d rho over the dA_j.
    std::vector<double> wk(m), wr(m);
    for (std::size_t j = 0; j < m; ++j) {
        const double x = 4.0 * pi * fit.r[j];
        const double moved = fit.line[j] - fit.g[j] - fit.k * big_a[j];  // e_j - K A_j
        // These weights come from differentiating the normal equations with respect to A_j while B
        // is held fixed; inverting the 2x2 matrix gives dK and d rho per unit change of A_j.
        wk[j] = (srr * moved + sar * fit.k * x) / det;
        wr[j] = (-sar * moved - saa * fit.k * x) / det;
    }
    // Applying the transposed transform sums each weight over the distances back onto the q
    // points; multiplying by gain turns this into a derivative with respect to each intensity.
    const std::vector<double> tk = transposed_gr_transform(nm_args.q, filled, fit.r, wk);
    const std::vector<double> tr = transposed_gr_transform(nm_args.q, filled, fit.r, wr);
    for (std::size_t i = 0; i < n; ++i) {
        out.k[i] = gain[i] * tk[i];
        out.rho[i] = gain[i] * tr[i];
    }
    return out;
}
