// X-ray weights of the partial pair functions in the total one (Faber &
// Ziman, Phil. Mag. 11 (1965) 153): the area of a shell of j atoms around i
// atoms in the radial distribution function of the average atom is
// w_ij N_ij with
//   w_ij = (2 - delta_ij) c_i Re(f_i f_j*) / |<f>|^2,   <f> = sum_k c_k f_k,
// so that a shell's coordination number is N_ij = area / w_ij (Warren,
// X-Ray Diffraction, 1969, ch. 10).
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

#include "analysis/normalisation.h"

enum class WeightFormFactors {
    zero_q,          // f at Q = 0: the number of electrons plus f'
    measured_range,  // w_ij(Q) averaged over the measured Q values
};

// f(Q) = c + f' + sum_k a_k exp(-b_k (Q / 4 pi)^2) + i f'' of one species.
std::complex<double> form_factor(const SpeciesParams& species, double q);

// w_ij of species i and j (indices into `species`); `q` holds the measured Q
// values for WeightFormFactors::measured_range (an empty q gives Q = 0).
double xray_pair_weight(const std::vector<SpeciesParams>& species, std::size_t i, std::size_t j,
                        WeightFormFactors choice, const std::vector<double>& q = {});
