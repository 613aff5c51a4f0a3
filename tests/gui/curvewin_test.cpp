// The window of a curve: how it is built, hidden and destroyed, its menus,
// the pointer read-out, the zoom drag and the context menu with its data-set
// submenus, all driven through real widgets and synthetic pointer events.
#include <cmath>

#include "curvewin_fixture.h"
#include "curves/curvewin.h"
#include "curves/popmenu.h"
#include "curves/registry.h"
#include "plot/ref.h"
#include "project/lifecycle.h"
#include "project/project.h"

namespace {

// G(r) from 0 to 10 with values from -1 to 4: autoscaled to x 0..10 and
// y -1.1..4.4 (a tenth added at each end).
const std::vector<double> kR = {0, 2.5, 5, 7.5, 10};
const std::vector<double> kG = {-1, 4, 0, 2, 1};

// The default 840 x 600 plot with its frame reaching the right edge: x 100
// to 840, y 530 (lower edge) to 0.
constexpr double kXMin = 100, kXMax = 840, kYMin = 530, kYMax = 0;

class PlotWindowTest : public CurveWindowTest {
protected:
    curve& gr() {
        store(3, 1, kR, kG);
        curve& c = show(3, 1);
        c.frame_pos[0][1] = kXMax / 840;
        return c;
    }
};

TEST_F(PlotWindowTest, BuiltOnFirstTickHiddenWhenClosedDestroyedByANewResult) {
    store(3, 1, kR, kG);
    curve& c = curve_at(3, 1);
    EXPECT_EQ(view_for(c).window, nullptr);
    show(3, 1);
    ASSERT_NE(view_for(c).window, nullptr);
    GtkWidget* window = view_for(c).window;
    EXPECT_TRUE(gtk_widget_get_visible(window));
    EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(window))), active().name + " - G(r)");
    EXPECT_EQ(c.wsize[0], 840);
    EXPECT_EQ(c.wsize[1], 600);
    GtkAllocation a;
    gtk_widget_get_allocation(window, &a);
    EXPECT_EQ(a.height, 600 + kMenuRowHeight);
    EXPECT_EQ(readout(c), " ");

    // Unticking hides the window; the window manager's close request too,
    // and it unticks the button; ticking shows the same window again.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view_for(c).button), FALSE);
    EXPECT_FALSE(gtk_widget_get_visible(window));
    show(3, 1);
    EXPECT_EQ(view_for(c).window, window);
    GdkEvent* close = gdk_event_new(GDK_DELETE);
    close->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    gtk_widget_event(window, close);
    gdk_event_free(close);
    settle();
    EXPECT_FALSE(gtk_widget_get_visible(window));
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(view_for(c).button)));
    show(3, 1);
    EXPECT_EQ(view_for(c).window, window);
    EXPECT_TRUE(gtk_widget_get_visible(window));

    // A new result destroys the window; the drawing properties stay.
    c.datac = {0, 0, 0, 65535};
    c.axmax[0] = 7;
    c.autoscale[0] = 0;
    store(3, 1, kR, kG);
    EXPECT_EQ(view_for(c).window, nullptr);
    EXPECT_EQ(view_for(c).plot, nullptr);
    EXPECT_EQ(view_for(c).pos_label, nullptr);
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(view_for(c).button)));
    EXPECT_EQ(c.datac.blue, 65535);
    show(3, 1);
    ASSERT_NE(view_for(c).window, nullptr);
    EXPECT_EQ(c.axmax[0], 7) << "a new result keeps the axis range";
}

