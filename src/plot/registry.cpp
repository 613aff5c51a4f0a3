/*
 * Keeps the curve records of the global projects in step with their widgets: results are copied
 * into records, tool-box check buttons are built, unticked, disabled and destroyed, and drawings
 * get a resolver into the global projects. Curves are addressed by project index, calculation rid
 * and curve cid.
 */
#include "plot/registry.h"

#include <algorithm>
#include <new>

#include "editor/datatable.h"
#include "plot/curvewin.h"
#include "project/project.h"
#include "shell/messages.h"

int activer = 0;
int activec = 0;

namespace {

// Null buttons are skipped; a button that is there always ends up unticked.
void set_button(GtkWidget* button, bool sensitive) {
    if (!button) return;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), FALSE);
    gtk_widget_set_sensitive(button, sensitive);
}

// Empties the curve without touching its button or window.
void release_points(curve& c) {
    c.ndata = 0;
    c.data[0].clear();
    c.data[1].clear();
}

GtkWidget* new_curve_button(GtkWidget* table, const curve& c, int row) {
    GtkWidget* b = gtk_check_button_new_with_label(c.name.c_str());
    gtk_table_attach(GTK_TABLE(table), b, 0, 1, row, row + 1,
                     GtkAttachOptions(GTK_EXPAND | GTK_FILL), GTK_FILL, 0, 0);
    gtk_widget_show(b);
    return b;
}

}  // namespace

bool curve_exists(int p, int rid, int cid) {
    if (!valid_project(p) || rid < 0 || rid >= kCalculations) return false;
    return cid >= 0 && cid < static_cast<int>(proj[p].curves[rid].size());
}

void initcurve(int p, int rid, int cid) {
    if (!curve_exists(p, rid, cid)) return;
    initcurve(proj[p].curves[rid][cid], proj[p].min[rid], proj[p].max[rid]);
}

bool save_curve(int ndata, const double* x, const double* y, int rid, int cid) {
    if (!curve_exists(activep, rid, cid)) return false;
    project& p = active();
    curve& c = p.curves[rid][cid];
    // A table of the old points must never be written into the new result.
    close_data_table({p.id, rid, cid});
    destroy_curve_window(c);
    release_points(c);
    // No points is a successful save that leaves the curve empty and its button insensitive.
    if (ndata <= 0 || !x || !y) {
        set_button(c.button, false);
        return true;
    }
    try {
        c.data[0].assign(x, x + ndata);
        c.data[1].assign(y, y + ndata);
    } catch (const std::bad_alloc&) {
        // The first assign may have succeeded before the second threw, so both arrays are cleared
        // again.
        release_points(c);
        set_button(c.button, false);
        show_error_("Impossible to allocate memory", "Subroutine: save_curve", "Table: data");
        return false;
    }
    c.ndata = ndata;
    // The range of the whole calculation follows this curve's x: x = {3, 1, 2} sets min 1 and max
    // 3.
    const auto [lo, hi] = std::minmax_element(x, x + ndata);
    p.min[rid] = *lo;
    p.max[rid] = *hi;
    set_button(c.button, true);
    return true;
}

void hide_curves(int p, int rid) {
    if (!valid_project(p)) return;
    for (curve& c : proj[p].curves[rid]) {
        set_button(c.button, false);
        if (c.window && gtk_widget_get_visible(c.window)) gtk_widget_hide(c.window);
    }
}

void erase_curves(int p, int rid) {
    if (!valid_project(p)) return;
    // Only the points go; buttons and windows stay.
    for (curve& c : proj[p].curves[rid]) release_points(c);
}

void destroy_curve_widgets(int p) {
    if (!valid_project(p)) return;
    project& pr = proj[p];
    close_data_tables(pr.id);
    for (int r = 0; r < kCalculations; ++r) {
        for (curve& c : pr.curves[r]) {
            destroy_curve_window(c);
            c.button = nullptr;  // owned by the table destroyed below
        }
        if (pr.ctable[r]) gtk_widget_destroy(pr.ctable[r]);
        pr.ctable[r] = nullptr;
    }
}

// Scanned from the end so that a repeated id gives the last project; 0 is returned both for no
// match and for a match at index 0.
int proj_by_id(int id) {
    for (int i = nprojects() - 1; i >= 0; --i)
        if (proj[i].id == id) return i;
    return 0;
}

std::string default_title(int axis, int cid) {
    if (!curve_exists(activep, activer, cid)) return "";
    const project& p = active();
    return default_title(axis, activer, cid, p.params[0], p.curves[activer][cid].name);
}

void addcurwidgets(int rid, int reinit) {
    // Set first: default_title below reads activer, so the axis titles come from calculation rid.
    activer = rid;
    project& p = active();
    for (int i = 0; i < static_cast<int>(p.curves[rid].size()); ++i) {
        curve& c = p.curves[rid][i];
        c.cstart = 0;
        c.cend = p.numc[rid];
        // Only the newest build's buttons are used: an earlier one goes.
        if (c.button) gtk_widget_destroy(c.button);
        c.button = new_curve_button(p.ctable[rid], c, i);
        // The toggled handler receives this entry's address, so the entry must stay in place while
        // the button lives.
        p.curve_ref[rid][i] = {p.id, rid, i};
        // reinit 1 keeps the settings of curves that still hold points.
        if (reinit == 0 || c.ndata == 0) initcurve(activep, rid, i);
        // A curve that kept its points can be shown straight away.
        gtk_widget_set_sensitive(c.button, c.ndata > 0);
        if (c.default_title) c.title = p.name + " - " + c.name;
        if (c.x_axis_defaut_title) c.x_axis_title = default_title(0, i);
        if (c.y_axis_defaut_title) c.y_axis_title = default_title(1, i);
        g_signal_connect(c.button, "toggled", G_CALLBACK(on_viewcurve_toggled),
                         &p.curve_ref[rid][i]);
    }
}

plot_sources sources_of(int p) {
    plot_sources src;
    if (valid_project(p)) src.project_name = proj[p].name;
    // Captures nothing: each call looks the indices up in the global projects at that time, so an
    // entry whose curve has gone yields an empty set.
    src.find_set = [](const extraset& e) {
        if (!curve_exists(e.p, e.r, e.c)) return plot_set{};
        return plot_set{&proj[e.p].curves[e.r][e.c], proj[e.p].name};
    };
    return src;
}
