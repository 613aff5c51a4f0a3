// The coordination shells a project keeps for its g(r) calculation, and
// their values on its G(r): the area of the shell in the radial distribution
// function, or for a pair of species the coordination number, area / w_ij
// with the X-ray weight at Q = 0 (analysis/coordination.h,
// analysis/xray_weights.h).
#pragma once

#include <optional>
#include <vector>

namespace model {

struct project;

struct coordination_shell {
    bool automatic = false;  // limits from G(r): around its first peak
    double r1 = 0.0, r2 = 0.0;
    int i = -1, j = -1;  // the pair (species indices); -1: the total area
};

struct shell_value {
    double r1 = 0.0, r2 = 0.0;  // the limits used
    double n = 0.0;
    double weight = 1.0;  // w_ij of the pair, 1 for the area
};

// The value of `shell` on the project's G(r) with the density its g(r) used
// (the sample's, or the one from the slope of G(r)); none without G(r), a
// positive density, limits (automatic: a first peak with minima on both
// sides) or, for a pair, the two species.
std::optional<shell_value> evaluate_shell(const project& p, const coordination_shell& shell);

}  // namespace model
