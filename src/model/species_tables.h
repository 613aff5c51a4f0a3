// The sample's values that come from the X-ray tables: f' and f'' of each
// species at the project's wavelength, where they came from, and the sample's
// absorption from its species and number density.
#pragma once

#include <string>

#include "analysis/attenuation.h"
#include "analysis/composition.h"
#include "model/project.h"

namespace model {

// The species' atomic numbers with their concentrations as the amounts.
Composition sample_composition(const project& p);

// Writes f' and |f''| of species j (0-based) from the tables at the
// project's wavelength into rows 2 and 3 and returns the energy (keV) they
// hold at; leaves the rows as they were and returns the reason, headed by the
// species' label, when the tables have no values for it.
TableValue anomalous_from_tables(project& p, int j);

// Where a species' f' and f'' came from: the tables at an energy, or typed.
struct anomalous_source {
    bool from_tables = false;
    double energy = 0.0;  // keV, when from the tables
};
// "tables at 60.07 keV" or "typed", the same under any locale.
std::string source_text(const anomalous_source& s);

// The sample's absorption from its species, number density, wavelength and
// geometry; `size_mm` is the thickness (reflection, transmission) or the
// capillary radius, `packing` the packing fraction.
Absorption sample_absorption(const project& p, double size_mm, double packing);

}  // namespace model
