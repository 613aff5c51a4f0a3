// The data table of a curve, driven through its real widgets: opened from
// the plot window's "_Edit data" submenu, rows changed through the table's
// menu, cells and constant dialogs, written back by Apply, dropped by Cancel
// and the close button, and closed with its curve when the curve gets a new
// result or its project closes.
#include <fstream>
#include <sstream>
#include <vector>

#include "../model/locale_scope.h"
#include "curvewin_fixture.h"
#include "editor/datatable.h"
#include "editor/tableops.h"
#include "curves/popmenu.h"
#include "curves/registry.h"
#include "curves/writecurve.h"
#include "project/lifecycle.h"
#include "project/project.h"

namespace {

// The five points SetUp stores as G(r); numbered(kX, kY) turns them into the rows (1, 1, 10) to
// (5, 5, 50).
const std::vector<double> kX = {1, 2, 3, 4, 5};
const std::vector<double> kY = {10, 20, 30, 40, 50};

// One table row: the row number n the table shows, then the point's x and y. Equality is exact on
// all three, and operator<< below lets gtest print rows when a comparison fails.
struct row {
    int n;
    double x, y;
    bool operator==(const row& o) const { return n == o.n && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& os, const row& r) {
    return os << "(" << r.n << ", " << r.x << ", " << r.y << ")";
}

// Reads every row of the table's list store in order, from the first iterator until iter_next
// fails. An empty store gives an empty vector, because get_iter_first then returns FALSE.
std::vector<row> rows_of(const data_table& t) {
    std::vector<row> rows;
    GtkTreeModel* model = GTK_TREE_MODEL(list_of(t));
    GtkTreeIter iter;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
         ok = gtk_tree_model_iter_next(model, &iter)) {
        row r{};
        // Columns 0, 1 and 2 go into n, x and y; the -1 ends gtk_tree_model_get's argument list.
        gtk_tree_model_get(model, &iter, 0, &r.n, 1, &r.x, 2, &r.y, -1);
        rows.push_back(r);
    }
    return rows;
}

// Rows numbered 1..n holding these points.
std::vector<row> numbered(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<row> rows;
    // Numbers rows from 1 by position in x: numbered({1, 2}, {5, 6}) is {(1, 1, 5), (2, 2, 6)}. y
    // needs at least as many values as x.
    for (size_t i = 0; i < x.size(); ++i) rows.push_back({static_cast<int>(i + 1), x[i], y[i]});
    return rows;
}

int selected_count(const data_table& t) {
    return gtk_tree_selection_count_selected_rows(gtk_tree_view_get_selection(GTK_TREE_VIEW(t.view)));
}

// What a cell shows, as the view draws it.
std::string shown_text(const data_table& t, int index, int column) {
    // Loads the column's renderers with the row's values exactly as the view does before drawing,
    // then reads the first renderer's "text" property. So y = 20 comes back as the formatted
    // "20.000000", not as the stored number.
    GtkTreeViewColumn* col = gtk_tree_view_get_column(GTK_TREE_VIEW(t.view), column);
    GtkTreeIter iter;
    gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(list_of(t)), &iter, nullptr, index);
    gtk_tree_view_column_cell_set_cell_data(col, GTK_TREE_MODEL(list_of(t)), &iter, FALSE, FALSE);
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(col));
    gchar* text = nullptr;
    // g_object_get hands back a copy of the string, which is freed once it is in s; a renderer
    // without text gives "".
    g_object_get(cells->data, "text", &text, nullptr);
    g_list_free(cells);
    std::string s = text ? text : "";
    g_free(text);
    return s;
}

// Every test starts with G(r), curve (3, 1) of the active project, holding the five points with
// its plot window shown.
class DataTableTest : public CurveWindowTest {
protected:
    void SetUp() override {
        CurveWindowTest::SetUp();
        // The points are stored before the window is shown, so the window plots them.
        store(3, 1, kX, kY);
        show(3, 1);
    }

    // "_Edit data" of G(r)'s plot window, for G(r) itself.
    data_table& open_from_plot() {
        // Walks the plot window's popup from "_Edit data" through the active project's name and
        // "g(r)/G(r)" to "G(r)", activates it, and returns the table found under the curve's key.
        // It uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
        // returning void, and this one returns a reference.
        GtkWidget* menu = build_cpopmenu(id_of(3, 1));
        GtkWidget* sets = submenu(menu, "_Edit data");
        EXPECT_NE(sets, nullptr);
        GtkWidget* curves = submenu(submenu(sets, active().name), "g(r)/G(r)");
        EXPECT_NE(curves, nullptr);
        gtk_menu_item_activate(GTK_MENU_ITEM(item(curves, "G(r)")));
        // The menu is destroyed once its item has run; settle() then processes pending events so
        // the table window exists before the lookup.
        gtk_widget_destroy(menu);
        settle();
        data_table* t = find_data_table(key_of(ws.activep, 3, 1));
        EXPECT_NE(t, nullptr);
        return *t;
    }

