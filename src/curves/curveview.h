// The widgets of a curve, kept beside the model's record and found by the
// curve's identity {project id, calculation id, curve id}: its check button
// in the curve tool box, its window with the plot and the pointer read-out,
// and the pointer state (a curve's data table keeps a view record of its own,
// editor/datatable.h). The views follow the workspace's events: a result
// stored into a curve destroys its window and re-arms its button, points
// edited by the user are drawn again, a closed project drops its views, a
// project about to be saved has the plot sizes of its open windows written
// into `wsize`.
#pragma once

#include <gtk/gtk.h>

#include "model/curveid.h"
#include "plot/curve.h"

// Pointer state of a curve window.
struct mouse_state {
    int press_x = 0;
    int press_y = 0;
    guint32 press_time = 0;
    int pressed = 0;
    const model::curve_id* id = nullptr;
};

struct curve_view {
    model::curve_id id;  // handler data of its widgets
    GtkWidget* button = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* plot = nullptr;
    GtkWidget* pos_label = nullptr;
    mouse_state mouse;
};

// The view of curve (r, c) of project p (index), made when first asked for.
// Views never move: pointers to them and to their identity stay valid until
// their project closes.
curve_view& view_of(int p, int r, int c);
// The view of the curve with this identity, or nullptr when it has none.
curve_view* find_view(const model::curve_id* id);
// Forgets every curve view (their widgets are gone).
void forget_curve_views();
