// The context menu of a plot window and its data-set submenus.
#pragma once

#include <gtk/gtk.h>

#include "curves/curveview.h"

// Kinds of data-set submenu.
enum setmenu_kind { kRemoveSet = 0, kAddSet = 1, kEditSet = 2 };

// Handler data of an item of a data-set submenu: entry `entry` of the
// extra-set table of the plotted curve (p, r, c), an index triple.
struct set_ref {
    int p = 0;
    int r = 0;
    int c = 0;
    int entry = 0;
};

// The context menu of the window of the curve with identity `id`, built
// afresh with its extra-set table brought up to date.
GtkWidget* build_cpopmenu(curve_triple* id);
// Builds the context menu and pops it up for `event` (nullptr: the menu key).
void cpopmenu(GtkWidget* widget, GdkEventButton* event, curve_triple* id);
// The submenu of the sets that can be added to (kAddSet) or removed from
// (kRemoveSet) the plot of curve (p, r, c), or whose data can be edited
// (kEditSet: the plotted curve and its shown sets): per project, per
// calculation, one item per curve with points. nullptr when no set qualifies.
GtkWidget* create_setmenu(int p, int r, int c, int kind);

// Shows a hidden extra set or hides a shown one, and redraws the plot.
void action_set_to_plot(GtkWidget* item, gpointer set);
// "_Autoscale": both axes get the range of the data at the next drawing.
void autoscale(GtkWidget* item, gpointer triple);
