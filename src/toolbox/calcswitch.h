// The four calculations' actions, check buttons and expanders, kept in step
// with the active project's flags.
#pragma once

#include <gtk/gtk.h>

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
// Action of calculation c: shows its tool box, filled from the active project.
void on_dialog_activate(GtkAction* action, gpointer c);
// Creates the curve slots and curve tables of the active project.
void initcwidgets();
// New, empty curve tables of the active project, one per calculation, sized
// by its `numc`.
void new_curve_tables();
// Default curve names of calculation c (mode as addcurwidgets' reinit); marks
// them set.
void initcnames(int c, int mode);
// Refills tool box c from the active project (mode 0 no data, 1 data present).
void initcalcs(int c, int mode);
// Refills the four tool boxes from the active project as it stands: after
// Apply, a calculation, a change of project.
void refresh_toolboxes();
