/*
 * Shows a curve's points in an editable three-column tree view inside a window of its own, and
 * keeps one heap-allocated data_table record per open window in the tables list. open_data_table
 * creates the record and builds the window through build_window and setview. The window's destroy
 * signal runs forget, which drops the record. Apply, Cancel, the close button and the workspace
 * events all end in gtk_widget_destroy, and so in forget. validate_changes reads the list back
 * into points before closing, and column widths are fitted from the longest formatted value and
 * the header text.
 */
#include "editor/datatable.h"

#include <algorithm>
#include <memory>

#include "editor/tableops.h"
#include "plot/ref.h"
#include "project/project.h"
#include "base/numbers.h"
#include "base/placement.h"

namespace {

// Every open table window; a record goes with its window.
std::vector<std::unique_ptr<data_table>> tables;

// Pixel sizes of the window and its parts; the default width grows past 300 when the fitted
// columns need more (see build_window).
constexpr int kDefaultWidth = 300;
constexpr int kDefaultHeight = 600;
constexpr int kListHeight = 570;
constexpr int kButtonsHeight = 40;
// Least widths of the row-number and value columns; fit_columns only widens from here.
constexpr int kRowColumnWidth = 60;
constexpr int kValueColumnWidth = 110;  // at least this wide
// Room around a cell's or a header's text, and for the list's scroll bar.
constexpr int kCellPadding = 20;
constexpr int kScrollBarWidth = 30;

// Values are shown as "%f" with a decimal point, whatever the locale; only
// the rows on screen are ever formatted.
void show_cell(GtkTreeViewColumn*, GtkCellRenderer* cell, GtkTreeModel* model, GtkTreeIter* iter,
               gpointer column) {
    // The user data is the column index given in add_column: the row column holds an int, the x
    // and y columns a double.
    const int col = GPOINTER_TO_INT(column);
    std::string text;
    if (col == kRowColumn) {
        int n = 0;
        gtk_tree_model_get(model, iter, kRowColumn, &n, -1);
        text = format_int(n);
    } else {
        double v = 0;
        gtk_tree_model_get(model, iter, col, &v, -1);
        text = format_double(v);
    }
    g_object_set(cell, "text", text.c_str(), nullptr);
}

// A fixed-width column (rows of one fixed height keep a long list fast).
void add_column(data_table& t, int col, const std::string& title) {
    GtkCellRenderer* cell = gtk_cell_renderer_text_new();
    GtkTreeViewColumn* column = gtk_tree_view_column_new();
    gtk_tree_view_column_set_title(column, title.c_str());
    gtk_tree_view_column_pack_start(column, cell, TRUE);
    // Each cell is formatted on demand by show_cell from its column index rather than through a
    // text attribute, since the list stores numbers, not strings.
    gtk_tree_view_column_set_cell_data_func(column, cell, show_cell, GINT_TO_POINTER(col), nullptr);
    gtk_tree_view_column_set_alignment(column, 0.5);
    gtk_tree_view_column_set_resizable(column, TRUE);
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    // Starting width only: setview calls fit_columns right after, which may widen it.
    gtk_tree_view_column_set_fixed_width(column, col == kRowColumn ? kRowColumnWidth : kValueColumnWidth);
    if (col != kRowColumn) {
        // The user may drag a value column down to 100 pixels, below its fitted width.
        gtk_tree_view_column_set_min_width(column, 100);
        g_object_set(cell, "editable", TRUE, "xalign", 0.5, "yalign", 0.5, nullptr);
        // The column index rides on the renderer as object data, since the user data slot of the
        // edit signals carries the table record.
        g_object_set_data(G_OBJECT(cell), "column", GINT_TO_POINTER(col));
        // &t stays valid as long as the window: the record is owned through a unique_ptr in
        // tables, so growing the vector does not move it, and forget frees it only on the window's
        // destroy.
        g_signal_connect(cell, "editing-started", G_CALLBACK(start_cell_edit), &t);
        g_signal_connect(cell, "edited", G_CALLBACK(edit_cell), &t);
    }
    gtk_tree_view_append_column(GTK_TREE_VIEW(t.view), column);
}

// Width in pixels of a text (of one line or more) in the view's font.
int text_width(GtkWidget* view, const std::string& text) {
    // GRef drops the layout on return; only the width is used, the height is discarded.
    GRef<PangoLayout> layout(gtk_widget_create_pango_layout(view, text.c_str()));
    int w = 0;
    int h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    return w;
}

// The longest text a column shows: for the row numbers the last one, for
// values the "%f" of the largest or of the most negative value.
std::string widest_text(GtkTreeModel* model, int col) {
    // most and least start at 0, so a column of only positive values still compares its maximum
    // with the text of 0. Going by %f, values 3.5 and -12.25 give "3.500000" and "-12.250000", and
    // the longer, negative one wins; an empty list gives the text of 0.
    int rows = 0;
    double most = 0;
    double least = 0;
    GtkTreeIter iter;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
         ok = gtk_tree_model_iter_next(model, &iter)) {
        ++rows;
        if (col == kRowColumn) continue;
        double v = 0;
        gtk_tree_model_get(model, &iter, col, &v, -1);
        if (v > most) most = v;
        if (v < least) least = v;
    }
    // Row numbers run 1..rows, so the count itself is the widest number; 250 rows give "250", an
    // empty list "0".
    if (col == kRowColumn) return format_int(rows);
    const std::string high = format_double(most);
    const std::string low = format_double(least);
    // Characters are compared, not pixels, and ties go to the high text; text_width later measures
    // the winner.
    return high.size() >= low.size() ? high : low;
}

