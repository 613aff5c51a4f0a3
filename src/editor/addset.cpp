// The "Add data set" tab: a tree of the projects, their calculations and the
// curves that may be drawn in the edited curve's window; a click on a curve
// shows or hides it there.
#include "editor/editor.h"
#include "plot/drawing.h"
#include "curves/registry.h"
#include "project/project.h"
#include "model/calculations.h"

namespace {

enum column { kText, kFlag, kEntry, kColumns };

bool refilling = false;

bool has_points(const extraset& e) { return ws.curve_exists(e.at) && ws.curve_at(e.at).ndata > 0; }

// First calculation offered: a curve of g(r) other than the first is drawn
// only with curves of g(r).
int first_calculation(const model::curve_index& t) { return t.r == 3 && t.c > 0 ? 3 : 0; }

GtkTreeIter add_row(GtkTreeStore* store, GtkTreeIter* parent, const std::string& text, bool flag,
                    int entry) {
    GtkTreeIter it;
    gtk_tree_store_append(store, &it, parent);
    gtk_tree_store_set(store, &it, kText, text.c_str(), kFlag, flag, kEntry, entry, -1);
    return it;
}

// Rows of every project, its calculations and the entries of the edited
// curve's extra-set table that have points and are not the curve itself.
void fill_proj_model(GtkTreeStore* store, const curve& c, const model::curve_index& t) {
    gtk_tree_store_clear(store);
    const int entries = static_cast<int>(extra_entries(c));
    for (int p = 0; p < ws.nprojects(); ++p) {
        GtkTreeIter project = add_row(store, nullptr, ws.proj[p].name, true, -1);
        for (int r = first_calculation(t); r < kCalculations; ++r) {
            GtkTreeIter calc = add_row(store, &project, model::calculations[r].name, true, -1);
            for (int k = 0; k < entries; ++k) {
                const extraset& e = c.extrasets[k];
                const bool own = e.at == t;
                if (e.at.project != model::project_index{p} || e.at.r != r || own || !has_points(e)) continue;
                add_row(store, &calc, ws.proj[p].curves[r][e.at.c].name, e.shown, k);
            }
        }
    }
}

void refill(editor_state& s, const curve& c) {
    refilling = true;
    GtkTreeStore* store = GTK_TREE_STORE(gtk_tree_view_get_model(GTK_TREE_VIEW(s.projtree)));
    fill_proj_model(store, c, s.at);
    gtk_tree_view_expand_all(GTK_TREE_VIEW(s.projtree));
    refilling = false;
}

// Shows or hides entry k in the edited curve's window; the Data tab's chooser
// is rebuilt with the shown sets and shows the curve's own style.
void set_set(editor_state& s, curve& c, int k) {
    extraset& e = c.extrasets[k];
    e.shown = !e.shown;
    c.extras_shown += e.shown ? 1 : -1;
    prepbox(s);
    g_signal_emit_by_name(s.data.setcolorbox, "changed");
    redraw_edited();
}

// A click on a row: a curve's row shows or hides it; after the refill no row
// is selected, so a second click on it works again.
void selecurve(GtkTreeSelection* selection, gpointer) {
    editor_state* s = editor();
    curve* c = edited();
    GtkTreeModel* model = nullptr;
    GtkTreeIter it;
    if (refilling || !s || !c || !gtk_tree_selection_get_selected(selection, &model, &it)) return;
    int k = -1;
    gtk_tree_model_get(model, &it, kEntry, &k, -1);
    if (k < 0 || k >= static_cast<int>(extra_entries(*c))) return;
    set_set(*s, *c, k);
    refill(*s, *c);
}

GtkWidget* create_projects_tree(editor_state& s, const curve& c) {
    GtkTreeStore* store = gtk_tree_store_new(kColumns, G_TYPE_STRING, G_TYPE_BOOLEAN, G_TYPE_INT);
    GtkWidget* view = named_widget(gtk_tree_view_new_with_model(GTK_TREE_MODEL(store)), "projtree");
    g_object_unref(store);  // the view holds it
    gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(view), -1, "Add extra plots: ",
                                                gtk_cell_renderer_text_new(), "text", kText, nullptr);
    gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(view), -1, "",
                                                gtk_cell_renderer_toggle_new(), "active", kFlag,
                                                nullptr);
    GtkTreeSelection* sel = gtk_tree_view_get_selection(GTK_TREE_VIEW(view));
    gtk_tree_selection_set_mode(sel, GTK_SELECTION_SINGLE);
    s.projtree = view;
    refill(s, c);
    g_signal_connect(sel, "changed", G_CALLBACK(selecurve), nullptr);
    return view;
}

}  // namespace

GtkWidget* create_tab_4(editor_state& s) {
    const curve& c = *edited();
    GtkWidget* tab = gtk_vbox_new(FALSE, 5);
    GtkWidget* label = gtk_label_new("Select data sets to add to the active curve");
    gtk_widget_set_size_request(label, -1, 20);
    gtk_box_pack_start(GTK_BOX(tab), label, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(tab), gtk_hseparator_new(), FALSE, FALSE, 0);
    GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
    gtk_widget_set_size_request(scroll, 400, 425);
    gtk_scrolled_window_add_with_viewport(GTK_SCROLLED_WINDOW(scroll), create_projects_tree(s, c));
    gtk_box_pack_start(GTK_BOX(tab), scroll, TRUE, TRUE, 0);
    return tab;
}
