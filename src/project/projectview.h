// The widgets of a project, kept beside the model's record and found by the
// project's id: the tables of its curves' check buttons in the curve tool box
// (one per calculation), its species selector and its report view. A closed
// project's view is dropped.
#pragma once

#include <gtk/gtk.h>

#include <array>

#include "project/project.h"
#include "project/projectview.h"

struct project_view {
    std::array<GtkWidget*, kCalculations> ctable{};
    GtkWidget* spec_combo = nullptr;  // owned by "BoxFixed"
    GtkWidget* view = nullptr;        // report view while it is shown
};

// The view of project `p`, made when first asked for.
project_view& pview(const project& p);
// Forgets every project view (their widgets are gone or go with the main window).
void forget_project_views();