TEST_F(PlotWindowTest, ANewInputHidesTheWindowsAndClosingTheProjectDestroysThem) {
    curve& c = gr();
    hide_curves(ws.activep, 3);
    EXPECT_FALSE(gtk_widget_get_visible(view_for(c).window));
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(view_for(c).button)));
    EXPECT_FALSE(gtk_widget_get_sensitive(view_for(c).button));
    show(3, 1);
    ASSERT_TRUE(gtk_widget_get_visible(view_for(c).window));
    bool destroyed = false;
    g_signal_connect(view_for(c).window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer flag) {
                         *static_cast<bool*>(flag) = true;
                     }),
                     &destroyed);
    close_project(ws.activep);
    settle();
    EXPECT_TRUE(destroyed);
}

TEST_F(PlotWindowTest, KeepsItsSizeWhenShownAgain) {
    curve& c = gr();
    gtk_window_resize(GTK_WINDOW(view_for(c).window), 500, 400 + kMenuRowHeight);
    settle();
    EXPECT_EQ(c.wsize[0], 500);
    EXPECT_EQ(c.wsize[1], 400);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view_for(c).button), FALSE);
    show(3, 1);
    EXPECT_EQ(c.wsize[0], 500);
    EXPECT_EQ(c.wsize[1], 400);
    // A window built anew for a new result takes the same size.
    store(3, 1, kR, kG);
    show(3, 1);
    EXPECT_EQ(c.wsize[0], 500);
    EXPECT_EQ(c.wsize[1], 400);
}

TEST_F(PlotWindowTest, FirstDrawingAutoscales) {
    const curve& c = gr();
    EXPECT_EQ(c.autoscale[0], 0);
    EXPECT_EQ(c.autoscale[1], 0);
    EXPECT_DOUBLE_EQ(c.axmin[0], 0);
    EXPECT_DOUBLE_EQ(c.axmax[0], 10);
    EXPECT_DOUBLE_EQ(c.axmin[1], -1.1);
    EXPECT_DOUBLE_EQ(c.axmax[1], 4.4);
}

TEST_F(PlotWindowTest, MenuRowOffersSavingExportEditingAndClosing) {
    curve& c = gr();
    GtkWidget* row = gtk_widget_get_parent(view_for(c).pos_label);
    GList* kids = gtk_container_get_children(GTK_CONTAINER(row));
    GtkWidget* bar = GTK_WIDGET(kids->data);
    g_list_free(kids);
    ASSERT_TRUE(GTK_IS_MENU_BAR(bar));
    EXPECT_EQ(labels(bar), (std::vector<std::string>{"_Data", "_Curve"}));
    GtkWidget* data = submenu(bar, "_Data");
    GtkWidget* curve_menu = submenu(bar, "_Curve");
    EXPECT_EQ(labels(data), (std::vector<std::string>{"_Save data", "-", "_Close"}));
    EXPECT_EQ(labels(curve_menu), (std::vector<std::string>{"E_dit curve", "_Export image"}));
    EXPECT_TRUE(gtk_widget_get_sensitive(item(curve_menu, "E_dit curve")));
    EXPECT_TRUE(gtk_widget_get_sensitive(item(curve_menu, "_Export image")));

    gtk_menu_item_activate(GTK_MENU_ITEM(item(data, "_Close")));
    EXPECT_FALSE(gtk_widget_get_visible(view_for(c).window));
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(view_for(c).button)));
}

struct readout_case {
    double x, y;
    const char* text;
};

TEST_F(PlotWindowTest, ReadoutFollowsThePointerLinearlyOnEveryScale) {
    curve& c = gr();
    // 740 columns for x 0..10, 530 rows for y 4.4..-1.1.
    const readout_case cases[] = {
        {100, 0, "(x= 0.000000, y= 4.400000)"},
        {840, 530, "(x= 10.000000, y= -1.100000)"},
        {470.7, 265.9, "(x= 5.000000, y= 1.650000)"},
        {99, 200, "Not in plot"},
        {841, 200, "Not in plot"},
        {300, 531, "Not in plot"},
    };
    for (const readout_case& k : cases) {
        motion(c, k.x, k.y, false);
        EXPECT_EQ(readout(c), k.text) << k.x << ", " << k.y;
    }
    // A logarithmic y axis reads the same: a linear interpolation.
    c.scale[1] = 1;
    update_curve({model::project_index{ws.activep}, 3, 1});
    settle();
    motion(c, 470.7, 265.9, false);
    EXPECT_EQ(readout(c), "(x= 5.000000, y= 1.650000)");
}

