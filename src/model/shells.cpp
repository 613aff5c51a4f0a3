/*
 * Checks and evaluates a project's coordination shells against its g(r) results, which come from
 * the third group of curves: entry 1 is G(r) on its distances, entry 0 gives the Q values, and
 * entry kRunningCoordination receives N(r). Each evaluation first takes the density through
 * gr_density and returns nothing while that density is not positive.
 */
#include "model/shells.h"

#include "analysis/coordination.h"
#include "model/calcargs.h"
#include "model/errorchain.h"
#include "model/project.h"

namespace model {

bool valid_shell(const coordination_shell& s, int nspec) {
    const bool limits = s.automatic || (s.r1 >= 0.0 && s.r2 > s.r1);
    // Both indices must be -1, or both must be valid species, so i = -1 with j = 2 is rejected.
    const bool pair = (s.i == -1 && s.j == -1) || (s.i >= 0 && s.j >= 0 && s.i < nspec && s.j < nspec);
    return limits && pair;
}

double gr_density(const project& p) {
    const double rho = p.params[kParamDensityChoice] == 1 ? p.exp_prop[kExpSlopeDensity]
                                                          : cd_args(p).rho_exp;
    // A negative or NaN density becomes 0, which the functions here treat as no density.
    return rho > 0.0 ? rho : 0.0;
}

std::vector<double> running_coordination_of(const project& p) {
    if (!p.run || p.curves[3].size() <= kRunningCoordination) return {};
    const curve& g = p.curves[3][1];
    const double rho = gr_density(p);
    if (g.ndata < 2 || !(rho > 0.0)) return {};
    return running_coordination(g.data[0], g.data[1], rho);
}

void derive_running_coordination(project& p) {
    std::vector<double> n = running_coordination_of(p);
    if (n.empty()) return;
    curve& c = p.curves[3][kRunningCoordination];
    // Its sigma, from the extension block, when it has one per point.
    if (c.sigma.size() != n.size()) c.sigma.clear();
    c.data[0] = p.curves[3][1].data[0];
    // The count is taken before n is moved into the curve, because n may be empty after the move.
    c.ndata = static_cast<int>(n.size());
    c.data[1] = std::move(n);
}

std::optional<double> pair_weight(const project& p, const coordination_shell& shell) {
    if (shell.i < 0 || shell.j < 0 || shell.i >= p.nspec || shell.j >= p.nspec) return std::nullopt;
    const std::vector<double> none;
    const std::vector<double>& q = p.run ? p.curves[3][0].data[0] : none;
    return xray_pair_weight(nm_args(p).species, static_cast<std::size_t>(shell.i),
                            static_cast<std::size_t>(shell.j), p.shell_form_factors, q);
}

std::optional<shell_value> evaluate_shell(const project& p, const coordination_shell& shell) {
    if (!p.run || p.curves[3].size() < 2) return std::nullopt;
    const curve& g = p.curves[3][1];
    const double rho = gr_density(p);
    if (g.ndata < 3 || !(rho > 0.0)) return std::nullopt;
    // Propagated errors are used only when their sigma has one value per distance of G(r).
    const ErrorChain* errors = p.errors && p.errors->big_g_sigma().size() == g.data[0].size()
                                   ? p.errors.get() : nullptr;
    return shell_on(shell, g.data[0], g.data[1], rho, nm_args(p).species, p.shell_form_factors,
                    p.curves[3][0].data[0], errors);
}

}  // namespace model
