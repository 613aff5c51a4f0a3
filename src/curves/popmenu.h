// The context menu of a plot window and its data-set submenus.
#pragma once

#include <gtk/gtk.h>

#include "curves/curveview.h"

// Kinds of data-set submenu.
enum setmenu_kind { kRemoveSet = 0, kAddSet = 1, kEditSet = 2 };

// Handler data of an item of a data-set submenu: entry `entry` of the
// extra-set table of the plotted curve.
struct set_ref {
    model::curve_index plotted;
    int entry = 0;
};

// The context menu of the window of the curve with identity `id`, built
// afresh with its extra-set table brought up to date.
GtkWidget* build_cpopmenu(model::curve_id* id);
// Builds the context menu and pops it up for `event` (nullptr: the menu key).
void cpopmenu(GtkWidget* widget, GdkEventButton* event, model::curve_id* id);
// The submenu of the sets that can be added to (kAddSet) or removed from
// (kRemoveSet) the plot of a curve, or whose data can be edited
// (kEditSet: the plotted curve and its shown sets): per project, per
// calculation, one item per curve with points. nullptr when no set qualifies.
GtkWidget* create_setmenu(const model::curve_index& plotted, int kind);

// Shows a hidden extra set or hides a shown one, and redraws the plot.
void action_set_to_plot(GtkWidget* item, gpointer set);
// "_Autoscale": both axes get the range of the data at the next drawing.
void autoscale(GtkWidget* item, gpointer triple);
