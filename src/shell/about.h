// The about dialog.
#pragma once

#include <gtk/gtk.h>

void create_aboutdialog(GtkWidget* widget, gpointer data);
// Opens a link of the about dialog with the system's handler; reports a failure.
gboolean on_about_link(GtkAboutDialog* about, const gchar* uri, gpointer data);
