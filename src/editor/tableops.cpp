/*
 * Builds the data table's right-button menu and carries out its row operations. A right press or
 * the menu key reads the view's selection into t.rows, then builds a fresh menu whose items find
 * their table again by the key stored on the menu. Copy, insert and delete act only on the indices
 * in t.rows. Insert and delete then call update_first_col, which renumbers, clears the selection
 * and empties t.rows. A row operation therefore needs get_tree_data to have run since the last
 * change to the rows.
 */
#include "editor/tableops.h"

#include <algorithm>
#include <memory>

#include "base/menuitems.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "project/projmenu.h"

namespace {

GtkTreeSelection* selection_of(const data_table& t) {
    return gtk_tree_view_get_selection(GTK_TREE_VIEW(t.view));
}

// The row at `index`, or false when there is none.
bool row_at(const data_table& t, int index, GtkTreeIter* iter) {
    // Counts among the top-level rows; an index past the end gives false.
    return gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(list_of(t)), iter, nullptr, index);
}

// Menu items find their table by the key the menu holds: a table closed
// meanwhile is simply not there.
using table_action = void (*)(data_table&);

// The key is read from the item's parent menu. That is why each submenu needs its own keyed copy.
void run_on_table(GtkWidget* item, table_action action) {
    const auto* key = static_cast<const model::curve_id*>(
        g_object_get_data(G_OBJECT(gtk_widget_get_parent(item)), "table-key"));
    if (data_table* t = key ? find_data_table(*key) : nullptr) action(*t);
}

// Submenus hold their own copy of the key.
GtkWidget* keyed_menu(const model::curve_id& key) {
    GtkWidget* menu = gtk_menu_new();
    // The key is copied to the heap and deleted by the destroy notify when the menu's data goes.
    g_object_set_data_full(G_OBJECT(menu), "table-key", new model::curve_id(key),
                           [](gpointer k) { delete static_cast<model::curve_id*>(k); });
    return menu;
}

void add_item(GtkWidget* menu, GtkWidget* item, table_action action) {
    append(menu, item);
    // The unary plus turns the captureless lambda into a plain function pointer for G_CALLBACK.
    // The action pointer itself travels as the callback's gpointer.
    g_signal_connect(item, "activate", G_CALLBACK(+[](GtkWidget* i, gpointer a) {
                         run_on_table(i, reinterpret_cast<table_action>(a));
                     }),
                     reinterpret_cast<gpointer>(action));
}

void heading(GtkWidget* menu, const char* text) {
    append(menu, gtk_menu_item_new_with_label(text));
    separator(menu);
}

}  // namespace

void get_tree_data(data_table& t) {
    t.rows.clear();
    GList* paths = gtk_tree_selection_get_selected_rows(selection_of(t), nullptr);
    for (GList* l = paths; l; l = l->next)
        t.rows.push_back(gtk_tree_path_get_indices(static_cast<GtkTreePath*>(l->data))[0]);
    g_list_free_full(paths, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
}

GtkWidget* build_tabpopmenu(data_table& t) {
    GtkWidget* menu = keyed_menu(t.key);
    heading(menu, "Cell based operations");
    add_item(menu, labelled("_Copy selected row(s)", GTK_STOCK_COPY), copy_content);
    GtkWidget* insert = append(menu, labelled("_Insert row(s)", GTK_STOCK_ADD));
    GtkWidget* where = keyed_menu(t.key);
    // Captureless lambdas convert to table_action, which fixes where for each item.
    add_item(where, labelled("Before", GTK_STOCK_ADD), [](data_table& d) { insert_cell(d, 0); });
    add_item(where, labelled("After", GTK_STOCK_ADD), [](data_table& d) { insert_cell(d, 1); });
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(insert), where);
    add_item(menu, labelled("_Delete row(s)", GTK_STOCK_DELETE), delete_cell);
    separator(menu);
    heading(menu, "Column based operations");
    add_item(menu, with_icon_file("_Add constant to last column", PACKAGE_P), add_to_column);
    add_item(menu, with_icon_file("_Multiply last column by constant", PACKAGE_M), multiply_column);
    return menu;
}

void tabpopmenu(data_table& t, GdkEventButton* event) {
    get_tree_data(t);
    popup(build_tabpopmenu(t), event);
}

