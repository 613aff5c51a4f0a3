// Bending correction: a least-squares cubic fitted above the bending point is
// subtracted from Q[S(Q)-1], then the result is smoothed (curve (2, 1)).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "analysis/callbacks.h"

struct ZdArgs {
    double q_bend = 0.0;  // bending point, 1/Angstrom
    std::vector<double> x, y;
};

// Returns 1 after storing the n - 1 corrected points. Returns 0 after a
// three-line error, storing nothing, for fewer than 2 points or a first
// abscissa step that is not positive or exceeds the bending point. A fit range
// of fewer than 4 points (bending point near or beyond the end) subtracts
// nothing: the result is then the smoothed input. A result that is not finite
// or arrays beyond cb.memory_limit() are refused the same way.
int zd(const ZdArgs& args, CoreCallbacks& cb);

// The first fitted point (0-based) of a bending correction that zd would
// apply: the cubic is fitted from there to the last point but one and
// subtracted from there on. None when zd subtracts nothing or refuses the
// input.
std::optional<std::size_t> bending_fit_start(const ZdArgs& args);
