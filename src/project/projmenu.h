// The project menu: "_Experiment & Sample" in the menu bar, and its popup
// copies in the main view and the workspace tree.
#pragma once

#include <gtk/gtk.h>

// A new menu: the menu bar's menu when `popup` is 0 (its items go to `iow`),
// a popup copy when 1; `index` -1 gives the general project items, a project
// index that project's items.
GtkWidget* projmenu(int popup, int index);
// Pops `menu` up at the pointer and destroys it once it is closed.
void popup(GtkWidget* menu, GdkEventButton* event);
// Forgets the menu bar's accelerator group (it belongs to the main window).
void reset_projmenu();
