// The project record: one sample, one experiment, the four calculations with
// their flags, parameters, input file names and curves.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/calculations.h"
#include "model/curve.h"

namespace model {

constexpr int kSpeciesRows = 15;  // Z, concentration, f', f'', a1..a5, b1..b5, c
constexpr int kExpProps = 19;
constexpr int kInputFiles = 6;
constexpr double kUnsetValue = -10.0;  // a double parameter never given

struct project {
    int id = 0;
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
    std::vector<std::string> spec_symbol;
    std::vector<std::string> spec_name;
    std::array<std::optional<std::string>, kInputFiles> filename;  // base names
    // How quol-batch made the project: its "#" lines (program, inputs with
    // their SHA-256, the options that repeat the run). Empty for a project
    // made or changed in the desktop program.
    std::string provenance;
    // Per calculation, once `run` is 1: numc[c] curve records.
    std::array<std::vector<curve>, kCalculations> curves;
};

// A project as created: every parameter unset, no species, no curve slots.
project new_project(int id, const std::string& name);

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