// A drag from press to release lasting `ms`, and the axis limits it must
// leave, from x 0..10 and y -1.1..4.4 in the 740 x 530 pixel frame.
struct zoom_case {
    const char* what;
    double x0, y0, x1, y1;
    guint32 ms;
    double xmin, xmax, ymin, ymax;
};

TEST_F(PlotWindowTest, DragZoomsExactlyAsDraggedAndClicksDoNot) {
    const double sx = 10.0 / 740, sy = 5.5 / 530;
    const zoom_case cases[] = {
        {"right and up: zoom in on both", 174, 424, 544, 106, 800,
         74 * sx, 444 * sx, 4.4 - 424 * sy, 4.4 - 106 * sy},
        {"left and down: wider on both sides", 544, 106, 174, 424, 800,
         -370 * sx, 10 + 370 * sx, -1.1 - 318 * sy, 4.4 + 318 * sy},
        {"right and down: x in, y out", 174, 106, 544, 424, 800,
         74 * sx, 444 * sx, -1.1 - 318 * sy, 4.4 + 318 * sy},
        {"a click of 300 ms", 174, 424, 544, 106, 300, 0, 10, -1.1, 4.4},
        {"exactly 500 ms", 174, 424, 544, 106, 500, 0, 10, -1.1, 4.4},
        {"released outside the frame", 174, 424, 544, 560, 800, 0, 10, -1.1, 4.4},
        {"pressed outside the frame", 50, 424, 544, 106, 800, 0, 10, -1.1, 4.4},
        {"released in the press column", 174, 424, 174.5, 106, 800, 0, 10, -1.1, 4.4},
    };
    for (const zoom_case& k : cases) {
        SCOPED_TRACE(k.what);
        curve& c = gr();
        const double majt[2] = {c.majt[0], c.majt[1]};
        drag(c, k.x0, k.y0, k.x1, k.y1, k.ms);
        EXPECT_NEAR(c.axmin[0], k.xmin, 1e-12);
        EXPECT_NEAR(c.axmax[0], k.xmax, 1e-12);
        EXPECT_NEAR(c.axmin[1], k.ymin, 1e-12);
        EXPECT_NEAR(c.axmax[1], k.ymax, 1e-12);
        EXPECT_EQ(c.majt[0], majt[0]) << "the tick spacing stays";
        EXPECT_EQ(c.majt[1], majt[1]);
        EXPECT_EQ(view_for(c).mouse.pressed, 0);
        store(3, 1, kR, kG);  // a fresh window for the next case
        c.autoscale[0] = c.autoscale[1] = 1;
    }
}

TEST_F(PlotWindowTest, DragShowsThePointerAndLeavesTheFrameAlone) {
    curve& c = gr();
    button(c, GDK_BUTTON_PRESS, 1, 174, 424, 1000);
    EXPECT_EQ(view_for(c).mouse.pressed, 1);
    EXPECT_EQ(view_for(c).mouse.press_x, 174);
    EXPECT_EQ(view_for(c).mouse.press_y, 424);
    motion(c, 470.7, 265.9, true);
    EXPECT_EQ(readout(c), "(x= 5.000000, y= 1.650000)");
    motion(c, 900, 265.9, true);
    EXPECT_EQ(readout(c), "(Not in plot)");
    // A press outside the frame starts no drag: motion then changes nothing.
    button(c, GDK_BUTTON_RELEASE, 1, 174, 424, 1100);
    button(c, GDK_BUTTON_PRESS, 1, 50, 50, 2000);
    EXPECT_EQ(view_for(c).mouse.pressed, 0);
    motion(c, 300, 300, true);
    EXPECT_EQ(readout(c), "(Not in plot)");
    button(c, GDK_BUTTON_RELEASE, 1, 300, 300, 3000);
    settle();
}

