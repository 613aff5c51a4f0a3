/*
 * Turns project settings into readiness verdicts. Each check_ function maps one value to the empty
 * string when it passes, or to its fixed warning text when it fails. sample_warnings,
 * experiment_warnings and calculation_warnings run groups of these checks over a project and keep
 * only the non-empty texts, in call order. Input availability comes from test_data, which looks at
 * recorded file names and curve point counts, and from input_ready, which also requires that an
 * earlier result feeding a calculation holds points. The concentration helpers let a caller find
 * fractions that do not sum to 1 and rescale them in place.
 */
#include "model/readiness.h"

#include "model/methods.h"

#include <cmath>
#include <initializer_list>

#include "model/textnumber.h"

namespace model {

namespace {

// A passing check yields the empty string, so callers test a result with empty() rather than with
// a flag; the check functions turn the pointer into a std::string through their return type.
const char* pass_or(bool passed, const char* warning) { return passed ? "" : warning; }

// Keeps the non-empty messages in the order given: {"", "A", "", "B"} yields {"A", "B"}. An
// all-passing list gives an empty vector, which the *_warnings callers and the report read as
// ready.
std::vector<std::string> failures(std::initializer_list<std::string> messages) {
    std::vector<std::string> failed;
    for (const std::string& m : messages)
        if (!m.empty()) failed.push_back(m);
    return failed;
}

// Checks cid against the curve list of calculation calc before reading ndata, so a curve index
// past the end counts as no points instead of reading out of range; calc itself is not
// bounds-checked.
bool has_points(const project& p, int calc, int cid) {
    return cid < static_cast<int>(p.curves[calc].size()) && p.curves[calc][cid].ndata > 0;
}

}  // namespace

// Inputs 0 to 2 are curves 0 to 2 of calculation 0, and inputs 3 to 5 are curve 0 of calculations
// 1 to 3. For example, input 4 gives calc 2 and cid 0. An out-of-range input, or a project whose
// trun equals 1, reports 0 before any curve is touched.
int test_data(const project& p, int input) {
    if (input < 0 || input >= kInputFiles || p.trun == 1) return 0;
    const int calc = input < 3 ? 0 : input - 2;
    const int cid = input < 3 ? input : 0;
    // A non-empty recorded file name is enough on its own; without one, the curve must hold
    // points. So a named input whose curve is still empty counts as available.
    const bool named = p.filename[input] && !p.filename[input]->empty();
    return named || has_points(p, calc, cid) ? 1 : 0;
}

// Worked cases: k 0 with kSourcePrevious gives calculation 0, copied curve 3 and shown curve 3. k
// 1 or 2 with kSourcePrevious gives calculation k, with curve 1 copied and shown. Only k 2 accepts
// kSourceSqResult, which points at calculation 1, copying curve 1 but showing curve 2. Every other
// pairing, kSourceFile included, yields nothing.
std::optional<input_source> source_of(int k, int value) {
    if (value == kSourcePrevious) return input_source{k, k == 0 ? 3 : 1, k == 0 ? 3 : 1};
    if (value == kSourceSqResult && k == 2) return input_source{1, 1, 2};
    return std::nullopt;
}

std::string source_name(int k, int value) {
    const std::optional<input_source> s = source_of(k, value);
    if (!s) return "";
    // Indexed by the source's calculation; for k 0 to 2, as the header gives, that is 0, 1 or 2.
    static const char* const names[] = {"Data correction result", "S(q) result",
                                        "Bending correction result"};
    return names[s->calculation];
}

// Calculation k + 1 needs its own input (test_data index k + 3) and points in curve 0 of
// calculation k + 1. When the selector names an earlier result, that result's shown curve must
// hold points too; a file source skips this last test.
bool input_ready(const project& p, int k) {
    if (!test_data(p, k + 3) || !has_points(p, k + 1, 0)) return false;
    const std::optional<input_source> s = source_of(k, p.usecalc[k]);
    return !s || has_points(p, s->calculation, s->shown);
}

std::string check_species_count(int nspec) {
    return pass_or(nspec > 0, "The number of chemcial species must be > 0\nPlease check this parameter");
}

// A non-positive atomic number is reported before the concentration, so a species that fails both
// gives only the atomic-number warning.
std::string check_species(double z, double concentration) {
    if (z <= 0) return "The atomic number must be set for all species\nPlease check this parameter";
    return pass_or(concentration > 0,
                   "The atomic concentration must be > 0.0 for all species\nPlease check this parameter");
}

// Rows 0 to 4 (Z, concentration, f', f'', form factor) are compared with exactly 0.0, which the
// project takes as unset. The first zero ends the scan with one shared warning.
std::string check_chemistry(const project& p) {
    for (int j = 0; j < p.nspec; ++j)
        for (int row : {0, 1, 2, 3, 4})
            if (p.spec_prop[row][j] == 0.0)
                return "Some properties of the chemical species are incomplete\nPlease check these parameters";
    return "";
}

// Walks species first, then rows, so the message names the lowest species index with any missing
// value, and that species' first missing row. value_names follows the row order 0 to 4.
std::string incomplete_species(const project& p, const value_given& given) {
    static const char* const value_names[] = {"the atomic number", "the concentration", "f′", "f″",
                                              "the form factor"};
    for (int j = 0; j < p.nspec; ++j)
        for (int row = 0; row < 5; ++row)
            if (!given(j, row)) return species_label(p, j) + ": " + value_names[row] + " is not set";
    return "";
}

std::string incomplete_species(const project& p) {
    // The project-only form: a property counts as given when it is not exactly 0.0, so a typed 0
    // reads as unset here.
    return incomplete_species(p, [&p](int j, int row) { return p.spec_prop[row][j] != 0.0; });
}

// Stops at nspec or at the concentration row's length, whichever is smaller, so a row shorter than
// nspec is never read past its end. With no species the sum is 0.
double concentration_sum(const project& p) {
    double sum = 0.0;
    for (int j = 0; j < p.nspec && j < static_cast<int>(p.spec_prop[kRowConcentration].size()); ++j) sum += p.spec_prop[kRowConcentration][j];
    return sum;
}

// With no species the check reports false instead of flagging a sum of 0. For the tolerance, a sum
// of 0.99995 passes and 0.9998 is off.
bool concentrations_off(const project& p) { return p.nspec > 0 && std::fabs(concentration_sum(p) - 1.0) > 1e-4; }

std::string concentration_question(double sum) {
    return "The concentrations sum to " + format_fixed(sum) +
           ". Use them as atomic fractions (each divided by the sum)?";
}

// A zero, negative or NaN sum returns with nothing changed; the negated comparison also rejects
// NaN, so there is never a division by zero. For example, 2 and 6 (sum 8) become 0.25 and 0.75.
void normalise_concentrations(project& p) {
    const double sum = concentration_sum(p);
    if (!(sum > 0.0)) return;
    for (double& c : p.spec_prop[kRowConcentration]) c /= sum;
}

std::string check_wavelength(double lambda) {
    return pass_or(lambda > 0, "The wavelenght must be > 0.0 Å\nPlease check this parameter");
}

std::string check_mu_sample(double mu) {
    return pass_or(mu >= 0, "The linear absorption (sample) must be >= 0.0 μt\nPlease check this parameter");
}

std::string check_mu_cell(double mu) {
    return pass_or(mu >= 0, "The linear absorption (substrate/cell) must be >= 0.0 μt\nPlease check this parameter");
}

std::string check_density(double density) {
    return pass_or(density >= 0, "The sample density must be >= 0.0 atoms/Å^3\nPlease check this parameter");
}

std::string check_dead_time(double seconds) {
    return pass_or(seconds >= 0, "The detector time must be >= 0.0 s\nPlease check this parameter");
}

// The choices arrive as doubles, so any value above 0, even 0.5, counts as chosen.
std::string check_geometry(double choice) {
    return pass_or(choice > 0, "Please select the experimental geometry");
}

std::string check_polarisation(double choice) { return pass_or(choice > 0, "Please select the polarizartion type"); }

std::string check_compton(double choice) { return pass_or(choice > 0, "Please select the compton scattering"); }

// The messages follow the calculation index 0 to 3. An out-of-range calc returns its own text
// whatever available says, so the default branch of calculation_warnings always warns.
std::string check_input(int calc, bool available) {
    static const char* const missing[] = {
        "A file containing the raw experimental data is required",
        "Providing corrected experimental data is required",
        "Providing experimental q[S(q)-1] data is required",
        "Providing reciprocal space data\nin the format Q[S(Q)-1] is required",
    };
    if (calc < 0 || calc >= kCalculations) return "No such calculation";
    return pass_or(available, missing[calc]);
}

std::string check_data_format(int format) { return pass_or(format >= 0, "Please select a data format"); }

// Fails only when the correction is switched on and its input is missing; when the correction is
// off, the check passes whatever the input.
std::string check_background(bool applied, bool available) {
    return pass_or(!applied || available,
                   "You choose to apply background corrections\na file containing the background information is required");
}

std::string check_cell(bool applied, bool available) {
    return pass_or(!applied || available,
                   "You choose to apply cell/substrate corrections\na file containing the cell information is required");
}

// Levels 1 to 3 pass, both ends included. Any level passes when smoothing is off.
std::string check_smoothing(bool applied, double level) {
    return pass_or(!applied || (level >= 1 && level <= 3),
                   "You choose to use data smoothing\nthe smooth intensity is required");
}

std::string check_recoil(double choice) { return pass_or(choice > 0, "You must choose a Breit-Dirac factor"); }

// Method 0 requires 0 < q_limit <= q_max, so a q_limit equal to q_max passes. Any other method
// skips the test.
std::string check_high_angle(int method, double q_limit, double q_max) {
    return pass_or(method != 0 || (q_limit > 0 && q_limit <= q_max),
                   "You decided to use the High angle method\nIn that case the integration limit must be > 0.0 and < Qmax");
}

std::string check_trial_constant(int method, double k) {
    return pass_or(method != 1 || k > 0,
                   "You decided to use the trial and error method\nIn that case the damping factor must be > 0.0");
}

// Both ends are inclusive: 10 and 50 pass, and 9.99 fails.
std::string check_bending_point(double q_bend) {
    return pass_or(q_bend >= 10 && q_bend <= 50, "Bending point must be > 10.0 and < 50.0");
}

std::string check_rmax(double rmax) { return pass_or(rmax > 0, "Rmax must be > 0.0"); }

std::string check_dr(double dr) { return pass_or(dr > 0, "δr must be > 0.0"); }

std::string check_damping(double damping) { return pass_or(damping >= 0, "The damping factor must be >= 0.0"); }

// Fails only when the density source is the low-r fit while the normalisation method is something
// else.
std::string check_fit_source(int method, int source) {
    return pass_or(source != kDensityLowRFit || method == kMethodLowRFit,
                   "The density from the low-r fit needs the low-r fit normalisation\nPlease choose it in S(q)");
}

std::string check_fit_rmin(double r_min) {
    return pass_or(r_min >= 0, "The end of the low-r fit must be >= 0.0 Å (0: read off the first peak)");
}

// Only the Krogh-Moe/Norman method demands a positive density here; check_density on its own
// accepts 0.
std::string check_sum_rule_density(int method, double density) {
    return pass_or(method != kMethodKroghMoe || density > 0,
                   "The Krogh-Moe/Norman sum rule needs the sample density\nPlease give it (> 0.0 atoms/Å^3) in the experiment settings");
}

std::string check_transform_qmax(double q_max) {
    return pass_or(q_max >= 0, "The upper Q limit of the transform must be >= 0.0 Å^-1 (0: all the data)");
}

// With no species, only the count warning is returned. Otherwise there is one warning per failing
// species, in species order, so two bad species give two entries.
std::vector<std::string> sample_warnings(const project& p) {
    if (p.nspec < 1) return {check_species_count(p.nspec)};
    std::vector<std::string> failed;
    for (int j = 0; j < p.nspec; ++j) {
        std::string m = check_species(p.spec_prop[kRowZ][j], p.spec_prop[kRowConcentration][j]);
        if (!m.empty()) failed.push_back(std::move(m));
    }
    return failed;
}

// All eight experiment checks run, and the result keeps their failures in this fixed order.
std::vector<std::string> experiment_warnings(const project& p) {
    const auto& e = p.exp_prop;
    return failures({check_wavelength(e[kExpWavelength]), check_mu_sample(e[kExpMuSample]), check_mu_cell(e[kExpMuCell]), check_density(e[kExpDensity]),
                     check_dead_time(e[kExpDeadTime]), check_geometry(e[kExpGeometry]), check_polarisation(e[kExpPolarisation]),
                     check_compton(e[kExpCompton])});
}

// Each case reports its input check first. Calculation 0 takes its inputs from test_data for the
// sample, background and cell; calculations 1 to 3 use input_ready(p, calc - 1). The report's
// calculation table marks a calculation ready exactly when this list is empty.
std::vector<std::string> calculation_warnings(const project& p, int calc) {
    const auto& e = p.exp_prop;
    switch (calc) {
        case 0:
            return failures({check_data_format(p.params[kParamDataFormat]), check_input(0, test_data(p, 0)),
                             check_background(p.toggles[kToggleBackground], test_data(p, 1)),
                             check_cell(p.toggles[kToggleCell], test_data(p, 2)), check_smoothing(p.toggles[kToggleSmoothing], e[kExpSmoothing])});
        case 1:
            return failures({check_input(1, input_ready(p, 0)), check_recoil(e[kExpRecoil]),
                             check_high_angle(normalisation_method(p), e[kExpQLimit], p.max[1]), check_trial_constant(normalisation_method(p), e[kExpKUser]), check_fit_rmin(p.fit_rmin),
                             check_sum_rule_density(normalisation_method(p), e[kExpDensity])});
        case 2:
            return failures({check_input(2, input_ready(p, 1)), check_bending_point(e[kExpQBend])});
        case 3:
            return failures({check_input(3, input_ready(p, 2)), check_rmax(e[kExpRmax]), check_dr(e[kExpDr]),
                             // Only the exponential window damps.
                             p.window == kWindowExponential ? check_damping(e[kExpDamping]) : std::string(),
                             check_transform_qmax(p.transform_qmax),
                             check_fit_source(normalisation_method(p), density_source(p))});
        // Any other calc yields the single entry from check_input's range guard, so an unknown
        // calculation never reads as ready.
        default:
            return {check_input(calc, false)};
    }
}

}  // namespace model
