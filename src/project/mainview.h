// The main view area: the logo, or the report view of a project.
#pragma once

#include <gtk/gtk.h>

// Shows the report view of project `index` in place of the logo; the view
// becomes the project's `view`.
void add_view(int index);
// Shows the logo (any report view is destroyed).
void clean_view();
// Mouse and keyboard handlers of the area: pop up the project menu.
gboolean popmenu(GtkWidget* widget, GdkEventButton* event, gpointer data);
gboolean view_projpop(GtkWidget* widget, gpointer data);
// Forgets the area (its widgets belong to the main window).
void reset_mainview();