    // Replaces the whole selection. unselect_all clears rows that are not listed, so an empty list
    // leaves no row selected. Indices are 0-based positions, so the row numbered 3 is index 2.
    static void select(data_table& t, const std::vector<int>& rows) {
        GtkTreeSelection* sel = gtk_tree_view_get_selection(GTK_TREE_VIEW(t.view));
        gtk_tree_selection_unselect_all(sel);
        for (int r : rows) {
            GtkTreePath* path = gtk_tree_path_new_from_indices(r, -1);
            gtk_tree_selection_select_path(sel, path);
            gtk_tree_path_free(path);
        }
    }

    // Opens the table's menu as the right button does (the selection is read
    // first) and chooses an item; "Before" and "After" are in "_Insert row(s)".
    static void choose_in_menu(data_table& t, const std::string& label) {
        get_tree_data(t);
        GtkWidget* menu = build_tabpopmenu(t);
        GtkWidget* i = item(menu, label);
        // When the label is not a top-level item, it falls back to the submenu, so "Before" and
        // "After" can be passed directly. ASSERT returns from this void helper with the label in
        // the failure message.
        if (!i) i = item(submenu(menu, "_Insert row(s)"), label);
        ASSERT_NE(i, nullptr) << label;
        gtk_menu_item_activate(GTK_MENU_ITEM(i));
        gtk_widget_destroy(menu);
    }

    // Answers the constant dialog: OK with `text` in its entry.
    void answer_constant(const char* text) {
        // Installs a modal hook that stays in place for every later dialog until replaced. It
        // records the dialog's title and the entry's prefilled text, types `text`, and answers OK.
        // `text` is captured as a pointer, so it must outlive the dialog; string literals do.
        seam_.on_modal = [this, text](GtkDialog* d) {
            dialog_title_ = gtk_window_get_title(GTK_WINDOW(d));
            GtkWidget* entry = named(GTK_WIDGET(d), "constant");
            EXPECT_NE(entry, nullptr);
            prefilled_ = gtk_entry_get_text(GTK_ENTRY(entry));
            gtk_entry_set_text(GTK_ENTRY(entry), text);
            return GTK_RESPONSE_OK;
        };
    }

