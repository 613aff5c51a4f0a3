// What the curve windows ask of the editors above them (editor/): the shell
// installs the real handlers at start-up (shell/hooks.cpp); until then each
// does nothing.
#pragma once

#include <gtk/gtk.h>

struct curve_hooks {
    // "E_dit curve" of a plot window's menus; user data = the curve's identity.
    void (*edit_curve)(GtkWidget* item, gpointer triple) = [](GtkWidget*, gpointer) {};
    // An item of the "_Edit data" submenu; user data = its set_ref.
    void (*edit_data)(GtkWidget* item, gpointer set) = [](GtkWidget*, gpointer) {};
};

curve_hooks& editor_hooks();
