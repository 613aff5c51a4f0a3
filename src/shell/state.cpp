/*
 * Returns the program to its state before start-up in a fixed order. Data tables and curve widgets
 * go first, then the windows built from the UI description and the builder itself, then the load
 * error and the records of every module. destroy_builder_windows first collects the window objects
 * and frees the builder's list, and only then destroys them, so the list is never walked while
 * windows are being destroyed.
 */
#include "shell/state.h"

#include <gtk/gtk.h>

#include <vector>

#include "editor/datatable.h"
#include "curves/curveview.h"
#include "curves/registry.h"
#include "project/mainview.h"
#include "project/project.h"
#include "project/projectview.h"
#include "project/workspace.h"
#include "project/projmenu.h"
#include "base/seam.h"
#include "shell/startup.h"
#include "base/widgets.h"

namespace {

void destroy_builder_windows() {
    std::vector<GtkWidget*> windows;
    GSList* objects = gtk_builder_get_objects(BuilderGtk);
    for (GSList* o = objects; o; o = o->next)
        if (GTK_IS_WINDOW(o->data)) windows.push_back(GTK_WIDGET(o->data));
    g_slist_free(objects);
    for (GtkWidget* w : windows) gtk_widget_destroy(w);
}

}  // namespace

void reset_app_state() {
    // Curve windows and tables refer to their projects' records: they go first.
    forget_data_tables();
    // Curve widgets are destroyed for every project while the project records still exist;
    // reset_projects runs later.
    for (int p = 0; p < nprojects(); ++p) destroy_curve_widgets(p);
    if (ui.curvetoolbox) gtk_widget_destroy(ui.curvetoolbox);
    if (BuilderGtk) destroy_builder_windows();
    BuilderGtk.reset();
    GtkErr.clear();
    reset_projects();
    forget_curve_views();
    forget_project_views();
    reset_workspace();
    reset_mainview();
    reset_projmenu();
    reset_widgets();
    forget_file_folders();
}