// The width of all columns, scroll bar included.
int columns_width(const data_table& t) {
    // Relies on the view's columns being appended in enum order, so view index 0..2 equals
    // kRowColumn..kYColumn.
    int width = kScrollBarWidth;
    for (int col = kRowColumn; col <= kYColumn; ++col)
        width += gtk_tree_view_column_get_fixed_width(gtk_tree_view_get_column(GTK_TREE_VIEW(t.view), col));
    return width;
}

// Destroy handler of the window: erasing the unique_ptr frees the record, so no code may use the
// table after its window is destroyed.
void forget(GtkWidget*, gpointer table) {
    const auto* t = static_cast<const data_table*>(table);
    tables.erase(std::remove_if(tables.begin(), tables.end(),
                                [t](const std::unique_ptr<data_table>& r) { return r.get() == t; }),
                 tables.end());
}

// Returning TRUE stops GTK's default delete handling, since cancel_changes has destroyed the
// window itself and dropped pending edits.
gboolean cancel_win(GtkWidget*, GdkEvent*, gpointer table) {
    cancel_changes(*static_cast<data_table*>(table));
    return TRUE;  // already gone
}

void cancel_but(GtkButton*, gpointer table) { cancel_changes(*static_cast<data_table*>(table)); }

void apply_but(GtkButton*, gpointer table) { validate_changes(*static_cast<data_table*>(table)); }

GtkWidget* button_row(data_table& t) {
    // Homogeneous box: Cancel and Apply get equal widths.
    GtkWidget* row = gtk_hbox_new(TRUE, 0);
    gtk_widget_set_size_request(row, -1, kButtonsHeight);
    GtkWidget* cancel = gtk_button_new_from_stock(GTK_STOCK_CANCEL);
    GtkWidget* apply = gtk_button_new_from_stock(GTK_STOCK_APPLY);
    gtk_widget_set_name(cancel, "table-cancel");
    gtk_widget_set_name(apply, "table-apply");
    gtk_box_pack_start(GTK_BOX(row), cancel, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(row), apply, TRUE, TRUE, 0);
    g_signal_connect(cancel, "clicked", G_CALLBACK(cancel_but), &t);
    g_signal_connect(apply, "clicked", G_CALLBACK(apply_but), &t);
    return row;
}

