// The curve tool box: one expander per calculation, each holding the curve
// list of the active project.
#pragma once

#include <gtk/gtk.h>

// Builds the "Tool boxes" window (and loads the calculation icons).
GtkWidget* curvetbox();
// "activate" of expander c, run before it toggles: lays the box out.
void expanding(GtkExpander* expander, gpointer c);
// Collapses expander c if it is open, with the closed layout.
void close_expander(int c);
// Sets the tool box height (300 pixels wide).
void set_toolbox_height(int height);
// The show-curves check button of calculation c was toggled.
void on_check_toggled(GtkToggleButton* button, gpointer c);
// Shows the curve tool box if hidden, hides it if shown.
void on_dctb_activate(GtkWidget* widget = nullptr, gpointer data = nullptr);
