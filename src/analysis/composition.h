// The chemical composition of a sample or cell, from its species or from a
// formula, and what the tables give of it: the mean atomic weight and the
// mass density that belongs to a number density.
#pragma once

#include <string>
#include <vector>

#include "analysis/table_value.h"

// Elements by atomic number and their numbers of atoms on any common scale
// (atomic fractions, concentrations or the atoms of a formula unit).
struct Composition {
    std::vector<int> z;
    std::vector<double> atoms;
};

struct ParsedFormula {
    Composition composition;
    std::string error;  // empty when the formula was read
    bool ok() const { return error.empty(); }
};

// A chemical formula as xraylib's CompoundParser reads it ("SiO2", "C",
// "Ca(OH)2", "H2O0.5").
ParsedFormula parse_formula(const std::string& formula);

// Empty when the composition has elements, one positive finite amount each
// (zeros allowed beside them), else the reason.
std::string check_composition(const Composition& c);

// The atomic weight of element z, g/mol.
TableValue atomic_weight(int z);

// The mean atomic weight per atom, g/mol.
TableValue mean_atomic_weight(const Composition& c);

// The mass density in g/cm^3 of `number_density` atoms per Angstrom^3 of
// this composition: rho = n <A> / N_A, with 10^24 Angstrom^3 in a cm^3.
TableValue mass_density(const Composition& c, double number_density);
