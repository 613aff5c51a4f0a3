/*
 * Turns corrected intensity into Q[S(Q)-1] and S(Q). Per-species form factors from the table
 * coefficients, plus Compton scattering with a Breit-Dirac recoil factor when chosen, are summed
 * over the composition. The constant K is either the user's value or the high-angle ratio of the
 * scattering sums to the intensities. All sums and results are checked for finiteness before the
 * two curves are stored. linear_in_k and normalisation_gain reuse the same sums for K fitting and
 * error propagation, and nm runs the work under the allocation guard.
 */
#include "analysis/normalisation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/callbacks.h"
#include "analysis/finite.h"
#include "analysis/memory.h"
#include "analysis/tables.h"

namespace {

const char* const kSubroutine = "Subroutine: nm ";
const char* const kCalculation = "S(q)";

// Positions in SpeciesParams.
enum { kZ = 0, kConc = 1, kFPrime = 2, kFSecond = 3, kA1 = 4, kB1 = 9, kC = 14 };

// Per point sums over the species.
struct Scattering {
    std::vector<double> f2;       // <f^2>
    std::vector<double> mean_f2;  // |<f>|^2
    std::vector<double> compton;  // incoherent scattering times the recoil factor
};

std::string limit_line(double q_limit, double q_max) {
    return "Integration limit: " + fixed_text(q_limit) + "  largest Q: " + fixed_text(q_max);
}

// Breit-Dirac recoil exponent of the settings' choice 1, 2, 3; 0 for any other.
double recoil_exponent(int choice) {
    // The 0 returned for an unknown choice is what usable tests to reject it.
    switch (choice) {
        case 1: return 1.0;
        case 2: return 4.0;
        case 3: return 0.5;
        default: return 0.0;
    }
}

// Compton scattering of the composition, times the recoil factor, when the
// data contain it (choice 1); zero otherwise.
std::vector<double> compton_term(const NmArgs& a, double exponent) {
    const size_t n = a.q.size();
    std::vector<double> c(n, 0.0);
    // Choice 2 leaves the term at zero, so nothing is subtracted for Compton scattering.
    if (a.compton != 1) return c;
    for (const SpeciesParams& sp : a.species) {
        const double z = sp[kZ];
        // k and p shape x / (1 + x) with x = (kQ)^p, which rises from 0 towards 1, so each species
        // adds at most its concentration times Z.
        const double k = std::pow(0.01422 * z, 3) - std::pow(0.01543 * z, 2) + 0.00436 * z +
                         1.187 / z + 0.1075;
        const double p = 2.6917 / z + 1.245;
        for (size_t i = 0; i < n; ++i) {
            const double x = std::pow(k * a.q[i], p);
            c[i] += sp[kConc] * z * x / (1.0 + x);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        // Q λ / 4π is sin θ, so the factor is (λ / (λ + 0.048 sin²θ)) raised to the chosen
        // exponent.
        const double s_lambda = a.q[i] * a.lambda / kFourPi;
        c[i] *= std::pow(a.lambda / (a.lambda + 0.048 * s_lambda * s_lambda), exponent);
    }
    return c;
}

// <f^2> and |<f>|^2 at every Q of the composition.
void form_factor_sums(const NmArgs& a, std::vector<double>& f2, std::vector<double>& mean_f2) {
    const size_t n = a.q.size();
    f2.assign(n, 0.0);
    mean_f2.assign(n, 0.0);
    std::vector<double> re(n, 0.0), im(n, 0.0);
    for (const SpeciesParams& sp : a.species) {
        const double conc = sp[kConc];
        const double f2nd = sp[kFSecond];
        for (size_t i = 0; i < n; ++i) {
            // s = Q / 4π is the argument of the five Gaussians; the constant c and f' add to them.
            const double s = a.q[i] / kFourPi;
            double f = sp[kC] + sp[kFPrime];
            for (int g = 0; g < 5; ++g) f += sp[kA1 + g] * std::exp(-sp[kB1 + g] * s * s);
            // f'' acts as an imaginary part: each species adds |f|² = f² + f''², while |<f>|²
            // squares the concentration-weighted real and imaginary sums separately.
            f2[i] += conc * (f * f + f2nd * f2nd);
            re[i] += conc * f;
            im[i] += conc * f2nd;
        }
    }
    for (size_t i = 0; i < n; ++i) mean_f2[i] = re[i] * re[i] + im[i] * im[i];
}

Scattering scattering(const NmArgs& a, double exponent) {
    Scattering out;
    form_factor_sums(a, out.f2, out.mean_f2);
    out.compton = compton_term(a, exponent);
    return out;
}

// Checks what the formulas cannot work with; shows the error and returns false.
bool usable(const NmArgs& a, CoreCallbacks& cb) {
    if (a.species.empty() || a.species.size() > static_cast<size_t>(kMaxSpecies)) {
        cb.show_error_("Number of species must be between 1 and 10", kSubroutine,
                       "Species: " + std::to_string(a.species.size()));
        return false;
    }
    if (a.q.empty() || a.q.size() != a.intensity.size()) {
        cb.show_error_("No corrected intensity to normalise", kSubroutine,
                       "Points: " + std::to_string(a.q.size()) + " abscissae, " +
                           std::to_string(a.intensity.size()) + " intensities");
        return false;
    }
    // recoil_exponent's 0 marks any choice other than 1, 2 or 3.
    if (recoil_exponent(a.recoil) == 0.0) {
        cb.show_error_("The Breit-Dirac factor choice must be 1, 2 or 3", kSubroutine,
                       "Choice: " + std::to_string(a.recoil));
        return false;
    }
    return true;
}

// The first value of the sums, the constant or the results that is not
// finite, as the cause of the report; "" when all are.
std::string first_non_finite_cause(const NmArgs& a, const Scattering& sc, double k,
                                   double measured, const std::vector<double>& f,
                                   const std::vector<double>& s) {
    // The first three sets are checked before K and the last two after it, so the cause reported
    // is the earliest stage that failed.
    const struct {
        const std::vector<double>& values;
        const char* name;
    } sets[] = {{sc.f2, "<f^2>"},      {sc.mean_f2, "|<f>|^2"}, {sc.compton, "Compton scattering"},
                {f, "Q[S(Q)-1]"},      {s, "S(Q)"}};
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = first_non_finite(sets[i].values);
        if (at < a.q.size())
            return std::string("Cause: ") + sets[i].name + " at Q = " + fixed_text(a.q[at]);
    }
    if (!std::isfinite(k))
        return "Cause: the normalisation constant is " + fixed_text(k) +
               " (the intensities from the integration limit on sum to " + general_text(measured) +
               ")";
    for (int i = 3; i < 5; ++i) {
        const std::size_t at = first_non_finite(sets[i].values);
        if (at < a.q.size()) {
            // A zero |<f>|² makes the division by it the likely source, and the message says so.
            const bool no_mean = sc.mean_f2[at] == 0.0;
            return std::string("Cause: ") + sets[i].name + " at Q = " + fixed_text(a.q[at]) +
                   (no_mean ? " (|<f>|^2 is 0)" : "");
        }
    }
    return "";
}

int normalise(const NmArgs& a, CoreCallbacks& cb) {
    if (!usable(a, cb)) return 0;
    const size_t n = a.q.size();
    // Nine arrays of n here and two results stored.
    if (!fits_in_memory(cb, kSubroutine, 13.0L * n, n, "points")) return 0;
    std::vector<double> in(n);
    // The additive constant enters both K and F.
    for (size_t i = 0; i < n; ++i) in[i] = a.intensity[i] + a.additive;
    const Scattering sc = scattering(a, recoil_exponent(a.recoil));

    double k = a.k_user, measured = 0.0;
    if (a.method != 1) {
        size_t i0 = 0;
        while (i0 < n && !(a.q[i0] >= a.q_limit)) ++i0;
        if (i0 == n) {
            cb.show_error_("No data point at or above the integration limit", kSubroutine,
                           limit_line(a.q_limit, a.q.back()));
            return 0;
        }
        double coherent = 0.0;
        for (size_t i = i0; i < n; ++i) {
            coherent += sc.f2[i] + sc.compton[i];
            measured += in[i];
        }
        // K makes the scaled intensity match <f^2> + Compton over the high-angle range: sums of 20
        // and 40 give K = 0.5. A zero intensity sum gives a non-finite K, which the cause check
        // reports.
        k = coherent / measured;
    }

    std::vector<double> f(n), s(n);
    for (size_t i = 0; i < n; ++i) {
        f[i] = a.q[i] * (k * in[i] - sc.f2[i] - sc.compton[i]) / sc.mean_f2[i];
        s[i] = f[i] / a.q[i] + 1.0;
    }
    // S(0) is set to 0 whatever F gives there; this also covers a first abscissa of 0, where F / Q
    // would not be finite.
    s[0] = 0.0;
    const std::string cause = first_non_finite_cause(a, sc, k, measured, f, s);
    if (!cause.empty()) {
        report_non_finite(cb, kCalculation, kSubroutine, cause);
        return 0;
    }
    // Trial and error reports 0 rather than the user's constant.
    cb.displaync(a.method != 1 ? k : 0.0);
    const int count = static_cast<int>(n);
    // The && means S(Q) is stored only once Q[S(Q)-1] has been stored.
    return cb.save_curve(count, a.q.data(), f.data(), 1, 1) &&
                   cb.save_curve(count, a.q.data(), s.data(), 1, 2)
               ? 1
               : 0;
}

}  // namespace

