// The sample's values that come from the X-ray tables: f' and f'' of each
// species at the project's wavelength, where they came from, and the sample's
// absorption from its species and number density.
#pragma once

#include <optional>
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

// Species j's source of f' and f'' (project.h: anomalous_source); nothing
// while they are untouched.
std::optional<anomalous_source> species_source(const project& p, int j);
void set_species_source(project& p, int j, const anomalous_source& s);

// Fills f' and f'' from the tables at the project's wavelength for every
// species with an atomic number whose values were not typed (`all`: for
// every species with one), marking them as from the tables. Returns the
// reason of the first species the tables could not fill, empty when all were.
std::string fill_from_tables(project& p, bool all);

// Whether species j's value of row `row` (0 to 4) is given: f' and f'' once
// they came from the tables or were typed, whatever their value; any other
// value, and f' and f'' of unknown source, when it is not 0.
bool species_value_given(const project& p, int j, int row);
// "tables at 60.07 keV" or "typed", the same under any locale.
std::string source_text(const anomalous_source& s);

// The sample's absorption from its species, number density, wavelength and
// geometry; `size_mm` is the thickness (reflection, transmission) or the
// capillary radius, `packing` the packing fraction.
Absorption sample_absorption(const project& p, double size_mm, double packing);

// The substrate/cell at the project's wavelength: its formula ("SiO2", "C"),
// mass density (g/cm^3) and the thickness of cell material in the beam (mm).
Absorption cell_absorption(const project& p, const std::string& formula, double mass_density,
                           double thickness_mm);

// How the sample's or the cell's µt of the project came from the tables, as
// "from the X-ray tables: 1 mm, packing fraction 1" or "from the X-ray
// tables: SiO2, 2.2 g/cm³, 0.2 mm"; empty when the µt shown was not computed
// (or was typed since).
std::string sample_absorption_text(const project& p);
std::string cell_absorption_text(const project& p);

}  // namespace model
