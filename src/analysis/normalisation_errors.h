// The errors of Q[S(Q)-1] and S(Q) (the results of nm), propagated from the
// errors of the corrected intensity.
#pragma once

#include <vector>

#include "analysis/linear_errors.h"
#include "analysis/normalisation.h"

struct NormalisedErrors {
    LinearErrors f;  // Q[S(Q)-1]
    LinearErrors s;  // S(Q)
};

// F_i = Q_i (K I_i - <f^2>_i - C_i) / |<f>|^2_i with I_i the intensity plus
// the additive constant, so dF_i = Q_i / |<f>|^2_i (K dI_i + I_i dK). K is the
// constant nm reported (or, for trial and error, the user's). Its own error
// enters as a global mode: by default that of the high-angle method,
// K = sum <f^2> + C over sum I from the integration limit on, so
// dK = -K / sum I * sum dI; trial and error has none. `dk_dintensity`, when
// given (one value per point), is the derivative of K with respect to each
// intensity instead, for a constant found another way. S(Q) = F / Q + 1 has
// dS = dF / Q, and no error at the first point, which nm sets to 0.
// The intensity's errors are taken by value: a caller done with them moves
// them in, and F's are made from them in place.
// dK/dI_i of the high-angle method: -K / sum I over the points from the
// integration limit on, 0 below it.
std::vector<double> high_angle_derivative(const NmArgs& args, double k);

NormalisedErrors nm_errors(const NmArgs& args, double k, LinearErrors intensity,
                           const std::vector<double>& dk_dintensity = {});
