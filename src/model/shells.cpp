#include "model/shells.h"

#include "analysis/coordination.h"
#include "analysis/xray_weights.h"
#include "model/calcargs.h"
#include "model/project.h"

namespace model {

namespace {

// The density g(r) was computed with; 0 when there is none.
double gr_density(const project& p) {
    const double rho = p.params[kParamDensityChoice] == 1 ? p.exp_prop[kExpSlopeDensity]
                                                          : p.exp_prop[kExpDensity];
    return rho > 0.0 ? rho : 0.0;
}

}  // namespace

std::optional<shell_value> evaluate_shell(const project& p, const coordination_shell& shell) {
    if (!p.run || p.curves[3].size() < 2) return std::nullopt;
    const curve& g = p.curves[3][1];
    const double rho = gr_density(p);
    if (g.ndata < 3 || !(rho > 0.0)) return std::nullopt;
    const std::vector<double>& r = g.data[0];
    const std::vector<double>& big_g = g.data[1];
    std::optional<ShellLimits> limits = ShellLimits{shell.r1, shell.r2};
    if (shell.automatic) limits = default_shell(r, big_g);
    if (!limits || !(limits->r2 > limits->r1)) return std::nullopt;
    shell_value v;
    v.r1 = limits->r1;
    v.r2 = limits->r2;
    if (shell.i >= 0 || shell.j >= 0) {
        if (shell.i < 0 || shell.j < 0 || shell.i >= p.nspec || shell.j >= p.nspec) return std::nullopt;
        v.weight = xray_pair_weight(nm_args(p).species, static_cast<std::size_t>(shell.i),
                                    static_cast<std::size_t>(shell.j), WeightFormFactors::zero_q);
    }
    v.n = shell_area(r, big_g, rho, *limits) / v.weight;
    return v;
}

}  // namespace model
