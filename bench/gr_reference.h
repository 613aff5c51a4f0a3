// The reduced pair distribution function summed directly with the C library's
// sine, term by term: the plain reference that the program's fast transform is
// measured and checked against.
#pragma once

#include <cmath>
#include <vector>

#include "analysis/tables.h"

// G(r_j), r_j = j * dr for j < count, from Q[S(Q)-1] f on the abscissae q (the
// last point unused, the step taken from the first two points).
inline std::vector<double> gr_reference(const std::vector<double>& q, const std::vector<double>& f,
                                        double damping, double dr, int count) {
    const double dq = q[1] - q[0];
    std::vector<double> g(count, 0.0);
    for (int j = 1; j < count; ++j) {
        const double r = j * dr;
        double sum = 0.0;
        for (size_t i = 0; i + 1 < q.size(); ++i)
            sum += std::exp(-damping * q[i] * q[i]) * f[i] * std::sin(r * q[i]);
        g[j] = 2.0 / kPiF * dq * sum;
    }
    return g;
}
