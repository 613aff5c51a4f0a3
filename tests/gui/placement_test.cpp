// Where windows open on a screen whose desktop keeps panels at its top and
// bottom (its work area set as a window manager sets it): inside the work
// area, the tool boxes beside the main window and never over its menus and
// toolbar, a plot taller than the area made to fit.
#include "curvewin_fixture.h"
#include "base/placement.h"
#include "base/widgets.h"

namespace {

// The virtual screen is 1280 x 1024: panels of 40 pixels at the top and 84
// at the bottom.
const screen_rect kArea{0, 40, 1280, 900};

void set_work_area(const screen_rect* area) {
    GdkWindow* root = gdk_get_default_root_window();
    GdkAtom name = gdk_atom_intern("_NET_WORKAREA", FALSE);
    if (!area) {
        gdk_property_delete(root, name);
    } else {
        const long v[4] = {area->x, area->y, area->width, area->height};
        gdk_property_change(root, name, gdk_atom_intern("CARDINAL", FALSE), 32,
                            GDK_PROP_MODE_REPLACE, reinterpret_cast<const guchar*>(v), 4);
    }
    gdk_flush();
}

// Where a shown window lies on the screen.
screen_rect on_screen(GtkWidget* w) {
    GdkRectangle r;
    gdk_window_get_frame_extents(gtk_widget_get_window(w), &r);
    return {r.x, r.y, r.width, r.height};
}

bool inside(const screen_rect& area, const screen_rect& w) {
    return w.x >= area.x && w.y >= area.y && w.right() <= area.right() && w.bottom() <= area.bottom();
}

// The main window's menus and toolbar on the screen.
screen_rect bars() {
    const screen_rect main = on_screen(ui.MainWindow);
    GtkAllocation a;
    gtk_widget_get_allocation(widget("maintoolbar"), &a);
    return {main.x, main.y, main.width, a.y + a.height};
}

class PlacementTest : public CurveWindowTest {
protected:
    void SetUp() override {
        CurveWindowTest::SetUp();
        set_work_area(&kArea);
    }
    void TearDown() override {
        set_work_area(nullptr);
        CurveWindowTest::TearDown();
    }
    // Opens every tool box as the user does: the curve tool box, then the
    // four calculations from their menu items.
    static std::vector<GtkWidget*> open_tool_boxes() {
        gtk_menu_item_activate(GTK_MENU_ITEM(widget("curvetoolitem")));
        std::vector<GtkWidget*> boxes{ui.curvetoolbox};
        settle();
        for (int c = 0; c < 4; ++c) {
            EXPECT_TRUE(gtk_action_is_sensitive(ui.act[c]));
            gtk_action_activate(ui.act[c]);
            boxes.push_back(ui.dialog[c]);
            settle();
        }
        return boxes;
    }
};

struct main_case {
    const char* what;
    int x, y, width, height;
    bool beside;  // room beside the main window for the first tool box
};

// Every tool box inside the work area and clear of the main window's menus
// and toolbar; the first one beside the main window where there is room,
// each later one too unless the room is taken.
TEST_F(PlacementTest, ToolBoxesOpenBesideTheMainWindowInsideTheWorkArea) {
    const main_case cases[] = {
        {"room at the right", 0, 40, 560, 500, true},  // (at least 701 wide)
        {"room at the left", 579, 40, 560, 500, true},
        {"no room beside", 100, 100, 1100, 700, false},
    };
    for (const main_case& k : cases) {
        SCOPED_TRACE(k.what);
        for (GtkWidget* b : open_tool_boxes()) gtk_widget_hide(b);
        gtk_window_move(GTK_WINDOW(ui.MainWindow), k.x, k.y);
        gtk_window_resize(GTK_WINDOW(ui.MainWindow), k.width, k.height);
        settle();
        const std::vector<GtkWidget*> boxes = open_tool_boxes();
        const screen_rect main = on_screen(ui.MainWindow);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const screen_rect b = on_screen(boxes[i]);
            SCOPED_TRACE(gtk_window_get_title(GTK_WINDOW(boxes[i])));
            EXPECT_TRUE(inside(kArea, b)) << b.x << ", " << b.y << " " << b.width << " x " << b.height;
            EXPECT_FALSE(b.overlaps(bars())) << "over the menus and toolbar";
            if (i == 0) {
                EXPECT_EQ(!b.overlaps(main), k.beside);
            }
            if (b.overlaps(main)) continue;
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(b.overlaps(on_screen(boxes[j]))) << "beside, over another tool box";
        }
    }
}

TEST_F(PlacementTest, PlotsAndTablesOpenInsideTheWorkArea) {
    store(3, 1, {0, 1, 2}, {0, 1, 0});
    curve_at(3, 1).wsize[1] = 1000;  // taller than the work area
    curve& c = show(3, 1);
    EXPECT_TRUE(inside(kArea, on_screen(view_for(c).window)));
    store(3, 0, {0, 1, 2}, {0, 1, 0});
    const screen_rect second = on_screen(view_for(show(3, 0)).window);
    EXPECT_TRUE(inside(kArea, second));
}

}  // namespace