    // Emits "edited" on the column's first renderer with the row index as the path string ("1" is
    // the second row), as GTK does when an edit is committed, without opening an editor. Column 0
    // holds the number, 1 holds x and 2 holds y.
    static void edit(data_table& t, int index, int column, const char* text) {
        GtkTreeViewColumn* col = gtk_tree_view_get_column(GTK_TREE_VIEW(t.view), column);
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(col));
        const std::string path = std::to_string(index);
        g_signal_emit_by_name(cells->data, "edited", path.c_str(), text);
        g_list_free(cells);
    }

    // Finds the button by its widget name inside the table's window ("table-apply" or
    // "table-cancel"), clicks it, and lets the resulting work run.
    static void press(const data_table& t, const char* button) {
        gtk_button_clicked(GTK_BUTTON(named(t.window, button)));
        settle();
    }

    // A pointer button pressed (and for the left button released) on row
    // `index` of the table, or below the rows when there is none, as the view
    // gets it from the display.
    static void click_row(const data_table& t, int index, guint number, guint state = 0) {
        GtkTreeView* view = GTK_TREE_VIEW(t.view);
        // The default 50 by 20 area is used only when index < 0. It aims 30 px above the view's
        // bottom edge (y = a.height - 20), at x 25, which lies below the last row when the rows do
        // not fill the view.
        GdkRectangle area{0, 0, 50, 20};
        if (index >= 0) {
            GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
            // Scrolls first so that row 10 of twelve lies inside the bin window, and settles so
            // the scroll has happened before the row's area is measured.
            gtk_tree_view_scroll_to_cell(view, path, nullptr, FALSE, 0, 0);
            settle();
            gtk_tree_view_get_background_area(view, path, gtk_tree_view_get_column(view, 1), &area);
            gtk_tree_path_free(path);
        } else {
            GtkAllocation a;
            gtk_widget_get_allocation(t.view, &a);
            area.y = a.height - 30;
        }
        for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
            // For the right button only the press is sent, because the popped-up menu takes the
            // pointer and would get the release.
            if (type == GDK_BUTTON_RELEASE && number == 3) break;  // the menu takes it
            GdkEvent* e = gdk_event_new(type);
            // gdk_event_free drops a reference on the event's window, so the event is given its
            // own.
            e->button.window = GDK_WINDOW(g_object_ref(gtk_tree_view_get_bin_window(view)));
            // Coordinates are relative to the bin window and aim at the centre of the row's cell
            // in column 1.
            e->button.x = area.x + area.width / 2;
            e->button.y = area.y + area.height / 2;
            e->button.button = number;
            e->button.state = state;
            e->button.time = GDK_CURRENT_TIME;
            gtk_main_do_event(e);
            gdk_event_free(e);
        }
        settle();
    }

    // The table's menu that a right click popped up, or nullptr.
    static GtkWidget* popped_menu() {
        // Popup menus sit in their own toplevel window. Only a visible one whose child is a
        // GtkMenu tagged "table-key" counts, which tells the table's menu apart from any other
        // menu. The first match is returned.
        GtkWidget* found = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* l = windows; l && !found; l = l->next) {
            GtkWidget* child = gtk_bin_get_child(GTK_BIN(l->data));
            if (gtk_widget_get_visible(GTK_WIDGET(l->data)) && child && GTK_IS_MENU(child) &&
                g_object_get_data(G_OBJECT(child), "table-key"))
                found = child;
        }
        g_list_free(windows);
        return found;
    }

    // Chooses an item of the popped-up menu (or of its "_Insert row(s)").
    static void choose_popped(const std::string& label) {
        // Activating an item of a popped-up menu does not hide the menu, so it is deactivated here
        // before settle() runs the pending work.
        GtkWidget* menu = popped_menu();
        ASSERT_NE(menu, nullptr) << "no menu popped up";
        GtkWidget* i = item(menu, label);
        if (!i) i = item(submenu(menu, "_Insert row(s)"), label);
        ASSERT_NE(i, nullptr) << label;
        gtk_menu_item_activate(GTK_MENU_ITEM(i));
        gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu));
        settle();
    }

    // Each selected path is reduced to its first index, its row position, in the order the
    // selection returns them; the paths are freed with gtk_tree_path_free.
    static std::vector<int> selected_rows(const data_table& t) {
        std::vector<int> rows;
        GList* paths = gtk_tree_selection_get_selected_rows(gtk_tree_view_get_selection(GTK_TREE_VIEW(t.view)), nullptr);
        for (GList* l = paths; l; l = l->next)
            rows.push_back(gtk_tree_path_get_indices(static_cast<GtkTreePath*>(l->data))[0]);
        g_list_free_full(paths, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
        return rows;
    }

    // Set by answer_constant's hook; each dialog overwrites the values of the one before.
    std::string dialog_title_;
    std::string prefilled_;
};

TEST_F(DataTableTest, OpensFromThePlotWindowWithOneRowPerPoint) {
    data_table& t = open_from_plot();
    // The rows come straight from the curve: one numbered row per stored point.
    EXPECT_EQ(rows_of(t), numbered(kX, kY));
    EXPECT_TRUE(gtk_widget_get_visible(t.window));
    // The window title, the empty-looking " " title of the number column, the x axis title and
    // "project\nG(r)" over the y column are each compared verbatim.
    EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(t.window))), active().name + " - G(r)");
    EXPECT_STREQ(gtk_tree_view_column_get_title(gtk_tree_view_get_column(GTK_TREE_VIEW(t.view), 0)), " ");
    EXPECT_EQ(std::string(gtk_tree_view_column_get_title(gtk_tree_view_get_column(GTK_TREE_VIEW(t.view), 1))),
              curve_at(3, 1).x_axis_title);
    EXPECT_EQ(std::string(gtk_tree_view_column_get_title(gtk_tree_view_get_column(GTK_TREE_VIEW(t.view), 2))),
              active().name + "\nG(r)");
    EXPECT_EQ(shown_text(t, 1, 2), "20.000000");
    // The menu as laid out, with its headings.
    get_tree_data(t);
    // get_tree_data runs before the menu is built, as choose_in_menu does.
    GtkWidget* menu = build_tabpopmenu(t);
    EXPECT_EQ(labels(menu), (std::vector<std::string>{
                                "Cell based operations", "-", "_Copy selected row(s)", "_Insert row(s)",
                                "_Delete row(s)", "-", "Column based operations", "-",
                                "_Add constant to last column", "_Multiply last column by constant"}));
    EXPECT_EQ(labels(submenu(menu, "_Insert row(s)")), (std::vector<std::string>{"Before", "After"}));
    gtk_widget_destroy(menu);
    // Apply without a change keeps the points.
    press(t, "table-apply");
    EXPECT_EQ(find_data_table(key_of(ws.activep, 3, 1)), nullptr);
    EXPECT_EQ(curve_at(3, 1).data[0], kX);
    EXPECT_EQ(curve_at(3, 1).data[1], kY);
}

