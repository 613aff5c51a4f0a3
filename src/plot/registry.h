// The registry of a project's curves: results stored into curve records, the
// check buttons of the curve tool box, and the numbered table of the curves
// that may share one plot (the extra-set table).
#pragma once

#include <string>
#include <vector>

#include "plot/curve.h"
#include "plot/render.h"

// The active curve: calculation and curve id of the curve being drawn or
// edited (its project is `activep`).
extern int activer;
extern int activec;
// Entries of each project in the extra-set tables, recomputed at every update.
extern std::vector<int> psize;
// Data formats of the projects of a workspace file being opened, read by
// numc when asked to (pending 1).
extern std::vector<int> pparamstmp;

// True when project p has curve (rid, cid).
bool curve_exists(int p, int rid, int cid);

// Every default of the curve record for curve (rid, cid) of project p, the x
// range of its calculation as the default range; leaves it without points.
void initcurve(int p, int rid, int cid);

// Stores a copy of the n points as curve (rid, cid) of the active project:
// any window of the curve is destroyed, the calculation's x range becomes the
// range of these points, and the curve's check button is unticked and made
// sensitive (insensitive for n = 0, which leaves the curve without points).
// When the copy cannot be allocated, the three-line "Impossible to allocate
// memory" error is shown, the curve is left without points and the result is
// false.
bool save_curve(int ndata, const double* x, const double* y, int rid, int cid);

// Unticks and disables the check buttons of calculation rid of project p and
// hides its visible windows; the points stay.
void hide_curves(int p, int rid);
// Releases the points of every curve of calculation rid of project p.
void erase_curves(int p, int rid);
// Destroys the windows and curve tables of project p (before it is closed).
void destroy_curve_widgets(int p);

// Index of the last project with this id; 0 when none has it.
int proj_by_id(int id);

// Default title of an axis (0 x, 1 y) of curve cid of (activep, activer).
std::string default_title(int axis, int cid);

// Builds the curve table of calculation rid of the active project: one check
// button per curve. reinit 0 restores the defaults of every curve, 1 only of
// the curves without points.
void addcurwidgets(int rid, int reinit);

// What a drawing of a curve of project p needs from the registry.
plot_sources sources_of(int p);

// The extra-set table. Entry numbers run over the projects in order, within a
// project over its calculations, within a calculation over its curves that
// can share the active curve's plot.
int numc(int p, int r, int pending);
int numi(int r);
int findrun(int p, int k);
int findcurve(int p, int r, int k);
// Brings the extra-set table of curve (p0, r0, c0), the active curve, up to date.
void allocextra(int pending, int p0, int r0, int c0);
