// The window of one curve: built the first time the curve's check button is
// ticked, hidden when closed, destroyed when a new result is stored into the
// curve. It holds a menu row (menus and the pointer read-out) above the plot.
#pragma once

#include <gtk/gtk.h>

#include "curves/curveview.h"

// Height in pixels of the window's menu row: the window is this much taller
// than its plot.
constexpr int kMenuRowHeight = 27;

// The curve of a view by index. A curve of a closed project reads as one of
// project 0: its views are gone by then, so no handler asks for it.
model::curve_index view_index(const model::curve_id& id);
// The curve with this identity, or nullptr when there is no such curve.
curve* curve_of(const model::curve_id* id);

// The curve's check button was toggled; user data = its identity triple.
void on_viewcurve_toggled(GtkToggleButton* button, gpointer triple);
// A new top-level window titled "<project> - <curve>" for curve (p, r, c)
// (index triple), with the program icon and an accelerator group of its own.
GtkWidget* create_cwin(int p, int r, int c);
// Builds the window of the curve with this identity triple.
GtkWidget* create_curve(model::curve_id* id);
// The one redraw request of a plot window; nothing happens for a curve
// without a window.
void update_curve(const model::curve_index& at);
// "_Close" of the window's menus: unticks the curve's button, which hides
// the window.
void hide_curve(GtkWidget* item, gpointer triple);
// Destroys the window of a curve's view, if it has one, and forgets it.
void destroy_curve_window(curve_view& v);

// Brings the extra-set table of the curve with this identity triple up to
// date; returns its project index.
int make_active(const model::curve_id* id);

// Plot size of the window of view `v` (the window's size less the menu row),
// stored into the curve's `wsize`.
void read_plot_size(curve& c, const curve_view& v);
