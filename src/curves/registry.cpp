/*
 * Connects a project's curve records to the curve tool box. It resets or fills records (defaults,
 * stored points, erased points) and builds, disables or destroys the check buttons, windows and
 * tables that show them. addcurwidgets readies every record of a calculation before
 * add_curve_buttons makes one button per record, whose toggled signal carries the view's identity.
 * destroy_curve_widgets leaves each view with no button and each calculation with no table.
 */
#include "curves/registry.h"

#include "curves/curveview.h"
#include "curves/curvewin.h"
#include "project/project.h"
#include "project/projectview.h"
#include "base/messages.h"

namespace {

void set_button(GtkWidget* button, bool sensitive) {
    // A view may have no button yet, e.g. before its table is built.
    if (!button) return;
    // The button is unticked first, so a false `sensitive` leaves it unticked and unclickable.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), FALSE);
    gtk_widget_set_sensitive(button, sensitive);
}

GtkWidget* new_curve_button(GtkWidget* table, const curve& c, int row) {
    GtkWidget* b = gtk_check_button_new_with_label(c.name.c_str());
    // The button fills row `row` of column 0 across the table's width, so rows follow the curve
    // index.
    gtk_table_attach(GTK_TABLE(table), b, 0, 1, row, row + 1,
                     GtkAttachOptions(GTK_EXPAND | GTK_FILL), GTK_FILL, 0, 0);
    gtk_widget_show(b);
    return b;
}

}  // namespace

void initcurve(int p, int rid, int cid) {
    // A curve that does not exist is left alone; the defaults take the calculation's min and max.
    if (!ws.curve_exists(p, rid, cid)) return;
    initcurve(ws.proj[p].curves[rid][cid], ws.proj[p].min[rid], ws.proj[p].max[rid]);
}

bool save_curve(int ndata, const double* x, const double* y, int rid, int cid) {
    // Only the active project receives points, and a missing curve gives false with no message.
    if (!ws.curve_exists(ws.activep, rid, cid)) return false;
    if (model::save_curve(ws, ndata, x, y, rid, cid)) return true;
    show_error_("Impossible to allocate memory", "Subroutine: save_curve", "Table: data");
    return false;
}

void hide_curves(int p, int rid) {
    if (!valid_project(p)) return;
    for (int c = 0; c < static_cast<int>(ws.proj[p].curves[rid].size()); ++c) {
        curve_view& v = view_of(p, rid, c);
        set_button(v.button, false);
        // Only visible windows are hidden; they are not destroyed.
        if (v.window && gtk_widget_get_visible(v.window)) gtk_widget_hide(v.window);
    }
}

void erase_curves(int p, int rid) {
    if (!valid_project(p)) return;
    for (curve& c : ws.proj[p].curves[rid]) {
        // ndata is zeroed together with the vectors so that the count and the data agree.
        c.ndata = 0;
        c.data[0].clear();
        c.data[1].clear();
    }
}

void destroy_curve_widgets(int p) {
    if (!valid_project(p)) return;
    project_view& pv = pview(ws.proj[p]);
    for (int r = 0; r < kCalculations; ++r) {
        for (int c = 0; c < static_cast<int>(ws.proj[p].curves[r].size()); ++c) {
            curve_view& v = view_of(p, r, c);
            // Windows go first, and the button pointer is cleared rather than destroyed, so a
            // later add_curve_buttons finds no dead widget to destroy.
            destroy_curve_window(v);
            v.button = nullptr;  // owned by the table destroyed below
        }
        if (pv.ctable[r]) gtk_widget_destroy(pv.ctable[r]);
        // A null table marks the calculation as having no table.
        pv.ctable[r] = nullptr;
    }
}

void addcurwidgets(int rid, int reinit) {
    project& p = active();
    for (int i = 0; i < static_cast<int>(p.curves[rid].size()); ++i) {
        curve& c = p.curves[rid][i];
        c.cstart = 0;
        // Every curve spans the calculation's whole column range, numc[rid].
        c.cend = p.numc[rid];
        // With reinit 1 a curve with points keeps its record, while any curve without points is
        // reset.
        if (reinit == 0 || c.ndata == 0) initcurve(ws.activep, rid, i);
        // Titles flagged as default are rebuilt from the current project and curve names.
        if (c.default_title) c.title = p.name + " - " + c.name;
        if (c.x_axis_defaut_title) c.x_axis_title = default_title(0, rid, i, p.params[model::kParamDataFormat], c.name);
        if (c.y_axis_defaut_title) c.y_axis_title = default_title(1, rid, i, p.params[model::kParamDataFormat], c.name);
    }
    add_curve_buttons(rid);
}

void add_curve_buttons(int rid) {
    project& p = active();
    for (int i = 0; i < static_cast<int>(p.curves[rid].size()); ++i) {
        const curve& c = p.curves[rid][i];
        curve_view& v = view_of(ws.activep, rid, i);
        // Only the newest build's buttons are used: an earlier one goes.
        if (v.button) gtk_widget_destroy(v.button);
        v.button = new_curve_button(pview(p).ctable[rid], c, i);
        // A curve that has points can be shown straight away.
        gtk_widget_set_sensitive(v.button, c.ndata > 0);
        // &v.id is the handler data, so the view must outlive its button.
        g_signal_connect(v.button, "toggled", G_CALLBACK(on_viewcurve_toggled), &v.id);
    }
}
