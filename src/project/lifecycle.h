// Creating, activating, refreshing and closing projects.
#pragma once

#include <gtk/gtk.h>

// Appends a new project to `ws.proj` and makes it active.
void init_project();
// Makes the project at `index` active and refreshes the interface for it.
int active_project_changed(int index);
// Refreshes every widget that shows the active project.
int update_project();
// Hides the per-project widgets of the project at `index`.
void hide_current_project(int index);
// Removes the project at `index` from the workspace and the array.
void close_project(int index);
// Close menu items: user data = project index, or -1 for the project active
// when the item is chosen.
void on_close_activate(GtkWidget* widget, gpointer index);