// One parameter of the operation test. `selected` is applied before the action. With `item` set to
// nullptr, `typed` goes into the x cell of row index 1. x and y give both the expected rows,
// through numbered, and the points expected after Apply.
struct operation {
    const char* name;
    std::vector<int> selected;  // row indices
    const char* item;           // menu item, or nullptr for a cell edit
    const char* typed;          // text for the constant dialog or the cell
    std::vector<double> x, y;   // the points after Apply
};

class TableOperationTest : public DataTableTest, public ::testing::WithParamInterface<operation> {};

// Each operation on the five points, then Apply: the table renumbers, keeps
// no row selected and gives the curve exactly its rows.
TEST_P(TableOperationTest, ChangesTheRowsAndApplyWritesThem) {
    // All operations start from the five points in a freshly opened table.
    const operation& op = GetParam();
    data_table& t = open_from_plot();
    select(t, op.selected);
    if (op.item) {
        if (op.typed) answer_constant(op.typed);
        choose_in_menu(t, op.item);
        if (op.typed) {
            // The constant dialog opens prefilled with "1.000000"; AddThePrefilledOne types that
            // value back and so adds 1.
            EXPECT_EQ(prefilled_, "1.000000");
        }
    } else {
        edit(t, 1, 1, op.typed);
    }
    EXPECT_EQ(rows_of(t), numbered(op.x, op.y));
    if (op.item) {
        // Only menu operations are checked for an empty selection, because a cell edit never goes
        // through the menu.
        EXPECT_EQ(selected_count(t), 0);
    }
    // c is a reference, so after the press it shows what Apply wrote into the same curve.
    const curve& c = curve_at(3, 1);
    EXPECT_EQ(c.data[1], kY) << "nothing is written before Apply";
    press(t, "table-apply");
    EXPECT_EQ(c.ndata, static_cast<int>(op.x.size()));
    EXPECT_EQ(c.data[0], op.x);
    EXPECT_EQ(c.data[1], op.y);
}

// Worked cases. With rows 1 to 3 selected (points 2, 3 and 4), "Before" puts three zero rows ahead
// of point 2, and "After" puts them after point 4, ahead of point 5. With nothing selected,
// "Before" changes nothing. Adding and multiplying act on every y whatever is selected:
// AddThePrefilledOne selects row 2, yet all y gain 1. Text as a constant leaves y when added but
// zeroes it when multiplied, and text in a cell stores 0. Test names come from `name`.
INSTANTIATE_TEST_SUITE_P(
    Rows, TableOperationTest,
    ::testing::Values(
        operation{"InsertWithNothingSelected", {}, "Before", nullptr, kX, kY},
        operation{"InsertThreeBefore", {1, 2, 3}, "Before", nullptr, {1, 0, 0, 0, 2, 3, 4, 5},
                  {10, 0, 0, 0, 20, 30, 40, 50}},
        operation{"InsertThreeAfter", {1, 2, 3}, "After", nullptr, {1, 2, 3, 4, 0, 0, 0, 5},
                  {10, 20, 30, 40, 0, 0, 0, 50}},
        operation{"DeleteSecondAndFourth", {1, 3}, "_Delete row(s)", nullptr, {1, 3, 5}, {10, 30, 50}},
        operation{"DeleteAll", {0, 1, 2, 3, 4}, "_Delete row(s)", nullptr, {}, {}},
        operation{"AddThePrefilledOne", {2}, "_Add constant to last column", "1.000000", kX,
                  {11, 21, 31, 41, 51}},
        operation{"AddText", {}, "_Add constant to last column", "abc", kX, kY},
        operation{"MultiplyByTwo", {}, "_Multiply last column by constant", "2", kX,
                  {20, 40, 60, 80, 100}},
        operation{"MultiplyByAFraction", {}, "_Multiply last column by constant", "0.5", kX,
                  {5, 10, 15, 20, 25}},
        operation{"MultiplyByText", {}, "_Multiply last column by constant", "abc", kX, {0, 0, 0, 0, 0}},
        operation{"EditToAnExponent", {}, nullptr, "1.5e3", {1, 1500, 3, 4, 5}, kY},
        operation{"EditToText", {}, nullptr, "x", {1, 0, 3, 4, 5}, kY}),
    [](const ::testing::TestParamInfo<operation>& i) { return std::string(i.param.name); });

