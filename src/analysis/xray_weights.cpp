/*
 * Evaluates complex form factors from each species' five-Gaussian coefficients and builds the
 * Faber-Ziman pair weight from them. xray_pair_weight either takes weight_at at Q = 0 or averages
 * weight_at over the given Q values. Each call of weight_at recomputes the concentration-weighted
 * mean form factor at its own Q.
 */
#include "analysis/xray_weights.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// Positions in SpeciesParams.
enum { kConc = 1, kFPrime = 2, kFSecond = 3, kA1 = 4, kB1 = 9, kC = 14 };

double weight_at(const std::vector<SpeciesParams>& species, std::size_t i, std::size_t j,
                 double q) {
    std::complex<double> mean = 0.0;
    for (const SpeciesParams& sp : species) mean += sp[kConc] * form_factor(sp, q);
    const double pair = std::real(form_factor(species[i], q) * std::conj(form_factor(species[j], q)));
    // The factor 2 for i != j counts the i-j and j-i pairs together.
    return (i == j ? 1.0 : 2.0) * species[i][kConc] * pair / std::norm(mean);
}

}  // namespace

std::complex<double> form_factor(const SpeciesParams& sp, double q) {
    const double s = q / (4.0 * kPi);
    double f = sp[kC] + sp[kFPrime];
    for (int g = 0; g < 5; ++g) f += sp[kA1 + g] * std::exp(-sp[kB1 + g] * s * s);
    return {f, sp[kFSecond]};
}

double xray_pair_weight(const std::vector<SpeciesParams>& species, std::size_t i, std::size_t j,
                        WeightFormFactors choice, const std::vector<double>& q) {
    if (choice == WeightFormFactors::zero_q || q.empty()) return weight_at(species, i, j, 0.0);
    double sum = 0.0;
    for (double at : q) sum += weight_at(species, i, j, at);
    return sum / static_cast<double>(q.size());
}
