// The four calculation tool boxes: refilling their widgets from the active
// project, the handlers that store what the user chooses, the validation
// before a calculation, and the Calc buttons.
#pragma once

#include <gtk/gtk.h>

class CoreCallbacks;
// The interface's implementation of the core callbacks, which the tool boxes
// hand to the calculations they run.
CoreCallbacks& interface_callbacks();

// Connects the signals of the tool box widgets that the program connects
// itself.
void connect_toolboxes();

// Curve names of each calculation, then its curve table; reinit as for
// addcurwidgets (0 every curve back to its defaults, 1 only the empty ones).
void initra(int reinit);
void initsq(int reinit);
void initbq(int reinit);
void initgr(int reinit);

// Refill a tool box from the active project (state 0 no data, 1 data present).
void init_ra(int state);
void init_sq(int state);
void init_bq(int state);
void init_gr(int state);

// 1 when calculation may run on project p; verbose 1 shows the first problem.
int test_ra(int p, int verbose);
int test_sq(int p, int verbose);
int test_bq(int p, int verbose);
int test_gr(int p, int verbose);

// Result displays of S(q) and g(r).
void displaync(double constant);
void displaydens(double density);

// Handlers named by the UI description.
void on_Correctdata_released(GtkWidget* button, gpointer data);
void on_Calcsq_released(GtkWidget* button, gpointer data);
void on_Calcbq_released(GtkWidget* button, gpointer data);
void on_Calcgr_released(GtkWidget* button, gpointer data);
void on_formatbox_changed(GtkComboBox* combo, gpointer data);
void on_smoothing_toggled(GtkToggleButton* button, gpointer data);
void on_checkcorr_toggled(GtkToggleButton* button, gpointer data);
void on_checkndr_toggled(GtkToggleButton* button, gpointer data);
// "checkham", "checktem", "checkkmn" and "checkfit" (model::normalisation_method).
void on_checktam_toggled(GtkToggleButton* button, gpointer which);