// The press takes the window's pixels as they are instead of drawing the
// plot again: a mark painted onto the window stays under the rectangle
// until the release redraws the plot.
TEST_F(PlotWindowTest, ZoomDragPaintsBackTheWindowsOwnPixels) {
    curve& c = gr();
    gtk_window_present(GTK_WINDOW(view_for(c).window));
    settle();
    ASSERT_EQ(window_pixel(c, 710, 60), 0xffffffu);
    {
        CairoRef cr(gdk_cairo_create(gtk_widget_get_window(view_for(c).plot)));
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_rectangle(cr, 700, 50, 20, 20);
        cairo_fill(cr);
    }
    gdk_flush();
    ASSERT_EQ(window_pixel(c, 710, 60), 0x0000ffu);
    button(c, GDK_BUTTON_PRESS, 1, 174, 424, 1000);
    motion(c, 300, 300, true);
    gdk_flush();
    EXPECT_EQ(window_pixel(c, 710, 60), 0x0000ffu) << "the plot was drawn again";
    EXPECT_NE(window_pixel(c, 300, 360), 0xffffffu) << "the rectangle is drawn";
    button(c, GDK_BUTTON_RELEASE, 1, 300, 300, 1100);
    settle();
    EXPECT_EQ(window_pixel(c, 710, 60), 0xffffffu);
}

TEST_F(PlotWindowTest, AutoscaleRestoresTheDataRangeAfterAZoom) {
    curve& c = gr();
    drag(c, 174, 424, 544, 106, 800);
    ASSERT_NE(c.axmax[0], 10);
    c.majt[0] = 0.5;
    GtkWidget* menu = build_cpopmenu(id_of(3, 1));
    gtk_menu_item_activate(GTK_MENU_ITEM(item(menu, "_Autoscale")));
    gtk_widget_destroy(menu);
    settle();
    EXPECT_DOUBLE_EQ(c.axmin[0], 0);
    EXPECT_DOUBLE_EQ(c.axmax[0], 10);
    EXPECT_DOUBLE_EQ(c.axmin[1], -1.1);
    EXPECT_DOUBLE_EQ(c.axmax[1], 4.4);
    EXPECT_EQ(c.majt[0], 1) << "the spacing is computed again";
}

TEST_F(PlotWindowTest, ContextMenuItems) {
    gr();
    GtkWidget* menu = build_cpopmenu(id_of(3, 1));
    EXPECT_EQ(labels(menu),
              (std::vector<std::string>{"Save _data", "_Export image", "-", "E_dit curve",
                                        "_Edit data", "-", "_Add data set", "_Remove data set",
                                        "-", "_Autoscale", "-", "_Close"}));
    EXPECT_TRUE(gtk_widget_get_sensitive(item(menu, "E_dit curve")));
    // The curve's own data can always be edited.
    EXPECT_TRUE(gtk_widget_get_sensitive(item(menu, "_Edit data")));
    // No other r-space curve has points: nothing to add, nothing to remove.
    EXPECT_FALSE(gtk_widget_get_sensitive(item(menu, "_Add data set")));
    EXPECT_FALSE(gtk_widget_get_sensitive(item(menu, "_Remove data set")));
    gtk_menu_item_activate(GTK_MENU_ITEM(item(menu, "_Close")));
    gtk_widget_destroy(menu);
    EXPECT_FALSE(gtk_widget_get_visible(view_for(curve_at(3, 1)).window));
}

// The submenu path project > calculation > curve of a data-set submenu.
GtkWidget* set_item(GtkWidget* menu, const std::string& project, const char* calc,
                    const std::string& name) {
    GtkWidget* curves = submenu(submenu(menu, project), calc);
    return curves ? item(curves, name) : nullptr;
}

