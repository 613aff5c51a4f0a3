// Numbering of the extra-set table of a curve (the asked curve): which curves
// of which projects may be drawn in its plot. Entries run over the projects
// in order, within a project over its calculations, within a calculation
// over its curves that share the asked curve's abscissa, in curve order.
#pragma once

#include "model/workspace.h"

namespace model {

// Curves of calculation r of project p in the table of the asked curve.
int numc(const workspace& w, const curve_index& asked, int p, int r);
// When the asked curve is over r, minus the first curve over r of
// calculation 1 (its fit curves) or 3 (after its input), else 0: added to a
// curve id to make it a position in the calculation.
int numi(const curve_index& asked, int r);
// Entries of project p (0 until its curve slots exist).
int psize(const workspace& w, const curve_index& asked, int p);
// Calculation and curve id of entry k (numbered over the whole table), which
// lies in project p's entries.
int findrun(const workspace& w, const curve_index& asked, int p, int k);
int findcurve(const workspace& w, const curve_index& asked, int p, int r, int k);

// Brings the asked curve's table up to date: it is rebuilt when `extras_init`
// is set or the project list changed since it was built (entries of projects
// still open keep their shown flags and styles). An empty table is never
// rebuilt for a changed project list.
void allocextra(workspace& w, const curve_index& asked);

// The entry for curve `at` in the asked curve's table, or -1.
int find_entry(const curve& table, const curve_index& at);

}  // namespace model
