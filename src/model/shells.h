// The coordination shells a project keeps for its g(r) calculation, and
// their values on its G(r): the area of the shell in the radial distribution
// function, or for a pair of species the coordination number, area / w_ij
// with its X-ray weight (analysis/coordination.h, analysis/xray_weights.h).
#pragma once

#include <optional>
#include <vector>

#include "analysis/raw_sigma.h"
#include "analysis/xray_weights.h"

namespace model {

struct project;

struct coordination_shell {
    bool automatic = false;  // limits from G(r): around its first peak
    double r1 = 0.0, r2 = 0.0;
    int i = -1, j = -1;  // the pair (species indices); -1: the total area
};

struct shell_value {
    double r1 = 0.0, r2 = 0.0;  // the limits used
    double n = 0.0;       // the area, or for a pair the coordination number
    double weight = 1.0;  // w_ij of the pair, 1 for the area
    // The standard deviation of n propagated from the raw points' sigma
    // (model/errorchain.h), when it was; `estimated` when that sigma is
    // (partly) the scatter estimate.
    double error = 0.0;
    bool has_error = false, estimated = false;
};

// Where the standard deviations of the raw points come from. Not given: the
// data file's third column when it has one, else the scatter estimate.
struct sigma_choice {
    bool given = false;
    SigmaSource source = SigmaSource::scatter_estimate;
    double seconds = 1.0;  // counting time per point (count_rate)
};

// Whether a shell read from a file is one the project can keep: automatic
// or with 0 <= r1 < r2, and the total area or a pair of its nspec species.
bool valid_shell(const coordination_shell& shell, int nspec);

// The density the project's g(r) was computed with (the sample's, the low-r
// fit's or the one from the slope of G(r)); 0 when there is none.
double gr_density(const project& p);

// The running coordination number N(r) on the distances of the project's
// G(r), with the density its g(r) used; empty without G(r) or that density.
std::vector<double> running_coordination_of(const project& p);
// Puts N(r) into g(r)'s curve for it (kRunningCoordination), or leaves that
// curve without points: for a project read from a file, whose N(r) is not
// kept there.
void derive_running_coordination(project& p);

// The X-ray weight w_ij of the shell's pair with the project's species and
// choice of form factors; none for the total area or a pair of species the
// project does not have.
std::optional<double> pair_weight(const project& p, const coordination_shell& shell);

// The value of `shell` on the project's G(r) with the density its g(r) used,
// the pair's weight with the project's choice of form factors (at Q = 0, or
// averaged over the Q values of g(r)'s input), and its error when the last
// g(r) run propagated them; none without G(r), a positive density, limits
// (automatic: a first peak with minima on both sides) or, for a pair, the
// two species.
std::optional<shell_value> evaluate_shell(const project& p, const coordination_shell& shell);

}  // namespace model