TEST_F(PlotWindowTest, DataSetsAreAddedAndRemovedThroughTheSubmenus) {
    store(3, 3, kR, {0, 1, 2, 3, 4});
    store(3, 0, kR, kG);  // in q: never offered for an r-space plot
    curve& c = gr();
    const std::string project = active().name;

    GtkWidget* menu = build_cpopmenu(id_of(3, 1));
    GtkWidget* add = submenu(menu, "_Add data set");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(labels(add), std::vector<std::string>{project});
    GtkWidget* calc = submenu(add, project);
    EXPECT_EQ(labels(calc), std::vector<std::string>{"g(r)/G(r)"});
    GtkWidget* curves = submenu(calc, "g(r)/G(r)");
    // Only the r-space curve with points other than G(r) itself.
    EXPECT_EQ(labels(curves), std::vector<std::string>{curve_at(3, 3).name});
    EXPECT_FALSE(gtk_widget_get_sensitive(item(menu, "_Remove data set")));
    gtk_menu_item_activate(GTK_MENU_ITEM(set_item(add, project, "g(r)/G(r)", curve_at(3, 3).name)));
    gtk_widget_destroy(menu);
    settle();

    EXPECT_EQ(c.extras_shown, 1);
    int shown = 0;
    for (const extraset& e : c.extrasets)
        if (e.shown) {
            ++shown;
            EXPECT_EQ(e.at.r, 3);
            EXPECT_EQ(e.at.c, 3);
        }
    EXPECT_EQ(shown, 1);
    EXPECT_DOUBLE_EQ(c.axmax[1], 4.4) << "showing a set does not autoscale";

    // Every other curve with points is shown: nothing left to add.
    menu = build_cpopmenu(id_of(3, 1));
    EXPECT_FALSE(gtk_widget_get_sensitive(item(menu, "_Add data set")));
    GtkWidget* remove = submenu(menu, "_Remove data set");
    ASSERT_NE(remove, nullptr);
    gtk_menu_item_activate(GTK_MENU_ITEM(set_item(remove, project, "g(r)/G(r)", curve_at(3, 3).name)));
    gtk_widget_destroy(menu);
    settle();
    EXPECT_EQ(c.extras_shown, 0);
    for (const extraset& e : c.extrasets) EXPECT_EQ(e.shown, 0);
}

TEST_F(PlotWindowTest, SetsOfOtherProjectsAreGroupedByProject) {
    const std::string first = active().name;
    store(3, 1, kR, kG);
    new_project();
    fill_valid_settings();
    const std::string second = active().name;
    store(3, 1, kR, {3, 2, 1, 0, -1});
    store(3, 2, kR, {1, 1, 1, 1, 1});
    curve& c = show(3, 1);  // G(r) of the second project
    GtkWidget* menu = build_cpopmenu(id_of(3, 1));
    GtkWidget* add = submenu(menu, "_Add data set");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(labels(add), (std::vector<std::string>{first, second}));
    EXPECT_NE(set_item(add, first, "g(r)/G(r)", "G(r)"), nullptr);
    EXPECT_EQ(set_item(add, second, "g(r)/G(r)", "G(r)"), nullptr) << "the plotted curve itself";
    GtkWidget* other = set_item(add, second, "g(r)/G(r)", curve_at(3, 2).name);
    ASSERT_NE(other, nullptr);
    gtk_menu_item_activate(GTK_MENU_ITEM(set_item(add, first, "g(r)/G(r)", "G(r)")));
    gtk_widget_destroy(menu);
    settle();
    ASSERT_EQ(c.extras_shown, 1);
    for (const extraset& e : c.extrasets)
        EXPECT_EQ(e.shown != 0, e.at.project.value == 0 && e.at.c == 1) << e.at.project.value << " " << e.at.c;
}

}  // namespace
