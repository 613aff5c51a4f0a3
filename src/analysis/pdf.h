// G(r) by the Fourier sine transform of Q[S(Q)-1], g(r), and the number density
// from the initial slope of G(r).
#pragma once

#include <vector>

struct CdArgs {
    int density_choice = 0;  // 1 density from the slope of G(r), 0 rho_exp
    double rho_exp = 0.0;    // sample number density, atoms/Angstrom^3
    double rmax = 0.0;       // largest distance, Angstrom
    double damping = 0.0;    // damping factor B, Angstrom^2
    double dr = 0.0;         // distance step, Angstrom
    std::vector<double> f, q;  // Q[S(Q)-1] and Q (equidistant)
};

// Returns 1 after storing G(r) (3, 1) and g(r) (3, 2 or 3, 3), or 0 after a
// three-line error, storing nothing.
int cd(const CdArgs& args);