TEST_F(DataTableTest, TheConstantDialogsAreTitledAsTheyAlwaysWere) {
    data_table& t = open_from_plot();
    // One hook answers both dialogs with "1": the multiply keeps y, then the add turns y into 11
    // to 51.
    answer_constant("1");
    choose_in_menu(t, "_Multiply last column by constant");
    EXPECT_EQ(dialog_title_, "Mulitply column by constant");
    choose_in_menu(t, "_Add constant to last column");
    EXPECT_EQ(dialog_title_, "Add constant to column");
    // Closing the dialog changes nothing.
    seam_.on_modal = [](GtkDialog*) { return GTK_RESPONSE_CLOSE; };
    choose_in_menu(t, "_Multiply last column by constant");
    EXPECT_EQ(rows_of(t), numbered(kX, {11, 21, 31, 41, 51}));
}

// Cells and copied rows use a decimal point, also under a decimal-comma
// locale (the gui_decimal_comma run sets one in the environment).
TEST_F(DataTableTest, CopiedRowsAndEditedCellsUseADecimalPoint) {
    data_table& t = open_from_plot();
    locale_scope environment;
    // "2.25" is read with a decimal point even under the locale set here, giving y = 2.25 in the
    // first row.
    edit(t, 0, 2, "2.25");
    EXPECT_EQ(rows_of(t)[0].y, 2.25);
    edit(t, 1, 1, "1.5e3");
    EXPECT_EQ(shown_text(t, 1, 1), "1500.000000");

    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    // The clipboard is preset so that a copy with nothing selected can be told from a copy of
    // empty text.
    gtk_clipboard_set_text(clipboard, "before", -1);
    select(t, {});
    choose_in_menu(t, "_Copy selected row(s)");
    gchar* kept = gtk_clipboard_wait_for_text(clipboard);
    EXPECT_STREQ(kept, "before") << "nothing selected: the clipboard keeps its text";
    g_free(kept);

    select(t, {0, 1});
    choose_in_menu(t, "_Copy selected row(s)");
    gchar* text = gtk_clipboard_wait_for_text(clipboard);
    // The expected format is one line per selected row: number, tab, x, tab, y, with six decimals,
    // carrying both earlier edits.
    EXPECT_STREQ(text, "1\t1.000000\t2.250000\n2\t1500.000000\t20.000000\n");
    g_free(text);
}

TEST_F(DataTableTest, CancelAndTheCloseButtonDropTheEdits) {
    const model::curve_id key = key_of(ws.activep, 3, 1);
    // The first pass uses Cancel; the second sends the window the GDK_DELETE event that the title
    // bar's close button produces.
    for (const bool close_button : {false, true}) {
        data_table& t = open_from_plot();
        // Each pass opens a new table: the previous one was dropped, so its deleted row and edited
        // cell are gone.
        EXPECT_EQ(rows_of(t), numbered(kX, kY)) << "built afresh from the curve";
        edit(t, 0, 1, "99");
        select(t, {2});
        choose_in_menu(t, "_Delete row(s)");
        if (close_button) {
            GdkEvent* e = gdk_event_new(GDK_DELETE);
            // The window reference is added for the same reason as in click_row.
            e->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(t.window)));
            gtk_main_do_event(e);
            gdk_event_free(e);
            settle();
        } else {
            press(t, "table-cancel");
        }
        EXPECT_EQ(find_data_table(key), nullptr);
        EXPECT_EQ(curve_at(3, 1).data[0], kX);
        EXPECT_EQ(curve_at(3, 1).data[1], kY);
    }
}

