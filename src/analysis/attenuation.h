// Absorption from the X-ray tables: the linear attenuation coefficient of a
// composition and the absorption mu*t the data correction (correction.h)
// takes for the sample and for the substrate/cell.
#pragma once

#include <string>

#include "analysis/composition.h"
#include "analysis/table_value.h"

// The mass attenuation coefficient mu/rho in cm^2/g at `energy` keV: the sum
// of the elements' total cross sections (xraylib's CS_Total, coherent and
// incoherent scattering and photoabsorption) weighted by their mass
// fractions.
TableValue mass_attenuation(const Composition& c, double energy);

// The linear attenuation coefficient mu = rho (mu/rho) in 1/cm.
TableValue linear_attenuation(const Composition& c, double mass_density, double energy);

// The sample's mu*t for the correction's geometry (1 reflection, 2
// transmission, 3 capillary, as DrArgs::geometry) from mu in 1/cm, `size_mm`
// the thickness of a flat sample or the radius of a capillary, and the
// packing fraction (1 for a solid, the filled share of the volume for a
// powder). For a flat sample it is mu t. For a capillary it is mu times the
// diameter, 2 mu R: the correction's factor exp(-0.8488 m)(...) has the
// leading term 0.8488 = 8/(3 pi) of a cylinder's absorption, whose small
// absorption limit is 1 - (16/(3 pi)) mu R (the mean path through a cylinder
// of radius R, in and out, is 16 R/(3 pi)); m = 2 mu R is also what the
// correction takes for the attenuation of the background through the sample.
TableValue sample_mu_t(int geometry, double mu, double size_mm, double packing);

// What the settings show beside an absorption entry.
struct Absorption {
    double mu = 0.0;            // 1/cm, of the solid
    double mass_density = 0.0;  // g/cm^3, of the solid
    double mu_t = 0.0;          // the value for the entry
    std::string error;          // empty when the values hold
    bool ok() const { return error.empty(); }
};

// The sample: its composition and number density (atoms/Angstrom^3), the
// wavelength (Angstrom), geometry, size and packing as for sample_mu_t.
Absorption sample_absorption(const Composition& c, double number_density, double lambda,
                             int geometry, double size_mm, double packing);

// The substrate/cell: a formula ("SiO2", "C"), its mass density (g/cm^3), the
// wavelength and the thickness of cell material the direct beam crosses (mm;
// both walls of a capillary).
Absorption cell_absorption(const std::string& formula, double mass_density, double lambda,
                           double thickness_mm);
