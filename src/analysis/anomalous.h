// The anomalous scattering factors f' and f'' of an element at the photon
// energy of a wavelength, from the X-ray tables.
#pragma once

#include <string>

#include "analysis/table_value.h"

// h c in keV Angstrom (CODATA 2018: 12.398 419 843 320...).
constexpr double kHcKeVAngstrom = 12.398419843;

// The photon energy E = h c / lambda in keV of a wavelength in Angstrom;
// an error for a wavelength that is not a positive number.
TableValue photon_energy(double lambda);

struct AnomalousFactors {
    double f1 = 0.0;      // f'
    double f2 = 0.0;      // |f''|
    double energy = 0.0;  // keV, the energy they hold at
    std::string error;    // empty when the factors hold
    bool ok() const { return error.empty(); }
};

// f' and f'' of element z (xraylib's Fi and Fii) at wavelength lambda
// (Angstrom). f'' comes as a magnitude: the tables give it with the sign of
// their convention, which |f|^2 = (f0 + f')^2 + f''^2 does not see.
AnomalousFactors anomalous_factors(int z, double lambda);