// The submenu offers the plotted curve and its shown sets; a set's table
// writes into that set's curve only.
TEST_F(DataTableTest, AShownSetIsEditedFromAnotherPlot) {
    // A second curve, (3, 3), is stored and added to G(r)'s plot through "_Add data set". The plot
    // is shown again after the store.
    store(3, 3, {1, 2}, {5, 6});
    show(3, 1);
    const std::string other = curve_at(3, 3).name;
    GtkWidget* menu = build_cpopmenu(id_of(3, 1));
    GtkWidget* add = submenu(submenu(submenu(menu, "_Add data set"), active().name), "g(r)/G(r)");
    ASSERT_NE(add, nullptr);
    gtk_menu_item_activate(GTK_MENU_ITEM(item(add, other)));
    gtk_widget_destroy(menu);

    menu = build_cpopmenu(id_of(3, 1));
    GtkWidget* sets = submenu(submenu(submenu(menu, "_Edit data"), active().name), "g(r)/G(r)");
    ASSERT_NE(sets, nullptr);
    // The plotted curve comes first, then the added set.
    EXPECT_EQ(labels(sets), (std::vector<std::string>{"G(r)", other}));
    gtk_menu_item_activate(GTK_MENU_ITEM(item(sets, other)));
    gtk_widget_destroy(menu);
    data_table* t = find_data_table(key_of(ws.activep, 3, 3));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(rows_of(*t), numbered({1, 2}, {5, 6}));
    edit(*t, 0, 2, "9");
    // Apply writes the edited y only into curve (3, 3); G(r) keeps kY.
    press(*t, "table-apply");
    EXPECT_EQ(curve_at(3, 3).data[1], (std::vector<double>{9, 6}));
    EXPECT_EQ(curve_at(3, 1).data[1], kY);
}

// The menu of a right click acts on the rows highlighted when it shows: a
// click on a row outside the highlight highlights that row alone (click
// row 1, shift-click row 3, right-click row 10: row 10 goes), a click inside
// it keeps it.
TEST_F(DataTableTest, TheRightButtonActsOnTheHighlightedRows) {
    // Twelve points, x = i and y = 10 i, so row 10 (index 9) exists.
    std::vector<double> x, y;
    for (int i = 1; i <= 12; ++i) {
        x.push_back(i);
        y.push_back(10 * i);
    }
    store(3, 1, x, y);
    data_table& t = open_from_plot();
    // A left click on index 0 and a shift-click on index 2 select the range 0 to 2. A right click
    // on index 9, outside that range, selects index 9 alone, and the delete removes the point (10,
    // 100).
    click_row(t, 0, 1);
    click_row(t, 2, 1, GDK_SHIFT_MASK);
    EXPECT_EQ(selected_rows(t), (std::vector<int>{0, 1, 2}));
    click_row(t, 9, 3);
    EXPECT_EQ(selected_rows(t), std::vector<int>{9}) << "the menu shows over row 10 alone";
    choose_popped("_Delete row(s)");
    std::vector<double> kept_x = x, kept_y = y;
    kept_x.erase(kept_x.begin() + 9);
    kept_y.erase(kept_y.begin() + 9);
    EXPECT_EQ(rows_of(t), numbered(kept_x, kept_y));

    click_row(t, 0, 1);
    click_row(t, 2, 1, GDK_SHIFT_MASK);
    // A right click on index 1, inside the range 0 to 2, keeps all three rows, so the copy gives
    // three lines.
    click_row(t, 1, 3);
    EXPECT_EQ(selected_rows(t), (std::vector<int>{0, 1, 2})) << "a click inside keeps them";
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    choose_popped("_Copy selected row(s)");
    gchar* text = gtk_clipboard_wait_for_text(clipboard);
    EXPECT_STREQ(text, "1\t1.000000\t10.000000\n2\t2.000000\t20.000000\n3\t3.000000\t30.000000\n");
    g_free(text);
}

// Applied empty, a table is filled again from its menu: one row of zeros.
TEST_F(DataTableTest, AnEmptyTableTakesARowFromItsMenu) {
    // Each pass empties and applies the table, then reopens it. A right click below the rows shows
    // the menu, and "Before" or "After" adds one row of zeros. A second click below the rows
    // leaves no row highlighted, so the same item adds nothing.
    for (const char* where : {"Before", "After"}) {
        SCOPED_TRACE(where);
        data_table& t = open_from_plot();
        select(t, {0, 1, 2, 3, 4});
        choose_in_menu(t, "_Delete row(s)");
        press(t, "table-apply");
        ASSERT_EQ(curve_at(3, 1).ndata, 0);
        data_table& empty = open_from_plot();
        click_row(empty, -1, 3);
        choose_popped(where);
        EXPECT_EQ(rows_of(empty), numbered({0}, {0}));
        click_row(empty, -1, 3);
        choose_popped(where);
        EXPECT_EQ(rows_of(empty).size(), 1u) << "no row highlighted: nothing more";
        press(empty, "table-apply");
        EXPECT_EQ(curve_at(3, 1).data[0], std::vector<double>{0});
        // The five points and the shown plot are restored as SetUp left them, so the next pass
        // starts the same way.
        store(3, 1, kX, kY);
        show(3, 1);
    }
}