void build_window(data_table& t) {
    // Needs t.key set first, as open_data_table does.
    t.window = table_window(t.key);
    GtkWidget* box = gtk_vbox_new(FALSE, 0);
    gtk_container_add(GTK_CONTAINER(t.window), box);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
    gtk_widget_set_size_request(scrolled, -1, kListHeight);
    // setview must run before columns_width below, which reads the widths fit_columns set.
    gtk_container_add(GTK_CONTAINER(scrolled), setview(t));
    gtk_box_pack_start(GTK_BOX(box), scrolled, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), button_row(t), TRUE, TRUE, 0);
    // Wide enough for all fitted columns and the scroll bar, never narrower than 300; columns of
    // 60, 112 and 140 give 342.
    gtk_window_set_default_size(GTK_WINDOW(t.window), std::max(kDefaultWidth, columns_width(t)),
                                kDefaultHeight);
    // The title bar's close button acts as Cancel.
    g_signal_connect(t.window, "delete-event", G_CALLBACK(cancel_win), &t);
    g_signal_connect(t.window, "destroy", G_CALLBACK(forget), &t);
}

void destroy_windows(bool (*matches)(const data_table&, model::project_id), model::project_id project) {
    // Windows are gathered first because each gtk_widget_destroy runs forget, which erases from
    // tables; destroying inside the first loop would invalidate its iterators.
    std::vector<GtkWidget*> windows;
    for (const auto& t : tables)
        if (matches(*t, project)) windows.push_back(t->window);
    for (GtkWidget* w : windows) gtk_widget_destroy(w);
}

// A table never outlives its curve's points: a new result or the closing of
// the project closes it without writing.
void listen() {
    // The static's initialiser runs once, on the first call, so the workspace listener is
    // registered a single time however many tables are opened.
    static const bool done = [] {
        ws.add_listener([](const model::event& e) {
            if (e.what == model::event::curve_stored)
                close_data_table(e.curve());
            else if (e.what == model::event::project_closed)
                close_data_tables(e.project);
        });
        return true;
    }();
    (void)done;
}

}  // namespace

GtkListStore* fill_data_model(const table_points& points) {
    // Three columns in enum order: row number, x, y. The caller receives the store's own
    // reference.
    GtkListStore* list = gtk_list_store_new(3, G_TYPE_INT, G_TYPE_DOUBLE, G_TYPE_DOUBLE);
    // Unequal lengths are cut to the shorter: 5 x values and 4 y values give 4 rows, numbered 1 to
    // 4; insert position -1 appends.
    const size_t n = std::min(points.x.size(), points.y.size());
    for (size_t i = 0; i < n; ++i)
        gtk_list_store_insert_with_values(list, nullptr, -1, kRowColumn, static_cast<int>(i + 1),
                                          kXColumn, points.x[i], kYColumn, points.y[i], -1);
    return list;
}

GtkWidget* setview(data_table& t) {
    // The list is filled before the view sees it; the view holds the only
    // reference to it.
    GtkListStore* list = fill_data_model(points_of(t.key));
    t.view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(list));
    g_object_unref(list);
    gtk_widget_set_name(t.view, "data-table");
    gtk_tree_view_set_rules_hint(GTK_TREE_VIEW(t.view), TRUE);
    const table_headers headers = headers_of(t.key);
    // The row column gets a one-space title.
    add_column(t, kRowColumn, " ");
    add_column(t, kXColumn, headers.x);
    add_column(t, kYColumn, headers.y);
    // Runs once the list and all three columns exist, since it measures both.
    fit_columns(t);
    // Fixed-height mode requires every column to use fixed sizing, which add_column sets.
    gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(t.view), TRUE);
    // Multiple selection lets row operations act on several rows at once.
    gtk_tree_selection_set_mode(gtk_tree_view_get_selection(GTK_TREE_VIEW(t.view)),
                                GTK_SELECTION_MULTIPLE);
    g_signal_connect(t.view, "button-press-event", G_CALLBACK(on_data_event), &t);
    g_signal_connect(t.view, "popup-menu", G_CALLBACK(view_tabpopup), &t);
    return t.view;
}

