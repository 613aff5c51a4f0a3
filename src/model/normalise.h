// S(q)'s constant by the methods that find it before the normalisation: the
// sum rule of Krogh-Moe and Norman (sum_rule.h) and the low-r fit of density
// and constant (density_fit.h). The normalisation itself then takes the
// constant as given, so that S(q) is the one of that constant.
#pragma once

#include <optional>
#include <vector>

#include "analysis/callbacks.h"
#include "analysis/density_fit.h"
#include "analysis/normalisation.h"
#include "model/project.h"

namespace model {

// `a` is nm_args(p) with the corrected intensity. For the sum rule and the
// low-r fit, finds the constant (into `found`) and makes `a` use it as given;
// for the other two methods leaves `a` and resets `found`. Stores S(q)'s fit
// curves (kFitCurve, kFitLine) through `cb`: those of the low-r fit, else
// none. False after the core's three-line error that says why (or when a
// curve cannot be stored), the curves left as they were.
bool find_constant(const project& p, NmArgs& a, CoreCallbacks& cb, density_fit_result& found);

// The low-r fit's G(r) and its line -4 pi rho r over the fit range, as S(q)
// stores them (kFitCurve, kFitLine): r, g and line.
struct stored_fit {
    const std::vector<double>& r;
    const std::vector<double>& g;
    const std::vector<double>& line;
};

// The derivatives with respect to each intensity of `a` (as find_constant
// took it) of the constant k that the sum rule or the low-r fit found there,
// and of the fitted density: what the counting errors of S(q) and of a g(r)
// with the fitted density need (model/errorchain.h). The fit's are taken
// about its stored curves, without running it again. Empty for the high
// angle and trial methods.
DensityFitDerivatives constant_derivatives(const project& p, const NmArgs& a, double k,
                                           const stored_fit& fit);
// The fit's curves as the project keeps them (empty without them).
stored_fit stored_fit_of(const project& p);

// The high angle constant of `a` (nm_args with the corrected intensity) with
// the integration limit of the settings, computed without storing anything:
// the value the sum rule's constant is compared with. Empty when the limit is
// not set or the normalisation fails there.
std::optional<double> high_angle_constant(const project& p, NmArgs a);

}  // namespace model
