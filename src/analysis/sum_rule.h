// Normalisation by the sum rule of Krogh-Moe (1956) and Norman (1957): the
// constant K for which
//   integral from 0 to Qmax of Q^2 [S(Q) - 1] dQ = -2 pi^2 rho
// at the given number density. S(Q) - 1 is linear in K (normalisation.h), so
// K follows in closed form. The region below the first measured Q is taken
// with S(Q) - 1 held at its value at the first point, the usual extrapolation;
// the measured part is integrated by the trapezoidal rule.
#pragma once

#include <optional>
#include <vector>

#include "analysis/callbacks.h"
#include "analysis/normalisation.h"

// The constant from the corrected intensity and composition of `args` (its
// method, constant and limit are not used), over the points at or below q_max
// (all of them for q_max <= 0). Empty after a three-line error for nm's
// refusals, a density that is not above 0, fewer than two points up to q_max,
// or a constant that is not finite and positive (the sum rule cannot be met).
std::optional<double> krogh_moe_constant(const NmArgs& args, double rho, double q_max,
                                         CoreCallbacks& cb);

// dK / dI_i for every corrected intensity I_i of `args`, at the constant k the
// sum rule found there (over the same points up to q_max): the constant's
// share in the propagated counting errors. K depends on the intensity through
// the moment of a alone, so dK / dI_i = -K u_i Q_i / |<f>|^2_i / m_a with u_i
// the weight of point i in the integral.
std::vector<double> krogh_moe_derivatives(const NmArgs& args, double k, double q_max);
