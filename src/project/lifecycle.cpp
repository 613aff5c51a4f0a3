#include "project/lifecycle.h"

#include <glib.h>

#include <algorithm>

#include "analysis/tables.h"
#include "plot/registry.h"
#include "project/alloc.h"
#include "project/mainview.h"
#include "project/project.h"
#include "project/workspace.h"
#include "shell/calcswitch.h"
#include "shell/curvetbox.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/widgets.h"

namespace {

std::string default_name(int index) {
    gchar* number = g_strdup_printf("%2d", index);
    std::string name = std::string("Project N°") + number;
    g_free(number);
    return name;
}

// Whether the project shows anything of its own that must go away when
// another project becomes active: its species selector, its curve widgets or
// its report view.
bool has_own_widgets(const project& p) { return p.spec_combo || p.run || p.view; }

void set_main_title(const std::string& title) {
    gtk_window_set_title(GTK_WINDOW(ui.MainWindow), title.c_str());
}

void show_species_page(project& p) {
    if (p.spec_combo) {
        gtk_widget_show(p.spec_combo);
        show_spec_info(gtk_combo_box_get_active(GTK_COMBO_BOX(p.spec_combo)));
        update_entry_int(ui.prop[0], p.nspec);
    } else {
        entry_show(ui.prop[0], "");
        gtk_widget_set_sensitive(ui.prop[0], TRUE);
        clear_element_labels();
        update_sp(-1);
    }
}

void close_only_project() {
    project& p = proj[0];
    if (p.run)
        for (int c = 0; c < kCalculations; ++c) {
            p.visok[c] = 0;
            hide_curves(0, c);
            erase_curves(0, c);
            p.dialok[c] = 0;
        }
    turnactions();
    turnchecks();
    turndialog();
    destroy_curve_widgets(0);
    proj.clear();
    activep = -1;
    clean_view();
    update_sp(-1);
    update_experiment(-1);
    entry_show(ui.prop[0], "");
    gtk_widget_set_sensitive(ui.prop[0], FALSE);
    clear_element_labels();
    set_main_title("QUOL-Gtk");
    newspace = 1;
}

void close_one_of_many(int index) {
    if (proj[index].view) clean_view();
    if (proj[index].run)
        for (int c = 0; c < kCalculations; ++c) {
            hide_curves(index, c);
            erase_curves(index, c);
        }
    destroy_curve_widgets(index);
    proj.erase(proj.begin() + index);
    activate_project(nullptr, GINT_TO_POINTER(nprojects() - 1));
}

}  // namespace

void init_project() {
    const int index = nprojects();
    project p;
    p.id = ++projid;
    p.name = default_name(index);
    p.exp_prop.fill(kUnset);
    p.params = {-1, 0, 0, 0};
    proj.push_back(std::move(p));
    activep = index;
    active_project_changed(activep);
}

int active_project_changed(int index) {
    if (index != inactep && valid_project(inactep) && has_own_widgets(proj[inactep]))
        hide_current_project(inactep);
    activep = index;
    update_project();
    inactep = index;
    return activep;
}

int update_project() {
    project& p = active();
    show_species_page(p);
    update_experiment(activep);
    if (p.run)
        for (GtkWidget* table : p.ctable)
            if (table) gtk_widget_show(table);
    set_main_title("QUOL-Gtk - " + p.name);
    turnactions();
    turnchecks();
    turndialog();
    refresh_toolboxes();
    return 1;
}

void hide_current_project(int index) {
    project& p = proj[index];
    if (p.spec_combo && gtk_widget_get_visible(p.spec_combo)) gtk_widget_hide(p.spec_combo);
    if (p.run)
        for (int c = 0; c < kCalculations; ++c) {
            if (p.ctable[c]) gtk_widget_hide(p.ctable[c]);
            close_expander(c);
        }
    if (p.view) clean_view();
}

void close_project(int index) {
    if (nprojects() > 1 && index == activep)
        activate_project(nullptr, GINT_TO_POINTER(index == nprojects() - 1 ? 0 : nprojects() - 1));
    hide_current_project(index);
    remove_project_from_workspace(index);
    if (proj[index].spec_combo) gtk_widget_destroy(proj[index].spec_combo);
    proj[index].spec_combo = nullptr;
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
    if (!valid_project(index)) index = activep;
    const int back = index < activep ? activep - 1 : activep;
    if (index != activep) activate_project(nullptr, GINT_TO_POINTER(index));
    close_project(index);
    // Closing the last project of the list leaves no project at its index.
    if (nprojects() > 0) activate_project(nullptr, GINT_TO_POINTER(std::min(back, nprojects() - 1)));
}
