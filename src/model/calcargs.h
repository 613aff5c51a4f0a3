// The arguments each calculation takes from a project's settings. The one
// mapping from the project record to the calculations: the tool boxes and
// quol-batch (whose options become a project first) both go through it. The
// input arrays, the trace and the interpolation grids are the caller's.
#pragma once

#include "analysis/bending.h"
#include "analysis/correction.h"
#include "analysis/density_fit.h"
#include "analysis/normalisation.h"
#include "analysis/pdf.h"

#include "model/project.h"

namespace model {

// The data correction; `mode` follows the background and cell switches.
DrArgs dr_args(const project& p);
// dr_args with the points of the correction's input slots (raw data, and the
// background and cell when the mode takes them).
DrArgs dr_args_with_data(const project& p);
// S(q), with every species' row of values.
NmArgs nm_args(const project& p);
// The bending correction.
ZdArgs zd_args(const project& p);
// G(r) and g(r): with the density from the low-r fit, the density given is
// the one the fit found (p.fit.rho).
CdArgs cd_args(const project& p);
// The low-r fit: S(q)'s arguments, g(r)'s window and Q limit, the fit range.
DensityFitArgs fit_args(const project& p);

}  // namespace model
