// Cell edits and the constant that the y column is shifted or scaled by.
#include <functional>

#include "editor/tableops.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/seam.h"

namespace {

// The text a cell editor started with (data of the cell renderer).
constexpr const char* kStartText = "start-text";
constexpr int kLabelWidth = 200;
constexpr int kEntryWidth = 100;

// Asks for the constant in a modal dialog pre-filled with 1; nothing when the
// dialog is not answered with OK. Text that is not a number gives 0.
bool ask_constant(const char* title, const char* label, double* value) {
    GtkWidget* dialog = dialogmodal(nullptr, title);
    GtkWidget* row = gtk_hbox_new(FALSE, 0);
    GtkWidget* text = gtk_label_new(label);
    gtk_widget_set_size_request(text, kLabelWidth, -1);
    GtkWidget* entry = gtk_entry_new();
    gtk_widget_set_name(entry, "constant");
    gtk_widget_set_size_request(entry, kEntryWidth, -1);
    gtk_entry_set_alignment(GTK_ENTRY(entry), 1.0);
    gtk_entry_set_text(GTK_ENTRY(entry), format_double(1.0).c_str());
    gtk_box_pack_start(GTK_BOX(row), text, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), entry, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), row, TRUE, TRUE, 0);
    gtk_widget_show_all(row);
    const bool ok = seam().run_modal(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
    if (ok) *value = read_number(gtk_entry_get_text(GTK_ENTRY(entry)));
    gtk_widget_destroy(dialog);
    return ok;
}

// Replaces every y of the table by f(y), whatever is selected.
void map_last_col(data_table& t, const std::function<double(double)>& f) {
    GtkTreeModel* model = GTK_TREE_MODEL(list_of(t));
    GtkTreeIter iter;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
         ok = gtk_tree_model_iter_next(model, &iter)) {
        double y = 0;
        gtk_tree_model_get(model, &iter, kYColumn, &y, -1);
        gtk_list_store_set(list_of(t), &iter, kYColumn, f(y), -1);
    }
    gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(GTK_TREE_VIEW(t.view)));
    fit_columns(t);
}

}  // namespace

void start_cell_edit(GtkCellRenderer* cell, GtkCellEditable* editable, const gchar* path,
                     gpointer table) {
    const auto& t = *static_cast<const data_table*>(table);
    const int column = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(cell), "column"));
    GtkTreeIter iter;
    if (!GTK_IS_ENTRY(editable) ||
        !gtk_tree_model_get_iter_from_string(GTK_TREE_MODEL(list_of(t)), &iter, path))
        return;
    double v = 0;
    gtk_tree_model_get(GTK_TREE_MODEL(list_of(t)), &iter, column, &v, -1);
    const std::string text = format_exact(v);
    gtk_entry_set_text(GTK_ENTRY(editable), text.c_str());
    gtk_editable_select_region(GTK_EDITABLE(editable), 0, -1);
    g_object_set_data_full(G_OBJECT(cell), kStartText, g_strdup(text.c_str()), g_free);
}

void edit_cell(GtkCellRendererText* cell, const gchar* path, const gchar* text, gpointer table) {
    const auto& t = *static_cast<const data_table*>(table);
    const int column = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(cell), "column"));
    const auto* start = static_cast<const gchar*>(g_object_get_data(G_OBJECT(cell), kStartText));
    const bool unchanged = start && g_strcmp0(start, text) == 0;
    g_object_set_data(G_OBJECT(cell), kStartText, nullptr);
    GtkTreeIter iter;
    if (unchanged || !gtk_tree_model_get_iter_from_string(GTK_TREE_MODEL(list_of(t)), &iter, path))
        return;
    gtk_list_store_set(list_of(t), &iter, column, read_number(text), -1);
    fit_columns(t);
}

// The table is found again by its key after the dialog: it may have closed
// while the dialog ran.
void add_to_column(data_table& t) {
    const model::curve_id key = t.key;
    double value = 0;
    if (!ask_constant("Add constant to column", "Add constant to last column", &value)) return;
    if (data_table* still = find_data_table(key)) add_to_last_col(*still, value);
}

void multiply_column(data_table& t) {
    const model::curve_id key = t.key;
    double value = 0;
    if (!ask_constant("Mulitply column by constant", "Multiply last column by constant", &value))
        return;
    if (data_table* still = find_data_table(key)) multiply_last_col(*still, value);
}

void add_to_last_col(data_table& t, double value) {
    map_last_col(t, [value](double y) { return y + value; });
}

void multiply_last_col(data_table& t, double value) {
    map_last_col(t, [value](double y) { return y * value; });
}
