// The pointer in a plot window: the read-out of the data coordinates under
// it, the zoom drag of the left button and the context menu of the right one.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "curves/curveview.h"
#include "plot/render.h"

// Read-out of the pixel (x, y) of a plot with frame `f` and axis limits
// axmin..axmax: "(x= %lf, y= %lf)" with the data coordinates, interpolated
// linearly whatever the axis scale, or `outside` when (x, y) is not in the
// frame.
std::string pointer_text(const frame_geometry& f, const double axmin[2], const double axmax[2],
                         double x, double y, const char* outside);

// The axis change of a zoom drag from the pixel (press_x, press_y) to the
// release point (x, y) that lasted `etime` milliseconds: dragging right zooms
// x in to the dragged columns, left widens x by the dragged length on both
// sides; dragging up zooms y in, down widens it. Returns false, changing
// nothing, for a release outside the frame, one in the press row or column,
// or a click (500 ms or less) or one held for 50 s or more.
bool zoom_axes(const frame_geometry& f, int press_x, int press_y, double x, double y,
               guint32 etime, double axmin[2], double axmax[2]);

// The zoom rectangle from the press point to (x, y), colored and labelled
// by the direction of the drag.
void draw_zoom_box(cairo_t* cr, int press_x, int press_y, double x, double y);

// Handlers of the plot's event box; user data = the identity triple.
gboolean on_motion_notify_event(GtkWidget* widget, GdkEventMotion* event, gpointer triple);
gboolean on_button_event(GtkWidget* widget, GdkEventButton* event, gpointer triple);
gboolean view_cpopup(GtkWidget* widget, gpointer triple);

// Forgets a zoom drag under way in the window of view `v` (before it goes).
void end_zoom_drag(curve_view& v);
