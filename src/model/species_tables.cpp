/*
 * Moves per-species X-ray values between the tables and a project: anomalous factors at the
 * project's wavelength go into the f' and f'' rows, with their source kept in spec_source.
 * Absorption goes through the global functions of the same names. The texts report the stored
 * absorption inputs only while they still match the current µt.
 */
#include "model/species_tables.h"

#include <charconv>
#include <cmath>

#include "analysis/anomalous.h"

namespace model {

namespace {

// The project's wavelength (Angstrom), sample density (atoms/Angstrom^3) and
// geometry choice.
double wavelength(const project& p) { return p.exp_prop[kExpWavelength]; }
double number_density(const project& p) { return p.exp_prop[kExpDensity]; }
int geometry(const project& p) { return static_cast<int>(p.exp_prop[kExpGeometry]); }

}  // namespace

Composition sample_composition(const project& p) {
    Composition c;
    for (int j = 0; j < p.nspec; ++j) {
        // Atomic numbers are truncated toward zero, so 26.7 gives 26.
        c.z.push_back(static_cast<int>(std::trunc(p.spec_prop[kRowZ][j])));
        c.atoms.push_back(p.spec_prop[kRowConcentration][j]);
    }
    return c;
}

TableValue anomalous_from_tables(project& p, int j) {
    // The message numbers species from 1, so j = -1 reads "No species 0".
    if (j < 0 || j >= p.nspec) return table_error("No species " + std::to_string(j + 1));
    const int z = static_cast<int>(std::trunc(p.spec_prop[kRowZ][j]));
    const AnomalousFactors f = anomalous_factors(z, wavelength(p));
    if (!f.ok()) return table_error(species_label(p, j) + ": " + f.error);
    p.spec_prop[kRowFp][j] = f.f1;
    p.spec_prop[kRowFpp][j] = f.f2;
    return {f.energy, ""};
}

std::optional<anomalous_source> species_source(const project& p, int j) {
    // The bound is the stored sources, not nspec, so a species past the end of that list has no
    // source yet.
    if (j < 0 || j >= static_cast<int>(p.spec_source.size())) return std::nullopt;
    return p.spec_source[j];
}

void set_species_source(project& p, int j, const anomalous_source& s) {
    if (j < 0 || j >= p.nspec) return;
    if (static_cast<int>(p.spec_source.size()) < p.nspec) p.spec_source.resize(p.nspec);
    p.spec_source[j] = s;
}

std::string fill_from_tables(project& p, bool all) {
    std::string first_error;
    for (int j = 0; j < p.nspec; ++j) {
        const std::optional<anomalous_source> s = species_source(p, j);
        // Species without an atomic number are skipped. Unless `all` is set, typed ones are
        // skipped too, while those with no source yet are filled.
        if (p.spec_prop[kRowZ][j] == 0.0 || (!all && s && !s->from_tables)) continue;
        const TableValue energy = anomalous_from_tables(p, j);
        // A failure keeps only the first message, and the loop goes on with the remaining species.
        if (energy.ok())
            set_species_source(p, j, {true, energy.value});
        else if (first_error.empty())
            first_error = energy.error;
    }
    return first_error;
}

bool species_value_given(const project& p, int j, int row) {
    if ((row == kRowFp || row == kRowFpp) && species_source(p, j)) return true;
    return p.spec_prop[row][j] != 0.0;
}

std::string source_text(const anomalous_source& s) {
    if (!s.from_tables) return "typed";
    char text[64];
    // to_chars does not follow the locale, and two fixed decimals turn 60.066 into 60.07.
    const auto r = std::to_chars(text, text + sizeof text, s.energy, std::chars_format::fixed, 2);
    return "tables at " + std::string(text, r.ptr) + " keV";
}

Absorption sample_absorption(const project& p, double size_mm, double packing) {
    // The leading :: reaches the global function, which the model function of the same name would
    // otherwise hide.
    return ::sample_absorption(sample_composition(p), number_density(p), wavelength(p), geometry(p), size_mm,
                               packing);
}

Absorption cell_absorption(const project& p, const std::string& formula, double mass_density,
                           double thickness_mm) {
    return ::cell_absorption(formula, mass_density, wavelength(p), thickness_mm);
}

namespace {

// Shortest round-trip form, so 1.0 prints as "1" and 2.2 as "2.2".
std::string number(double v) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

// Exact equality: a µt typed since, even one differing only in its last digit, makes the stored
// inputs stale. A stored 0 means they were never computed.
bool still_holds(const absorption_inputs& a, double mu_t) { return a.mu_t != 0.0 && a.mu_t == mu_t; }

}  // namespace

std::string sample_absorption_text(const project& p) {
    const absorption_inputs& a = p.sample_absorption;
    if (!still_holds(a, p.exp_prop[kExpMuSample])) return "";
    const bool capillary = p.exp_prop[kExpGeometry] == 3;
    return "from the X-ray tables: " + std::string(capillary ? "capillary radius " : "") + number(a.size_mm) +
           " mm, packing fraction " + number(a.packing);
}

std::string cell_absorption_text(const project& p) {
    const absorption_inputs& a = p.cell_absorption;
    if (!still_holds(a, p.exp_prop[kExpMuCell])) return "";
    return "from the X-ray tables: " + a.formula + ", " + number(a.mass_density) + " g/cm³, " + number(a.size_mm) +
           " mm";
}

}  // namespace model
