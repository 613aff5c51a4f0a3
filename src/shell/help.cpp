/*
 * Each handler presents the help window with its notebook turned to one page: 0 for projects, 1
 * for calculations.
 */
#include "shell/help.h"

#include "base/widgets.h"

namespace {

void show_help(int page) {
    gtk_notebook_set_current_page(GTK_NOTEBOOK(widget("HelpTabs")), page);
    gtk_window_present(GTK_WINDOW(widget("Help")));
}

}  // namespace

void on_ProjHelp_activate(GtkWidget*, gpointer) { show_help(0); }

void on_RunHelp_activate(GtkWidget*, gpointer) { show_help(1); }
