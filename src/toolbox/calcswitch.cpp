/*
 * Keeps the controls of the four calculations in step with the active project's flags. dialok
 * drives the actions, visok the check buttons and expanders, calcok marks completed results and
 * initok marks curve names as set. initcwidgets runs on a project's first Apply: it creates the
 * curve slots and tables and sets run. initcalcs and initcnames dispatch on c through fixed
 * four-entry function tables, so c must lie in 0 to 3. set_calc_false maps an experiment property
 * id to the calculations it invalidates.
 */
#include "toolbox/calcswitch.h"

#include <vector>

#include "toolbox/toolboxes.h"
#include "model/calculations.h"
#include "curves/curveview.h"
#include "project/project.h"
#include "project/projectview.h"
#include "curves/curvetbox.h"
#include "base/placement.h"
#include "base/widgets.h"


namespace {

// The tool box height set after expanders close; turnchecks always sets it, and turncheck sets it
// only when it closed an open expander.
constexpr int kClosedHeight = 130;

// The calculations that read each experiment property (id 5 to 16): the
// wavelength enters the data correction and S(q); the absorptions and the
// dead time the data correction; the density g(r); "corr", "ham", "tem" S(q);
// the bending point the bending correction; Rmax, δr and the damping g(r).
const std::vector<int> kReaders[12] = {{0, 1}, {0}, {0}, {3}, {0}, {1},
                                       {1},    {1}, {2}, {3}, {3}, {3}};

}  // namespace

void turnactions() {
    for (int c = 0; c < 4; ++c)
        gtk_action_set_sensitive(ui.act[c], has_active_project() && active().dialok[c]);
}

void turnchecks() {
    for (int c = 0; c < 4; ++c) {
        const bool on = has_active_project() && active().visok[c];
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(ui.check[c]), on);
        gtk_widget_set_sensitive(ui.check[c], on);
        // An expander that is switched off is also closed, so its result section does not stay
        // open while unusable.
        if (!on) close_expander(c);
        gtk_widget_set_sensitive(ui.expand[c], on);
    }
    set_toolbox_height(kClosedHeight);
}

void turndialog() {
    for (GtkWidget* d : ui.dialog)
        if (gtk_widget_get_visible(d)) gtk_widget_hide(d);
}

void turncheck(int c, int on) {
    if (!has_active_project()) return;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(ui.check[c]), on);
    gtk_widget_set_sensitive(ui.check[c], on);
    // Unlike turnchecks, which only reads visok, this stores the new state in the project.
    active().visok[c] = on;
    gtk_widget_set_sensitive(ui.expand[c], on);
    if (!on && gtk_expander_get_expanded(GTK_EXPANDER(ui.expand[c]))) {
        close_expander(c);
        set_toolbox_height(kClosedHeight);
    }
}

void set_calc_false(int id) {
    if (id < 5 || id > 16 || !has_active_project()) return;
    // For example, id 5 selects kReaders[0] = {0, 1} and clears calcok of calculations 0 and 1,
    // while id 13 selects kReaders[8] = {2}. Ids outside 5 to 16 do nothing.
    for (int c : kReaders[id - 5]) active().calcok[c] = 0;
}

void on_dialog_activate(GtkAction*, gpointer data) {
    const int c = GPOINTER_TO_INT(data);
    GtkWidget* d = ui.dialog[c];
    if (gtk_widget_get_visible(d)) return;
    // The tool box is refilled only when a project is active, but it is placed and presented
    // either way.
    if (has_active_project()) initcalcs(c, 1);
    place_tool_box(d);
    gtk_window_present(GTK_WINDOW(d));
}

void initcwidgets() {
    project& p = active();
    for (int c = 0; c < 4; ++c) {
        p.numc[c] = model::calculations[c].numc;
        // Every earlier curve is replaced by numc[c] empty curves.
        p.curves[c].assign(p.numc[c], curve{});
    }
    new_curve_tables();
    // Starts at 1, so calculation 0 gets no default names here and its initok is left as it was.
    for (int c = 1; c < 4; ++c) initcnames(c, 0);
    p.run = 1;
}

void new_curve_tables() {
    project& p = active();
    for (int c = 0; c < 4; ++c) {
        if (pview(p).ctable[c]) gtk_widget_destroy(pview(p).ctable[c]);
        // One column and numc[c] rows of equal size. The old table was destroyed just above, so
        // each calculation holds a single table.
        pview(p).ctable[c] = gtk_table_new(p.numc[c], 1, TRUE);
        gtk_fixed_put(GTK_FIXED(ui.gfixed[c]), pview(p).ctable[c], -1, -1);
        gtk_widget_show(pview(p).ctable[c]);
        // The buttons went with the table.
        for (int i = 0; i < p.numc[c]; ++i) view_of(ws.activep, c, i).button = nullptr;
    }
}

void initcnames(int c, int mode) {
    // Indexed directly by c, with no range check.
    static void (*const names[4])(int) = {initra, initsq, initbq, initgr};
    names[c](mode);
    active().initok[c] = 1;
}

void initcalcs(int c, int mode) {
    static void (*const refill[4])(int) = {init_ra, init_sq, init_bq, init_gr};
    refill[c](mode);
}

void refresh_toolboxes() {
    if (!has_active_project()) return;
    for (int c = 0; c < 4; ++c) initcalcs(c, 1);
}