data_table* find_data_table(const model::curve_id& key) {
    // Linear search; open_data_table keeps at most one table per key.
    for (const auto& t : tables)
        if (t->key == key) return t.get();
    return nullptr;
}

data_table* open_data_table(const model::curve_id& key) {
    // Nothing opens for a curve that does not exist.
    if (!table_curve_exists(key)) return nullptr;
    // Registered before the first table opens, so the new table is closed on its curve's next
    // result or its project's close.
    listen();
    data_table* t = find_data_table(key);
    if (!t) {
        tables.push_back(std::make_unique<data_table>());
        t = tables.back().get();
        t->key = key;
        build_window(*t);
        // Only a new window is placed; a table already open keeps its position and its unapplied
        // edits, and is just shown and raised.
        place_new_window(t->window);
    }
    gtk_widget_show_all(t->window);
    gtk_window_present(GTK_WINDOW(t->window));
    return t;
}

void edit_data(GtkWidget*, gpointer set) {
    const model::curve_id key = key_of_set(*static_cast<const set_ref*>(set));
    // Silently does nothing when the set's curve no longer exists.
    if (table_curve_exists(key)) open_data_table(key);
}

void fit_columns(const data_table& t) {
    GtkTreeModel* model = GTK_TREE_MODEL(list_of(t));
    for (int col = kRowColumn; col <= kYColumn; ++col) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(t.view), col);
        const int header = text_width(t.view, gtk_tree_view_column_get_title(column));
        const int cells = text_width(t.view, widest_text(model, col));
        // Example: a header 45 pixels wide asks 65, cells 92 wide ask 112, the least width is 110,
        // so the value column gets 112.
        const int least = col == kRowColumn ? kRowColumnWidth : kValueColumnWidth;
        gtk_tree_view_column_set_fixed_width(column,
                                             std::max({least, header + kCellPadding, cells + kCellPadding}));
    }
}

GtkListStore* list_of(const data_table& t) {
    return GTK_LIST_STORE(gtk_tree_view_get_model(GTK_TREE_VIEW(t.view)));
}

void validate_changes(data_table& t) {
    GtkTreeModel* model = GTK_TREE_MODEL(list_of(t));
    table_points points;
    // n only sizes the reserves; the loop below reads every row in list order.
    const int n = gtk_tree_model_iter_n_children(model, nullptr);
    points.x.reserve(n);
    points.y.reserve(n);
    GtkTreeIter iter;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
         ok = gtk_tree_model_iter_next(model, &iter)) {
        double x = 0, y = 0;
        // The row-number column is not read, so the curve gets points in the list's current order
        // whatever numbers the rows show.
        gtk_tree_model_get(model, &iter, kXColumn, &x, kYColumn, &y, -1);
        points.x.push_back(x);
        points.y.push_back(y);
    }
    // Copied first: cancel_changes destroys the window, whose destroy handler frees t, so t.key is
    // unusable after it.
    const model::curve_id key = t.key;
    cancel_changes(t);
    // Points are stored only after the table is gone from tables, so a close of this curve's table
    // raised while storing finds nothing to close.
    store_points(key, std::move(points));
}

// The destroy runs forget, which frees t; callers must not use t afterwards.
void cancel_changes(data_table& t) { gtk_widget_destroy(t.window); }

void close_data_table(const model::curve_id& key) {
    if (data_table* t = find_data_table(key)) cancel_changes(*t);
}

void close_data_tables(model::project_id project) {
    // Matches by the project part of each table's key.
    destroy_windows([](const data_table& t, model::project_id id) { return t.key.project == id; }, project);
}

void forget_data_tables() {
    // The project argument is ignored; every table matches.
    destroy_windows([](const data_table&, model::project_id) { return true; }, model::project_id{});
}
