// The errors of the bending-corrected Q[S(Q)-1] (the result of zd).
#pragma once

#include "analysis/bending.h"
#include "analysis/linear_errors.h"

// The least-squares cubic p fitted from the first fitted point on is a linear
// function of the fitted values: its four coefficients enter as global modes
// (dw_i = dy_i - sum_p Q_i^p dc_p where the cubic is subtracted). The running
// 5-point Savitzky-Golay smoothing that follows is recursive (each point uses
// its smoothed left neighbours); it is applied in the same order to the
// sensitivities, whose weights fall by a factor of about 3.4 per point. The
// last point, which zd drops, is dropped. `args` must be what zd corrected.
LinearErrors zd_errors(const ZdArgs& args, const LinearErrors& y);
