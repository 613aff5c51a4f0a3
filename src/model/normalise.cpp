/*
 * Finds the normalisation constant that a project's method needs before a run, and the constant's
 * derivatives for error propagation. find_constant computes the Krogh-Moe constant or the low-r
 * density fit, saves the fit's curves through the callbacks, and switches the arguments to the
 * trial method with that constant. constant_derivatives works from the fit curves that
 * stored_fit_of reads back from S(q)'s curves. high_angle_constant runs nm silently and keeps only
 * the constant it reports.
 */
#include "model/normalise.h"

#include "analysis/sum_rule.h"
#include "model/calcargs.h"
#include "model/calculations.h"
#include "model/methods.h"

namespace model {

namespace {

// With the trial method and k_user set, later runs use this constant instead of finding one.
void use_constant(NmArgs& a, double k) {
    a.method = kMethodTrial;
    a.k_user = k;
}

// Keeps the constant a run reports and nothing else.
class ConstantOnly final : public CoreCallbacks {
public:
    std::optional<double> constant;
    // Curves are accepted and dropped, and errors and density are ignored. Only the constant from
    // displaync is kept, the last one if it is reported more than once.
    bool save_curve(int, const double*, const double*, int, int) override { return true; }
    void show_error_(const std::string&, const std::string&, const std::string&) override {}
    void displaync(double k) override { constant = k; }
    void displaydens(double) override {}
};

// The fit's G(r) and its line as S(q)'s fit curves; without a fit, both
// without points.
bool store_fit_curves(const DensityFit* fit, CoreCallbacks& cb) {
    // With no fit, both fit curves are still saved, each with 0 points.
    const int n = fit ? static_cast<int>(fit->r.size()) : 0;
    const double* r = fit ? fit->r.data() : nullptr;
    return cb.save_curve(n, r, fit ? fit->g.data() : nullptr, 1, kFitCurve) &&
           cb.save_curve(n, r, fit ? fit->line.data() : nullptr, 1, kFitLine);
}

}  // namespace

bool find_constant(const project& p, NmArgs& a, CoreCallbacks& cb, density_fit_result& found) {
    // Reset first, so a failure or a method without a fit leaves the result empty.
    found = {};
    const int method = normalisation_method(p);
    if (method == kMethodKroghMoe) {
        const std::optional<double> k =
            krogh_moe_constant(a, p.exp_prop[kExpDensity], p.transform_qmax, cb);
        if (!k) return false;
        found.k = *k;
        use_constant(a, *k);
    }
    // Every method other than the fit, Krogh-Moe included, saves the two fit curves without points
    // and returns here.
    if (method != kMethodLowRFit) return store_fit_curves(nullptr, cb);
    DensityFitArgs args = fit_args(p);
    args.normalisation = a;
    const std::optional<DensityFit> fit = fit_density(args, cb);
    if (!fit || !store_fit_curves(&*fit, cb)) return false;
    found = {fit->k, fit->k_error, fit->rho, fit->rho_error, fit->rms_residual, args.r0, fit->r_min};
    use_constant(a, fit->k);
    return true;
}

DensityFitDerivatives constant_derivatives(const project& p, const NmArgs& a, double k,
                                           const stored_fit& fit) {
    const int method = normalisation_method(p);
    if (method == kMethodKroghMoe) return {krogh_moe_derivatives(a, k, p.transform_qmax), {}};
    // Derivatives are left empty for a method without a computed constant, or a stored fit of
    // fewer than 3 points.
    if (method != kMethodLowRFit || fit.r.size() < 3) return {};
    DensityFitArgs args = fit_args(p);
    args.normalisation = a;
    DensityFit about;
    about.k = k;
    about.r = fit.r;
    about.g = fit.g;
    about.line = fit.line;
    return fit_derivatives(args, about);
}

stored_fit stored_fit_of(const project& p) {
    static const std::vector<double> none;
    // Until S(q) has curves up to the fit line, all three vectors are the empty none.
    if (static_cast<int>(p.curves[1].size()) <= kFitLine) return {none, none, none};
    const curve& g = p.curves[1][kFitCurve];
    return {g.data[0], g.data[1], p.curves[1][kFitLine].data[1]};
}

std::optional<double> high_angle_constant(const project& p, NmArgs a) {
    a.method = kMethodHighAngle;
    a.q_limit = p.exp_prop[kExpQLimit];
    // A Q limit that is 0, negative or NaN gives no constant.
    if (!(a.q_limit > 0.0)) return std::nullopt;
    ConstantOnly quiet;
    // There is also no constant when nm fails, reports none, or reports one that is not above 0.
    if (!nm(a, quiet) || !quiet.constant || !(*quiet.constant > 0.0)) return std::nullopt;
    return quiet.constant;
}

}  // namespace model
