// The help window "Help" of the UI description.
#pragma once

#include <gtk/gtk.h>

// Show the help window on its page about projects, or about calculations.
void on_ProjHelp_activate(GtkWidget* widget, gpointer data);
void on_RunHelp_activate(GtkWidget* widget, gpointer data);
