/*
 * Fills in values the options leave to the X-ray tables before a run: f' and f'' for species
 * marked from_tables, and mu*t for the sample and for the substrate or cell when their -from
 * options were given. Each part runs only when the run reaches the stage that uses it. Each part
 * writes a note on err saying what it took.
 */
#include "tablevalues.h"

#include <algorithm>

#include "analysis/anomalous.h"
#include "analysis/tables.h"
#include "format.h"
#include "model/readiness.h"
#include "model/species_tables.h"
#include "projectsettings.h"

namespace {

std::string symbol(int z) {
    // Trailing blanks of the atsym entry are cut; z must be an atomic number from 1.
    std::string s = atsym[z - 1];
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string anomalous_from_tables(BatchOptions& o, std::ostream& err) {
    std::string names;
    double energy = 0.0;
    for (SpeciesOption& s : o.species) {
        // Clearing from_tables after filling fp and fpp makes a second call leave the species
        // alone.
        if (!s.from_tables) continue;
        const AnomalousFactors f = anomalous_factors(s.z, o.wavelength);
        if (!f.ok()) return "--species: " + symbol(s.z) + ": " + f.error;
        s.fp = f.f1;
        s.fpp = f.f2;
        s.from_tables = false;
        // The note reports the energy of the last species filled.
        s.table_energy = energy = f.energy;
        names += (names.empty() ? "" : ", ") + symbol(s.z);
    }
    // One note names all the filled species, such as "Cu, Zr", and is written only when at least
    // one was filled.
    if (!names.empty())
        err << kProgram << "note: f' and f'' of " << names << " from the X-ray "
            << model::source_text({true, energy}) << '\n';
    return "";
}

// The project the options give, its concentrations as atomic fractions.
model::project sample_of(const BatchOptions& o) {
    model::project p = settings_project(o);
    model::normalise_concentrations(p);
    return p;
}

std::string said(const char* what, const Absorption& a) {
    return std::string(kProgram) + "note: " + what + " mu*t = " + significant(a.mu_t) + " from the X-ray tables (mu " +
           significant(a.mu) + " 1/cm, " + significant(a.mass_density) + " g/cm^3)\n";
}

}  // namespace

std::string values_from_tables(BatchOptions& o, std::ostream& err) {
    if (runs(o, kStageSq) && model::check_wavelength(o.wavelength).empty()) {
        const std::string e = anomalous_from_tables(o, err);
        if (!e.empty()) return e;
    }
    // The absorption values matter only to runs that reach the correction stage.
    if (!runs(o, kStageCorrection)) return "";
    if (was_given(o, "--mu-sample-from")) {
        // The sample is rebuilt from the options with its concentrations as atomic fractions. Its
        // mu*t replaces whatever mu_sample held.
        const Absorption a = model::sample_absorption(sample_of(o), o.mu_sample_from.size_mm, o.mu_sample_from.packing);
        if (!a.ok()) return "--mu-sample-from: " + a.error;
        o.mu_sample = a.mu_t;
        err << said("sample", a);
    }
    if (was_given(o, "--mu-cell-from")) {
        const CellAbsorptionOption& c = o.mu_cell_from;
        const Absorption a = model::cell_absorption(sample_of(o), c.formula, c.mass_density, c.thickness_mm);
        if (!a.ok()) return "--mu-cell-from: " + a.error;
        o.mu_cell = a.mu_t;
        err << said("substrate/cell", a);
    }
    return "";
}