// The right button acts on the highlighted rows. A press on a row that is
// not highlighted highlights it alone first, as in every list; a press on a
// highlighted row, or below the rows, keeps them. The view does not see the
// press: the menu shows over the rows it acts on.
gboolean on_data_event(GtkWidget* view, GdkEventButton* event, gpointer table) {
    auto& t = *static_cast<data_table*>(table);
    // Only a single right press is handled; other events go on to the view.
    if (event->type != GDK_BUTTON_PRESS || event->button != 3) return FALSE;
    GtkTreeView* tree = GTK_TREE_VIEW(view);
    GtkTreePath* path = nullptr;
    // Only presses in the rows' own window have row coordinates; a press on the headers or below
    // the rows keeps the selection as it is.
    if (event->window == gtk_tree_view_get_bin_window(tree) &&
        gtk_tree_view_get_path_at_pos(tree, static_cast<gint>(event->x), static_cast<gint>(event->y),
                                      &path, nullptr, nullptr, nullptr)) {
        if (!gtk_tree_selection_path_is_selected(selection_of(t), path)) {
            gtk_tree_selection_unselect_all(selection_of(t));
            gtk_tree_view_set_cursor(tree, path, nullptr, FALSE);
            gtk_tree_selection_select_path(selection_of(t), path);
        }
        gtk_tree_path_free(path);
    }
    tabpopmenu(t, event);
    // TRUE keeps the view from handling the press and changing the selection again.
    return TRUE;
}

gboolean view_tabpopup(GtkWidget*, gpointer table) {
    tabpopmenu(*static_cast<data_table*>(table), nullptr);
    return TRUE;
}

std::string copied_rows(const data_table& t) {
    GtkTreeModel* model = GTK_TREE_MODEL(list_of(t));
    std::string text;
    GtkTreeIter iter;
    for (int index : t.rows) {
        // An index with no row, for example after the table changed, is skipped.
        if (!row_at(t, index, &iter)) continue;
        int n = 0;
        double x = 0, y = 0;
        gtk_tree_model_get(model, &iter, kRowColumn, &n, kXColumn, &x, kYColumn, &y, -1);
        text += format_int(n) + "\t" + format_double(x) + "\t" + format_double(y) + "\n";
    }
    return text;
}

void copy_content(data_table& t) {
    if (t.rows.empty()) return;
    const std::string text = copied_rows(t);
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(clipboard, text.c_str(), static_cast<gint>(text.size()));
    // The text is handed to the clipboard manager so that it can outlive the program.
    gtk_clipboard_store(clipboard);
}

void insert_cell(data_table& t, int where) {
    const bool empty = gtk_tree_model_iter_n_children(GTK_TREE_MODEL(list_of(t)), nullptr) == 0;
    if (t.rows.empty() && !empty) return;
    // With rows {2, 5}, where 0 inserts at 2 and where 1 at 6. Each copy goes to the same
    // position, so the two new rows end up together. An empty table gets one row at 0.
    const int at = t.rows.empty() ? 0 : where == 0 ? t.rows.front() : t.rows.back() + 1;
    const size_t count = std::max<size_t>(1, t.rows.size());
    for (size_t k = 0; k < count; ++k)
        gtk_list_store_insert_with_values(list_of(t), nullptr, at, kRowColumn, 0, kXColumn, 0.0,
                                          kYColumn, 0.0, -1);
    update_first_col(t);
}

void delete_cell(data_table& t) {
    GtkTreeIter iter;
    // Removal runs from the last index to the first, so the indices still to be removed keep
    // pointing at their rows.
    for (auto r = t.rows.rbegin(); r != t.rows.rend(); ++r)
        if (row_at(t, *r, &iter)) gtk_list_store_remove(list_of(t), &iter);
    update_first_col(t);
}

void update_first_col(data_table& t) {
    GtkTreeModel* model = GTK_TREE_MODEL(list_of(t));
    GtkTreeIter iter;
    int n = 0;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
         ok = gtk_tree_model_iter_next(model, &iter))
        gtk_list_store_set(list_of(t), &iter, kRowColumn, ++n, -1);
    gtk_tree_selection_unselect_all(selection_of(t));
    // The stored indices no longer match the renumbered rows, so they are dropped with the
    // selection.
    t.rows.clear();
    fit_columns(t);
}
