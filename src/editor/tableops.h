// The operations of a data table: its menu, the row operations (copy, insert,
// delete, renumber), cell edits and the constant applied to the y column.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "editor/datatable.h"

// Reads the view's selected rows, in table order, into `t.rows`.
void get_tree_data(data_table& t);

// The table's menu for the rows read last (built anew each time).
GtkWidget* build_tabpopmenu(data_table& t);
// Reads the selection, builds the menu and pops it up for `event` (nullptr:
// the menu key).
void tabpopmenu(data_table& t, GdkEventButton* event);
gboolean on_data_event(GtkWidget* view, GdkEventButton* event, gpointer table);
gboolean view_tabpopup(GtkWidget* view, gpointer table);

// The selected rows, one line each: "%d\t%lf\t%lf\n" with a decimal point.
std::string copied_rows(const data_table& t);
// Puts the copied rows on the CLIPBOARD and hands them to the clipboard
// manager; with no row selected the clipboard keeps its content.
void copy_content(data_table& t);
// Inserts as many rows of zeros as are selected, before the first (where 0)
// or after the last (where 1) selected row; into an empty table, one row of
// zeros. Then renumbers.
void insert_cell(data_table& t, int where);
// Removes the selected rows; then renumbers.
void delete_cell(data_table& t);
// Writes 1..n into the row column and clears the selection.
void update_first_col(data_table& t);

// The cell editor starts with the value's shortest exact text ("1e-07"),
// and Enter on that text leaves the value as it is. The cell's column is
// its "column" data.
void start_cell_edit(GtkCellRenderer* cell, GtkCellEditable* editable, const gchar* path,
                     gpointer table);
// The cell "edited" handler.
void edit_cell(GtkCellRendererText* cell, const gchar* path, const gchar* text, gpointer table);

// The two constant dialogs, and what their OK does to the whole y column.
void add_to_column(data_table& t);
void multiply_column(data_table& t);
void add_to_last_col(data_table& t, double value);
void multiply_last_col(data_table& t, double value);
