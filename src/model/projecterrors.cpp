/*
 * Rebuilds a project's error chain: it finds the calculations that lead into g(r), seeds an
 * ErrorChain with the first one's input points and sigma, and feeds it each stage in order with
 * that stage's settings and curves. restore_errors reruns this for a project just read, and
 * store_sigma copies the resulting deviations into the result curves whose lengths match.
 */
#include "model/projecterrors.h"

#include "model/calcargs.h"
#include "model/methods.h"
#include "model/normalise.h"
#include "model/readiness.h"

namespace model {

namespace {

// The calculations of the chain that ends with g(r), in order: going back
// from g(r) while a calculation's input is the result of an earlier one.
std::vector<int> chain_stages(const project& p) {
    // Starts at g(r) and prepends the calculation that feeds the current front, as usecalc of the
    // front (index front - 1) names it; the walk stops at calculation 0 or at a front whose input
    // is a file.
    std::vector<int> stages = {3};
    while (stages.front() > 0) {
        const int k = stages.front() - 1;
        const std::optional<input_source> from = source_of(k, p.usecalc[k]);
        if (!from) break;
        stages.insert(stages.begin(), from->calculation);
    }
    return stages;
}

bool has_points(const project& p, int c, int i) {
    return static_cast<int>(p.curves[c].size()) > i && p.curves[c][i].ndata > 0;
}

// The constant S(Q) was computed with, and the arguments as nm took them.
double constant_used(const project& p, NmArgs& a) {
    const int method = normalisation_method(p);
    // The high angle method's constant was stored when it ran, so `a` is left as nm_args gave it.
    if (method == kMethodHighAngle) return p.exp_prop[kExpConstant];
    if (method != kMethodTrial) {
        // The sum rule and the low-r fit hand their constant to nm as given.
        a.method = kMethodTrial;
        a.k_user = p.fit.k;
    }
    return a.k_user;
}

void step(const project& p, int stage, ErrorChain& errors) {
    switch (stage) {
    case 0: {
        // Stage 0 reads the sigma of curves 1 and 2 and the first column of curve 3, which
        // propagate_errors has checked to have points.
        const DrArgs a = dr_args_with_data(p);
        errors.corrected(a, p.curves[0][1].sigma, p.curves[0][2].sigma, p.curves[0][3].data[0]);
        break;
    }
    case 1: {
        NmArgs a = nm_args(p);
        // The stage's own input curve replaces the data nm_args would use.
        a.q = p.curves[1][0].data[0];
        a.intensity = p.curves[1][0].data[1];
        const double k = constant_used(p, a);
        errors.normalised(a, k, constant_derivatives(p, a, k, stored_fit_of(p)));
        break;
    }
    case 2: {
        ZdArgs a = zd_args(p);
        a.x = p.curves[2][0].data[0];
        a.y = p.curves[2][0].data[1];
        errors.bent(a);
        break;
    }
    default: {
        CdArgs a = cd_args(p);
        a.q = p.curves[3][0].data[0];
        a.f = p.curves[3][0].data[1];
        const curve& g = p.curves[3][1];
        errors.transformed(a, g.data[0], g.data[1], gr_density(p),
                           density_source(p) == kDensityLowRFit);
    }
    }
}

}  // namespace

std::shared_ptr<const ErrorChain> propagate_errors(const project& p) {
    if (!p.run || !has_points(p, 3, 0) || !has_points(p, 3, 1)) return nullptr;
    const std::vector<int> stages = chain_stages(p);
    // Every stage's input must still have points, and stage 0 also its curve 3; otherwise no chain
    // is made.
    for (int stage : stages)
        if (!has_points(p, stage, 0) || (stage == 0 && !has_points(p, 0, 3))) return nullptr;
    const curve& input = p.curves[stages.front()][0];
    // The chain is seeded with the y values and sigma of the first stage's input curve, then each
    // stage adds its step in chain order.
    auto errors = std::make_shared<ErrorChain>(p.sigma, input.data[1], input.sigma);
    for (int stage : stages) step(p, stage, *errors);
    return errors;
}

void restore_errors(project& p) {
    // Only a G(r) whose sigma has one value per point, as a file saved with errors carries,
    // triggers the rebuild.
    if (!has_points(p, 3, 1) || p.curves[3][1].sigma.size() != static_cast<std::size_t>(p.curves[3][1].ndata))
        return;
    // A stage not up to date (calcok other than 1) would give deviations that no longer match its
    // curves, so nothing is restored.
    for (int stage : chain_stages(p))
        if (p.calcok[stage] != 1) return;
    p.errors = propagate_errors(p);
    if (p.errors) store_sigma(p, *p.errors);
}

void store_sigma(project& p, const ErrorChain& errors) {
    // The results only: an input keeps the column its file gave.
    for (int c : {1, 3})
        for (std::size_t i = 1; i < p.curves[c].size(); ++i) p.curves[c][i].sigma.clear();
    // After the results past index 0 of calculations 1 and 3 lose their sigma, a vector is stored
    // only where the curve has points and exactly one value per point, so a chain that skipped
    // S(q) leaves S(Q) without sigma.
    const auto put = [&p](int c, int i, const std::vector<double>& sigma) {
        if (has_points(p, c, i) && sigma.size() == static_cast<std::size_t>(p.curves[c][i].ndata))
            p.curves[c][i].sigma = sigma;
    };
    put(1, 2, errors.s_sigma());
    put(3, 1, errors.big_g_sigma());
    // g(r) is curve 3 when the density comes from the slope of G(r), else curve 2.
    put(3, p.params[kParamDensityChoice] == 1 ? 3 : 2, errors.g_sigma());
    put(3, kRunningCoordination, errors.running_coordination_sigma());
}

}  // namespace model
