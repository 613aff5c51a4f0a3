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
        c.z.push_back(static_cast<int>(std::trunc(p.spec_prop[kRowZ][j])));
        c.atoms.push_back(p.spec_prop[kRowConcentration][j]);
    }
    return c;
}

TableValue anomalous_from_tables(project& p, int j) {
    if (j < 0 || j >= p.nspec) return table_error("No species " + std::to_string(j + 1));
    const int z = static_cast<int>(std::trunc(p.spec_prop[kRowZ][j]));
    const AnomalousFactors f = anomalous_factors(z, wavelength(p));
    if (!f.ok()) return table_error(species_label(p, j) + ": " + f.error);
    p.spec_prop[kRowFp][j] = f.f1;
    p.spec_prop[kRowFpp][j] = f.f2;
    return {f.energy, ""};
}

std::string source_text(const anomalous_source& s) {
    if (!s.from_tables) return "typed";
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, s.energy, std::chars_format::fixed, 2);
    return "tables at " + std::string(text, r.ptr) + " keV";
}

Absorption sample_absorption(const project& p, double size_mm, double packing) {
    return ::sample_absorption(sample_composition(p), number_density(p), wavelength(p), geometry(p), size_mm,
                               packing);
}

}  // namespace model
