// The arguments each calculation takes from a project's settings. The one
// mapping from the project record to the calculations: the tool boxes and
// quol-batch (whose options become a project first) both go through it. The
// input arrays, the trace and the interpolation grids are the caller's.
#pragma once

#include "analysis/bending.h"
#include "analysis/correction.h"
#include "analysis/normalisation.h"
#include "analysis/pdf.h"

#include "model/project.h"

namespace model {

// The data correction; `mode` follows the background and cell switches.
DrArgs dr_args(const project& p);
// S(q), with every species' row of values.
NmArgs nm_args(const project& p);
// The bending correction.
ZdArgs zd_args(const project& p);
// G(r) and g(r).
CdArgs cd_args(const project& p);

}  // namespace model