// The cell editor starts with the value as it is stored, digit for digit;
// Enter on it leaves the value as it was.
TEST_F(DataTableTest, EnterOnAnOpenedCellKeepsTheValue) {
    // Each value's editor text is compared with the stored value in full, not with the six-decimal
    // cell text; 1e-7 is one example. Enter on unchanged text keeps each value exactly, and only
    // index 1 is retyped, to 0.25.
    const std::vector<double> x = {1e-7, 0.123456789, -216056.240491, 1.5e10};
    store(3, 1, x, {1, 2, 3, 4});
    data_table& t = open_from_plot();
    GtkTreeView* view = GTK_TREE_VIEW(t.view);
    const char* const started[] = {"1e-07", "0.123456789", "-216056.240491", "1.5e+10"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(started[i]);
        GtkTreePath* path = gtk_tree_path_new_from_indices(i, -1);
        // start_editing TRUE opens the cell's entry and gives it focus, so the window's focus
        // widget is the editor.
        gtk_tree_view_set_cursor(view, path, gtk_tree_view_get_column(view, 1), TRUE);
        gtk_tree_path_free(path);
        GtkWidget* editor = gtk_window_get_focus(GTK_WINDOW(t.window));
        ASSERT_TRUE(GTK_IS_ENTRY(editor));
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(editor)), started[i]);
        if (i == 1) gtk_entry_set_text(GTK_ENTRY(editor), "0.25");
        gtk_widget_activate(editor);
        settle();
    }
    press(t, "table-apply");
    EXPECT_EQ(curve_at(3, 1).data[0], (std::vector<double>{1e-7, 0.25, -216056.240491, 1.5e10}));
}

// Every value and header reads whole: each column is as wide as its widest
// text.
TEST_F(DataTableTest, ColumnsAreWideEnoughForTheirTexts) {
    // Long numbers and a title with non-ASCII characters. Each text's pixel width, measured with
    // the view's font through a Pango layout, plus 8 must fit within its column.
    store(3, 1, {-216056.240491, 1.5e10, 2}, {1e-7, -3, 150000.25});
    curve_at(3, 1).x_axis_title = "g(r) - \u03c1 from slope, r [\u00c5]";
    data_table& t = open_from_plot();
    settle();
    GtkTreeView* view = GTK_TREE_VIEW(t.view);
    for (int col = 1; col <= 2; ++col) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(view, col);
        std::vector<std::string> texts{gtk_tree_view_column_get_title(column)};
        for (int row = 0; row < 3; ++row) texts.push_back(shown_text(t, row, col));
        for (const std::string& text : texts) {
            PangoLayout* layout = gtk_widget_create_pango_layout(t.view, text.c_str());
            int w = 0, h = 0;
            pango_layout_get_pixel_size(layout, &w, &h);
            g_object_unref(layout);
            EXPECT_GE(gtk_tree_view_column_get_width(column), w + 8) << text;
        }
    }
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(t.window), &width, &height);
    int columns = 0;
    // The window is at least as wide as the number, x and y columns together.
    for (int col = 0; col <= 2; ++col) columns += gtk_tree_view_column_get_width(gtk_tree_view_get_column(view, col));
    EXPECT_GE(width, columns) << "the window shows every column";
}

TEST_F(DataTableTest, EditDataAgainPresentsTheSameWindowWithItsEdits) {
    data_table& t = open_from_plot();
    GtkWidget* window = t.window;
    // An unapplied edit, y = 7 in the last row, must still be there when "_Edit data" is chosen
    // again.
    edit(t, 4, 2, "7");
    data_table& again = open_from_plot();
    EXPECT_EQ(&again, &t);
    EXPECT_EQ(again.window, window);
    EXPECT_EQ(rows_of(again).back(), (row{5, 5, 7}));
}

