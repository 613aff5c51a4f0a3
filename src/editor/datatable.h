// The data table of a curve: its points as an editable list of rows (row
// number, x, y) in a window of its own. Every edit stays in the list until
// Apply writes the rows into the curve; Cancel and the window's close button
// drop them. A table is bound to its curve's identity: when the curve gets a
// new result or its project closes, the table closes without writing.
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "editor/tablepoints.h"

// Columns of the list behind the table.
enum table_column { kRowColumn = 0, kXColumn = 1, kYColumn = 2 };

// The view record of one open table window.
struct data_table {
    model::curve_id key;
    GtkWidget* window = nullptr;
    GtkWidget* view = nullptr;
    // Rows selected when the table's menu was last opened, in table order:
    // the rows its row operations act on.
    std::vector<int> rows;
};

// "_Edit data" submenu items of a curve window; user data = the item's
// data-set reference (set_ref): the table of that data set is built, or
// presented again with its pending edits.
void edit_data(GtkWidget* item, gpointer set);
// Opens the table of the curve named by `key` (the same window while one is
// open) and returns its record; nullptr when there is no such curve.
data_table* open_data_table(const model::curve_id& key);
// The open table of the curve, or nullptr.
data_table* find_data_table(const model::curve_id& key);

// Builds the list of three columns holding the points.
GtkListStore* fill_data_model(const table_points& points);
// The view of the table, on a list filled from the curve's points.
GtkWidget* setview(data_table& t);

// Apply: the rows become the curve's points, in table order, and the table
// closes.
void validate_changes(data_table& t);
// Closes the table without writing.
void cancel_changes(data_table& t);

// Close the tables of one curve, or of every curve of a project, without
// writing (the curve got a new result, the project is closing).
void close_data_table(const model::curve_id& key);
void close_data_tables(model::project_id project);
// Closes every table (the workspace is being reset).
void forget_data_tables();

// Sizes each column to its widest text, value or header, so that every
// value reads whole.
void fit_columns(const data_table& t);

// The list of a table's view.
GtkListStore* list_of(const data_table& t);
