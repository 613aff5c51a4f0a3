// S(Q) normalisation: corrected intensity to Q[S(Q)-1] (curve (1, 1)) and S(Q)
// (curve (1, 2)), reporting the normalisation constant through displaync.
#pragma once

#include <array>
#include <vector>

#include "analysis/callbacks.h"

// One species as the project keeps it: Z, concentration, f', f'', a1..a5,
// b1..b5, c.
using SpeciesParams = std::array<double, 15>;

// The parameters of element z (1 to 98) at the given concentration, with the
// form-factor coefficients of the element table.
SpeciesParams species_params(int z, double concentration, double f1 = 0.0, double f2 = 0.0);

struct NmArgs {
    std::vector<SpeciesParams> species;  // 1 to 10
    std::vector<double> q, intensity;
    double lambda = 0.0;
    int compton = 1;        // 1 all in (subtracted), 2 all out
    double q_limit = 0.0;   // start of the high-angle range
    int recoil = 1;         // 1, 2, 3: Breit-Dirac exponent 1, 4, 0.5
    int method = 0;         // 0 high angle, 1 trial and error
    double k_user = 0.0;    // constant for the trial and error method
    double additive = 0.0;  // added to every intensity
};

// Returns 1 after reporting the constant (0 for trial and error) and storing
// both curves. Returns 0 after a three-line error, storing and reporting
// nothing, when the species count is outside 1..10, there is no point, the
// recoil choice is not 1, 2 or 3, (high angle method) no abscissa reaches
// q_limit, the sums, the constant or the results are not finite (the error
// names the first such value), or memory does not suffice.
int nm(const NmArgs& args, CoreCallbacks& cb);

// Q[S(Q)-1] = K a(Q) - b(Q) at every point of the input: the corrected
// intensity enters linearly through the constant K, so that the sum rule and
// the low-r density fit can solve for K. a = Q (I + additive) / |<f>|^2 and
// b = Q (<f^2> + Compton scattering) / |<f>|^2, with nm's form factors,
// Compton treatment and recoil factor.
struct LinearInK {
    std::vector<double> q, a, b;
};

// False after nm's three-line error for the species count, the points or the
// recoil choice, or when a or b is not finite (the error names where).
bool linear_in_k(const NmArgs& args, CoreCallbacks& cb, LinearInK& out);

// The factor Q / |<f>|^2 by which nm turns K times the intensity into
// Q[S(Q)-1] at each Q of args.q: the derivative that its error propagation
// carries.
std::vector<double> normalisation_gain(const NmArgs& args);
