/*
 * Activates, refreshes and closes projects, keeping the main window's per-project widgets in step
 * with `ws.activep`. When the active project changes, the widgets of the project active before
 * (`inactep`) are hidden before `update_project` shows the new one's species page, curve tables,
 * title and tool boxes. Closing runs from `on_close_activate`: it asks `may_close_project`, makes
 * the target active, then calls `close_project`. That moves activation away, removes the tree row
 * and the species selector, then either clears the whole interface when this was the last project
 * or closes just this record. Widgets owned by other layers are reached through `hooks()` and
 * `pview`.
 */
#include "project/lifecycle.h"

#include <glib.h>

#include <algorithm>

#include "analysis/tables.h"
#include "base/alloc.h"
#include "project/files.h"
#include "project/mainview.h"
#include "project/project.h"
#include "project/projectview.h"
#include "project/workspace.h"
#include "project/hooks.h"
#include "base/messages.h"
#include "base/widgets.h"

namespace {

// Whether the project shows anything of its own that must go away when
// another project becomes active: its species selector, its curve widgets or
// its report view.
bool has_own_widgets(const project& p) { return pview(p).spec_combo || p.run || pview(p).view; }

void set_main_title(const std::string& title) {
    gtk_window_set_title(GTK_WINDOW(ui.MainWindow), title.c_str());
}

// With a species selector, shows it and the species at its active entry
// (`gtk_combo_box_get_active` gives -1 when none is selected), and writes `nspec` into the first
// property entry. Without one, the entry is blanked but left editable, and the species page is
// cleared.
void show_species_page(project& p) {
    if (pview(p).spec_combo) {
        gtk_widget_show(pview(p).spec_combo);
        hooks().show_spec_info(gtk_combo_box_get_active(GTK_COMBO_BOX(pview(p).spec_combo)));
        update_entry_int(ui.prop[0], p.nspec);
    } else {
        entry_show(ui.prop[0], "");
        gtk_widget_set_sensitive(ui.prop[0], TRUE);
        hooks().clear_element_labels();
        hooks().update_sp(-1);
    }
}

// Used when the last project closes. The `visok` and `dialok` flags of every calculation are
// cleared before `turn_switches`, which brings the switches in step with them.
void close_only_project() {
    project& p = ws.proj[0];
    if (p.run)
        for (int c = 0; c < kCalculations; ++c) {
            p.visok[c] = 0;
            hooks().hide_curves(0, c);
            hooks().erase_curves(0, c);
            p.dialok[c] = 0;
        }
    hooks().turn_switches();
    hooks().destroy_curve_widgets(0);
    model::close_project(ws, 0);
    clean_view();
    hooks().update_sp(-1);
    hooks().update_experiment(-1);
    entry_show(ui.prop[0], "");
    gtk_widget_set_sensitive(ui.prop[0], FALSE);
    hooks().clear_element_labels();
    set_main_title("QUOL-Gtk");
    // The workspace counts as new again: Open workspace is allowed, and Save workspace reports
    // that there is nothing to save.
    newspace = 1;
}

// The main view is reset only when this project's report view is the one shown.
void close_one_of_many(int index) {
    if (pview(ws.proj[index]).view) clean_view();
    if (ws.proj[index].run)
        for (int c = 0; c < kCalculations; ++c) {
            hooks().hide_curves(index, c);
            hooks().erase_curves(index, c);
        }
    hooks().destroy_curve_widgets(index);
    model::close_project(ws, index);
    // The count has already dropped, so this activates the last remaining project. With 3
    // projects, closing index 1 activates index 1, the record that was at 2.
    activate_project(nullptr, GINT_TO_POINTER(nprojects() - 1));
}

}  // namespace

void init_project() {
    // `model::init_project` gives the index of the project it appended, which then becomes the
    // active one.
    active_project_changed(model::init_project(ws));
}

int active_project_changed(int index) {
    // `valid_project` skips an `inactep` that no longer names a project after a close. Widgets are
    // hidden only when another project was active and it shows widgets of its own.
    if (index != inactep && valid_project(inactep) && has_own_widgets(ws.proj[inactep]))
        hide_current_project(inactep);
    ws.activep = index;
    update_project();
    inactep = index;
    return ws.activep;
}

// Always returns 1.
int update_project() {
    project& p = active();
    show_species_page(p);
    hooks().update_experiment(ws.activep);
    // Curve tables exist only for projects whose `run` is set; empty slots are skipped.
    if (p.run)
        for (GtkWidget* table : pview(p).ctable)
            if (table) gtk_widget_show(table);
    set_main_title("QUOL-Gtk - " + shown_name(p));
    hooks().turn_switches();
    hooks().refresh_toolboxes();
    return 1;
}

// Collapses every expander of the curve tool box along with hiding this project's curve tables.
void hide_current_project(int index) {
    project& p = ws.proj[index];
    if (pview(p).spec_combo && gtk_widget_get_visible(pview(p).spec_combo)) gtk_widget_hide(pview(p).spec_combo);
    if (p.run)
        for (int c = 0; c < kCalculations; ++c) {
            if (pview(p).ctable[c]) gtk_widget_hide(pview(p).ctable[c]);
            hooks().close_expander(c);
        }
    if (pview(p).view) clean_view();
}

// The order matters: when the active one of several projects closes, another is activated first.
// That is the first project when closing the last in the list, otherwise the last one. With 3
// projects, closing active 2 activates 0, and closing active 0 activates 2. The tree row and the
// selector go while the record still exists at `index`.
void close_project(int index) {
    if (nprojects() > 1 && index == ws.activep)
        activate_project(nullptr, GINT_TO_POINTER(index == nprojects() - 1 ? 0 : nprojects() - 1));
    hide_current_project(index);
    remove_project_from_workspace(index);
    if (pview(ws.proj[index]).spec_combo) gtk_widget_destroy(pview(ws.proj[index]).spec_combo);
    pview(ws.proj[index]).spec_combo = nullptr;
    if (nprojects() == 1)
        close_only_project();
    else
        close_one_of_many(index);
}

void on_close_activate(GtkWidget*, gpointer data) {
    if (nprojects() == 0) {
        show_warning("No project to be closed");
        return;
    }
    int index = GPOINTER_TO_INT(data);
    if (!valid_project(index)) index = ws.activep;
    if (!may_close_project(index)) return;
    // The index that the previously active project will have after the close. For example, with
    // active 3 and closing 1, it becomes 2.
    const int back = index < ws.activep ? ws.activep - 1 : ws.activep;
    // Making the target active first lets `close_project` move activation away from it.
    if (index != ws.activep) activate_project(nullptr, GINT_TO_POINTER(index));
    close_project(index);
    // Closing the last project of the list leaves no project at its index.
    if (nprojects() > 0) activate_project(nullptr, GINT_TO_POINTER(std::min(back, nprojects() - 1)));
}
