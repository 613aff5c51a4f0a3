// G(r) by the Fourier sine transform of Q[S(Q)-1], g(r), and the number density
// from the initial slope of G(r).
#pragma once

#include <vector>

#include "analysis/callbacks.h"
#include "analysis/gr_transform.h"

struct CdArgs {
    int density_choice = 0;  // 1 density from the slope of G(r), 0 rho_exp
    double rho_exp = 0.0;    // sample number density, atoms/Angstrom^3
    double rmax = 0.0;       // largest distance, Angstrom
    double damping = 0.0;    // damping factor B, Angstrom^2
    double dr = 0.0;         // distance step, Angstrom
    std::vector<double> f, q;  // Q[S(Q)-1] and Q (equidistant)
    // The modification function (exponential: the damping above), the upper
    // Q limit of the transform (0: all the data) and the region below the
    // first point (gr_transform.h).
    Modification modification = Modification::exponential;
    double q_max = 0.0;
    bool fill_low_q = false;
};

// N = trunc(rmax / dr) distances r_j = j dr from 0. Stores G(r) as (3, 1) and
// g(r) as (3, 2) (density choice 0, rho_exp) or (3, 3) (choice 1, the density
// from the slope of G(r) over 0 <= r <= 1 Angstrom), then shows the slope
// density (choice 1) or nothing (choice 0) with displaydens, and returns 1.
// The transform takes the points up to q_max but the last (all but the last
// without a limit). With a density of 0, G(r) is stored, g(r) is not, and a three-line error
// says so; the result is still 1. Returns 0 after a three-line error, storing
// nothing, for fewer than 2 input points (up to q_max), rmax or dr not above 0, fewer than 2
// distances for the density fit, a result that is not finite (the error names
// the first such value), arrays beyond cb.memory_limit(), or storage that
// cannot be obtained.
int cd(const CdArgs& args, CoreCallbacks& cb);

// The transform settings of the arguments.
TransformSettings transform_settings(const CdArgs& args);
// The points the transform uses: those up to q_max but the last (at least two
// points up to q_max assumed).
std::size_t cd_points_used(const CdArgs& args);
