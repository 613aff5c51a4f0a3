// The window of one curve: built the first time the curve's check button is
// ticked, hidden when closed, destroyed when a new result is stored into the
// curve.
#pragma once

#include <gtk/gtk.h>

#include "plot/curve.h"

// The curve's check button was toggled; user data = its identity triple.
void on_viewcurve_toggled(GtkToggleButton* button, gpointer triple);
// Destroys the curve's window, if it has one, and forgets it.
void destroy_curve_window(curve& c);
