// Forward model of an amorphous sample's diffraction: an analytic structure of
// known pair distribution and number density, turned into the intensity that
// the program's corrections and normalisation must bring back to it. The
// bundled example's generator and the round-trip tests of the density and
// normalisation methods use it.
//
// The partial pair distribution functions are Gaussian shells on an
// excluded-volume hole of radius R0, smoothed. In Faber-Ziman weighting
//   S(Q) - 1 = sum_ij (2 - delta_ij) c_i Re(f_i f_j*) N_ij / |<f>|^2
//                     * exp(-Q^2 s_ij^2 / 2) sin(Q r_ij) / (Q r_ij)
//              - 4 pi rho (sin(Q R0) - Q R0 cos(Q R0)) / Q^3 * exp(-Q^2 w^2 / 2),
// the shells weighted by the form factors at each Q, the hole term the same
// for every pair. The intensity in electron units per atom is
//   I_eu = <f^2> + C(Q) R(Q) + |<f>|^2 (S(Q) - 1),
// with the program's form factors, Compton expression and Breit-Dirac recoil
// factor R (exponent 1). Below r = R0 - 3w and away from the shells g(r) is 0,
// so G(r) = -4 pi rho r there: the line the low-r density fit looks for.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

struct ModelSpecies {
    int z;
    double c;        // atomic fraction
    double fp, fpp;  // anomalous scattering factors f', f''
};

struct ModelShell {
    int i, j;  // indices into the species
    double r, sigma;
    double n;  // neighbours of kind j around an atom of kind i
};

struct StructureModel {
    std::vector<ModelSpecies> species;
    std::vector<ModelShell> shells;
    double rho = 0.0;          // number density, atoms/Angstrom^3
    double hole_radius = 0.0;  // R0, Angstrom
    double hole_width = 0.0;   // w, Angstrom
};

// SiO2 glass: corner-sharing SiO4 tetrahedra (Si-O 1.61, O-O 2.63, Si-Si
// 3.08 Angstrom) at 0.0662 atoms/Angstrom^3 (2.20 g/cm^3), with the anomalous
// factors of Mo K-alpha.
StructureModel silica_glass_model();

// Incoherent scattering of a species of atomic number z and fraction c at Q,
// the program's analytic expression (without the recoil factor).
double incoherent_scattering(double z, double c, double q);

// S(Q) - 1 of the model.
double model_structure_factor(const StructureModel& m, double q);

// I_eu at Q, with the recoil factor for the wavelength and sin(theta) of
// that Q.
double model_electron_units(const StructureModel& m, double q, double sin_theta, double lambda);

// Counting statistics: normal deviates from a generator whose sequence the
// standard fixes (std::normal_distribution is not the same everywhere), so
// that a seed gives the same pattern on every machine.
class CountingNoise {
public:
    explicit CountingNoise(std::uint32_t seed) : engine_(seed) {}
    double normal();
    // `counts` with Poisson-like noise of standard deviation sqrt(counts),
    // rounded to whole counts.
    double counted(double counts) { return std::round(counts + std::sqrt(counts) * normal()); }

private:
    std::mt19937 engine_;
};