TEST_F(DataTableTest, TheEditedPointsAreDrawnAndSaved) {
    data_table& t = open_from_plot();
    // Deleting indices 0 and 1 leaves the points 3, 4 and 5. Setting the first y to -3 gives the
    // drawn y range -3 to 50.
    select(t, {0, 1});
    choose_in_menu(t, "_Delete row(s)");
    edit(t, 0, 2, "-3");
    curve& c = curve_at(3, 1);
    c.autoscale[1] = 1;  // the next drawing shows the y range of the points drawn
    press(t, "table-apply");
    ASSERT_EQ(c.ndata, 3);
    EXPECT_DOUBLE_EQ(c.cmin[1], -3) << "the plot drew the new points";
    EXPECT_DOUBLE_EQ(c.cmax[1], 50);

    // Queues the answer for the file chooser that write_curve opens. The saved file must hold -3
    // and no longer the deleted point's y of 10.
    seam_.files.push_back(FileChoice{path("g.dat"), 0});
    write_curve(nullptr, id_of(3, 1));
    std::ifstream in(path("g.dat"));
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_NE(s.str().find("-3.0000000000"), std::string::npos) << s.str();
    EXPECT_EQ(s.str().find("10.0000000000"), std::string::npos) << s.str();
}

// All rows deleted and applied: a curve without points, drawn as an empty
// frame; its button, its table and "Save data" still work.
TEST_F(DataTableTest, AnEmptyTableGivesACurveWithoutPoints) {
    // All five rows deleted and applied: ndata is 0 and both data vectors are empty.
    data_table& t = open_from_plot();
    select(t, {0, 1, 2, 3, 4});
    choose_in_menu(t, "_Delete row(s)");
    press(t, "table-apply");
    curve& c = curve_at(3, 1);
    EXPECT_EQ(c.ndata, 0);
    EXPECT_TRUE(c.data[0].empty() && c.data[1].empty());
    settle();
    EXPECT_TRUE(gtk_widget_get_visible(view_for(c).window));
    // The curve's button stays sensitive, and toggling it off hides the plot window; show brings
    // the window back.
    EXPECT_TRUE(gtk_widget_get_sensitive(view_for(c).button));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view_for(c).button), FALSE);
    EXPECT_FALSE(gtk_widget_get_visible(view_for(c).window));
    show(3, 1);
    EXPECT_TRUE(gtk_widget_get_visible(view_for(c).window));

    // Saving the empty curve creates the file and raises no message.
    seam_.files.push_back(FileChoice{path("empty.dat"), 0});
    write_curve(nullptr, id_of(3, 1));
    EXPECT_TRUE(seam_.messages.empty());
    std::ifstream in(path("empty.dat"));
    EXPECT_TRUE(in.good());

    // Reopening builds an empty table from the empty curve.
    data_table& refill = open_from_plot();
    EXPECT_TRUE(rows_of(refill).empty());
}

TEST_F(DataTableTest, ANewResultClosesTheTableWithoutWriting) {
    data_table& t = open_from_plot();
    edit(t, 0, 2, "99");
    // A new result stored while the table holds an unapplied edit closes the table. The curve gets
    // the new points, not the edit.
    store(3, 1, {7, 8}, {70, 80});
    EXPECT_EQ(find_data_table(key_of(ws.activep, 3, 1)), nullptr);
    EXPECT_EQ(curve_at(3, 1).data[0], (std::vector<double>{7, 8}));
    EXPECT_EQ(curve_at(3, 1).data[1], (std::vector<double>{70, 80}));
}

// The table of the first project's curve stays bound to it while another
// project comes and goes, and closes with its own project.
TEST_F(DataTableTest, ClosingAProjectClosesItsTablesOnly) {
    // Each key is taken while its project is active, because key_of reads ws.activep and
    // new_project changes it.
    const model::curve_id first = key_of(ws.activep, 3, 1);
    data_table& t = open_from_plot();
    edit(t, 0, 2, "99");
    new_project();
    fill_valid_settings();
    store(3, 1, {7, 8}, {70, 80});
    show(3, 1);
    const model::curve_id second = key_of(ws.activep, 3, 1);
    data_table& other = open_from_plot();
    EXPECT_EQ(rows_of(other), numbered({7, 8}, {70, 80}));

    seam_.save_choices = {SaveChoice::discard};  // it holds results not saved
    on_close_activate(nullptr, GINT_TO_POINTER(0));  // the first project
    settle();
    // Only the first project's table is closed. The second project's table still writes into its
    // own curve, which is ws.proj[0] once the first project is gone.
    EXPECT_EQ(find_data_table(first), nullptr);
    data_table* left = find_data_table(second);
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(nprojects(), 1);
    edit(*left, 1, 2, "81");
    press(*left, "table-apply");
    EXPECT_EQ(ws.proj[0].curves[3][1].data[1], (std::vector<double>{70, 81}));
}

}  // namespace
