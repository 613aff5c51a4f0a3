// The desktop's side of a project's curves: results stored into the model's
// curve records (with the message of a failed copy), the check buttons of the
// curve tool box, and hiding or dropping a calculation's curves.
#pragma once

#include <string>

#include "plot/curve.h"

// Every default of the curve record for curve (rid, cid) of project p, the x
// range of its calculation as the default range; leaves it without points.
void initcurve(int p, int rid, int cid);

// Stores a copy of the n points as curve (rid, cid) of the active project
// (model::save_curve): the views destroy any window of the curve and untick
// its check button, made sensitive (insensitive for n = 0, which leaves the
// curve without points). When the copy cannot be allocated, the three-line
// "Impossible to allocate memory" error is shown, the curve is left without
// points and the result is false.
bool save_curve(int ndata, const double* x, const double* y, int rid, int cid);

// Unticks and disables the check buttons of calculation rid of project p and
// hides its visible windows; the points stay.
void hide_curves(int p, int rid);
// Releases the points of every curve of calculation rid of project p.
void erase_curves(int p, int rid);
// Destroys the windows and curve tables of project p (before it is closed).
void destroy_curve_widgets(int p);

// Builds the curve table of calculation rid of the active project: one check
// button per curve. reinit 0 restores the defaults of every curve, 1 only of
// the curves without points.
void addcurwidgets(int rid, int reinit);
// Builds the check buttons of calculation rid of the active project from its
// curve records as they are (a curve with points can be shown).
void add_curve_buttons(int rid);