// Validates and sums exactly as normalise does, but leaves K free: F = K a - b reproduces
// normalise's formula for every K.
bool linear_in_k(const NmArgs& a, CoreCallbacks& cb, LinearInK& out) {
    if (!usable(a, cb)) return false;
    const size_t n = a.q.size();
    const Scattering sc = scattering(a, recoil_exponent(a.recoil));
    out.q = a.q;
    out.a.assign(n, 0.0);
    out.b.assign(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        out.a[i] = a.q[i] * (a.intensity[i] + a.additive) / sc.mean_f2[i];
        out.b[i] = a.q[i] * (sc.f2[i] + sc.compton[i]) / sc.mean_f2[i];
    }
    // The smaller index names the first point where either a or b fails.
    const size_t at = std::min(first_non_finite(out.a), first_non_finite(out.b));
    if (at < n) {
        report_non_finite(cb, kCalculation, kSubroutine,
                          "Cause: Q[S(Q)-1] at Q = " + fixed_text(a.q[at]) +
                              (sc.mean_f2[at] == 0.0 ? " (|<f>|^2 is 0)" : ""));
        return false;
    }
    return true;
}

int nm(const NmArgs& a, CoreCallbacks& cb) {
    // guarded turns an allocation failure anywhere in normalise into the error report and 0.
    return guarded(cb, kSubroutine, [&] { return normalise(a, cb); });
}

SpeciesParams species_params(int z, double concentration, double f1, double f2) {
    SpeciesParams p{};
    p[kZ] = z;
    p[kConc] = concentration;
    p[kFPrime] = f1;
    p[kFSecond] = f2;
    // The 11 table rows fill a1..a5, b1..b5 and c (positions 4 to 14); z - 1 selects the element's
    // column, so z starts at 1.
    for (int k = 0; k < 11; ++k) p[kA1 + k] = rxparameters[k][z - 1];
    return p;
}

std::vector<double> normalisation_gain(const NmArgs& a) {
    // Only |<f>|^2 enters: the Compton term is not needed.
    std::vector<double> f2, mean_f2;
    form_factor_sums(a, f2, mean_f2);
    std::vector<double> gain(a.q.size());
    // No finiteness check is made: a zero |<f>|² gives a non-finite gain.
    for (size_t i = 0; i < gain.size(); ++i) gain[i] = a.q[i] / mean_f2[i];
    return gain;
}
