// S(q)'s constant by the methods that find it before the normalisation: the
// sum rule of Krogh-Moe and Norman (sum_rule.h) and the low-r fit of density
// and constant (density_fit.h). The normalisation itself then takes the
// constant as given, so that S(q) is the one of that constant.
#pragma once

#include <optional>

#include "analysis/callbacks.h"
#include "analysis/density_fit.h"
#include "analysis/normalisation.h"
#include "model/project.h"

namespace model {

// `a` is nm_args(p) with the corrected intensity. For the sum rule and the
// low-r fit, finds the constant (into `found`, the fit's curves into `fit`)
// and makes `a` use it as given; for the other two methods leaves `a`, resets
// `found` and `fit`. False after the core's three-line error that says why.
bool find_constant(const project& p, NmArgs& a, CoreCallbacks& cb, density_fit_result& found,
                   std::optional<DensityFit>& fit);

}  // namespace model
