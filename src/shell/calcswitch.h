// The four calculations' actions, check buttons and expanders, kept in step
// with the active project's flags.
#pragma once

#include <gtk/gtk.h>

// Number of curves of each calculation.
extern const int kCurveCounts[4];

// act[c] sensitive = dialok[c].
void turnactions();
// check[c] active and sensitive, expand[c] sensitive = visok[c].
void turnchecks();
// Hides every visible tool box.
void turndialog();
// Switches the results of calculation c on or off.
void turncheck(int c, int on);
// Clears the completion flag of the calculations that read experiment
// property `id` (5 to 16).
void set_calc_false(int id);
// Action of calculation c: shows its tool box.
void on_dialog_activate(GtkAction* action, gpointer c);
// Creates the curve slots of the active project.
void initcwidgets();
