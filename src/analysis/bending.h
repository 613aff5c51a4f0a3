// Bending correction: a least-squares cubic fitted above the bending point is
// subtracted from Q[S(Q)-1], then the result is smoothed (curve (2, 1)).
#pragma once

#include <vector>

struct ZdArgs {
    double q_bend = 0.0;  // bending point, 1/Angstrom
    std::vector<double> x, y;
};

// Returns 1 after storing the result, or 0 after a three-line error (input the
// calculation cannot use), storing nothing.
int zd(const ZdArgs& args);
