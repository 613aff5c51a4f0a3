// The project record: one sample, one experiment, the four calculations with
// their flags, parameters, input file names and curves.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/calculations.h"
#include "model/curve.h"
#include "model/shells.h"

namespace model {

class ErrorChain;

constexpr int kSpeciesRows = 15;  // Z, concentration, f', f'', a1..a5, b1..b5, c
constexpr int kExpProps = 19;

// The rows of project::spec_prop, one value per species in each.
enum species_row : int {
    kRowZ = 0,
    kRowConcentration = 1,
    kRowFp = 2,           // f'
    kRowFpp = 3,          // f''
    kRowFormFactors = 4,  // the first of the 11 coefficients a1..a5, b1..b5, c
};
constexpr int kFormFactorCoefficients = kSpeciesRows - kRowFormFactors;

// The slots of project::exp_prop, in file order. A double never given holds
// kUnsetValue; a choice holds its number from 1, or kUnsetValue.
enum exp_slot : int {
    kExpWavelength = 0,  // Å
    kExpMuSample = 1,    // sample absorption µt
    kExpMuCell = 2,      // substrate/cell absorption µt
    kExpDensity = 3,     // number density, atoms/Å^3
    kExpDeadTime = 4,    // s
    kExpAdditive = 5,    // additive correction of S(q)
    kExpQLimit = 6,      // high angle method: start of the fitted range
    kExpKUser = 7,       // trial and error method: the constant given
    kExpQBend = 8,       // bending point
    kExpRmax = 9,
    kExpDr = 10,
    kExpDamping = 11,
    kExpGeometry = 12,      // choice: reflection, transmission, capillary
    kExpPolarisation = 13,  // choice: circular, linear
    kExpCompton = 14,       // choice: in, out
    kExpSmoothing = 15,     // choice: slight, moderate, heavy
    kExpRecoil = 16,        // choice: the Breit-Dirac exponent
    kExpConstant = 17,      // the constant the high angle method found
    kExpSlopeDensity = 18,  // the density found from the slope of G(r)
};
static_assert(kExpSlopeDensity + 1 == kExpProps);

// The slots of project::params.
enum param_slot : int {
    kParamDataFormat = 0,     // 0 angle 2θ, 1 q, -1 none chosen
    kParamUnused = 1,         // always 0
    kParamMethod = 2,         // normalisation: 0 high angle, 1 trial and error
    kParamDensityChoice = 3,  // g(r): 0 the density given, 1 the slope of G(r)
};

// The switches of project::toggles: 1 = applied.
enum toggle_slot : int {
    kToggleBackground = 0,
    kToggleCell = 1,
    kToggleSmoothing = 2,
    kToggleAdditive = 3,
};
constexpr int kInputFiles = 6;

// The normalisation methods and g(r)'s density sources beyond the two each of
// the plain layout: the plain field keeps a value a plain reader understands
// (high angle; the density given), the project's own field the method chosen.
enum normalisation_method : int { kMethodHighAngle = 0, kMethodTrial = 1, kMethodKroghMoe = 2, kMethodLowRFit = 3 };
enum density_source : int { kDensityGiven = 0, kDensitySlope = 1, kDensityLowRFit = 2 };
// The modification function of the G(r) transform.
enum gr_window : int { kWindowExponential = 0, kWindowLorch = 1, kWindowNone = 2 };
constexpr double kDefaultFitRmin = 1.0;  // Å

// What the low-r fit found; k = 0: no fit yet.
struct density_fit_result {
    double k = 0.0, k_error = 0.0;
    double rho = 0.0, rho_error = 0.0;
    double rms_residual = 0.0;
    double r0 = 0.0, r_min = 0.0;  // the fit range
};

// Where a species' f' and f'' came from: the tables at an energy (keV), or
// typed by the user.
struct anomalous_source {
    bool from_tables = false;
    double energy = 0.0;  // keV, when from the tables
};
// What a sample's or cell's µt was computed from with the X-ray tables
// ("Calculate…" in the settings, quol-batch's --mu-sample-from and
// --mu-cell-from). mu_t = 0: not computed. A µt typed since no longer equals
// mu_t, which then says nothing about it.
struct absorption_inputs {
    double mu_t = 0.0;
    double size_mm = 0.0;  // the thickness, or the capillary's radius
    double packing = 1.0;  // the sample's packing fraction
    std::string formula;   // the cell's material
    double mass_density = 0.0;  // the cell's, g/cm^3
};
constexpr double kUnsetValue = -10.0;  // a double parameter never given

struct project {
    project_id id;
    std::string name;
    std::string path;  // project file last opened or saved; empty = none
    int newproj = 1;   // 1 = not yet tied to a file chosen by the user
    bool changed = false;  // changed since it was last saved or opened
    int run = 0;       // 1 = the curve slots of the four calculations exist
    int trun = 1;      // 1 = settings changed and not applied
    int prun = 0;      // 1 = settings applied with a complete chemistry
    std::array<int, kCalculations> initok{};
    std::array<int, kCalculations> dialok{};
    std::array<int, kCalculations> visok{};
    std::array<int, kCalculations> calcok{};
    std::array<int, kCalculations> numc{};
    std::array<int, kCalculations> num_delta{};
    std::array<double, kCalculations> delta{};
    std::array<double, kCalculations> min{};
    std::array<double, kCalculations> max{};
    int nspec = 0;
    // Per species: row 0 Z, 1 concentration, 2 f', 3 f'', 4..14 the form-factor
    // coefficients a1..a5, b1..b5, c. Each row holds exactly nspec values.
    std::array<std::vector<double>, kSpeciesRows> spec_prop;
    std::array<double, kExpProps> exp_prop{};
    std::array<int, 4> params{};
    std::array<int, 4> toggles{};
    std::array<int, 3> usecalc{};
    // Kept in the extension block (extension.cpp); read through methods.h.
    int method_ext = 0;              // kMethodKroghMoe or kMethodLowRFit; 0: params says
    int density_ext = 0;             // kDensityLowRFit; 0: params says
    double fit_rmin = kDefaultFitRmin;  // end of the low-r fit range; 0: off the first peak
    int window = kWindowExponential;
    double transform_qmax = 0.0;     // upper Q limit of the G(r) transform; 0: all the data
    density_fit_result fit;          // the last low-r fit (or the constant of Krogh-Moe/Norman in k)
    std::vector<std::string> spec_symbol;
    std::vector<std::string> spec_name;
    // Per species, where its f' and f'' came from; nothing while they are the
    // untouched defaults (a project read from a file without this record
    // holds its values as given). Shorter than nspec means nothing for the
    // species past its end: read it with species_source (species_tables.h).
    std::vector<std::optional<anomalous_source>> spec_source;
    absorption_inputs sample_absorption, cell_absorption;  // how "Calculate…" found the µt
    std::array<std::optional<std::string>, kInputFiles> filename;  // base names
    // How quol-batch made the project: its "#" lines (program, inputs with
    // their SHA-256, the options that repeat the run). Empty for a project
    // made or changed in the desktop program.
    std::string provenance;
    // Per calculation, once `run` is 1: numc[c] curve records.
    std::array<std::vector<curve>, kCalculations> curves;
    // The coordination shells of the g(r) calculation (model/shells.h).
    std::vector<coordination_shell> shells;
    // The form factors of the shells' X-ray weights (extension block).
    WeightFormFactors shell_form_factors = WeightFormFactors::zero_q;
    // Where the raw points' standard deviations come from (extension block).
    sigma_choice sigma;
    // The standard deviations of the last g(r) run, propagated along the
    // calculations that fed it (model/projecterrors.h); memory only, none
    // before such a run or once an input of it changed.
    std::shared_ptr<const ErrorChain> errors;
};

// A project as created: every parameter unset, no species, no curve slots.
project new_project(project_id id, const std::string& name);

// Creates the curve slots of the four calculations with default styles, the
// default names of calculations 1 to 3 and, when `initok[0]` is set, of
// calculation 0; sets `numc` and `run`.
void init_curve_slots(project& p);
// Sets the default names of calculation c's curves (with the data format's
// unit) and the titles that follow them; marks the names as set (`initok`).
void name_curves(project& p, int c);

// Sets `nspec` and sizes the species rows; symbols and names follow each
// species' atomic number (Z = 1 to 98, empty otherwise).
void set_species(project& p, int nspec);
void name_species(project& p);
// "Species 2 (O)": species j's number from 1 and its symbol when it has one.
std::string species_label(const project& p, int j);

}  // namespace model
