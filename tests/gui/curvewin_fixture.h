// A fixture for the plot windows: a project with applied settings whose
// curves are given points as a calculation gives them, windows opened with
// the curves' check buttons, and pointer events sent to the plots.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "gui_fixture.h"
#include "plot/curve.h"

// The item of `menu` with this mnemonic label, or nullptr.
GtkWidget* item(GtkWidget* menu, const std::string& label);
// The labels of the items of `menu`; "-" for a separator.
std::vector<std::string> labels(GtkWidget* menu);
// The submenu of the item of `menu` with this label, or nullptr.
GtkWidget* submenu(GtkWidget* menu, const std::string& label);
// A descendant of `w` with this widget name, or nullptr.
GtkWidget* named(GtkWidget* w, const char* name);

// The color (0xRRGGBB) of the pixel (x, y) of the plot as its window shows it.
guint32 window_pixel(const curve& c, int x, int y);

class CurveWindowTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores the points as curve (r, c) of the active project.
    static void store(int r, int c, const std::vector<double>& x, const std::vector<double>& y);
    // Ticks the check button of curve (r, c) and lets its window be drawn.
    static curve& show(int r, int c);
    static curve& curve_at(int r, int c);
    static model::curve_id* id_of(int r, int c);
    // Waits until every pending event, drawing included, is handled.
    static void settle();

    // Pointer events sent to the plot's event box; times in milliseconds.
    static void button(curve& c, GdkEventType type, int number, double x, double y, guint32 time);
    static void motion(curve& c, double x, double y, bool left_held);
    // A left-button drag from (x0, y0) to (x1, y1) released after `ms` milliseconds.
    static void drag(curve& c, double x0, double y0, double x1, double y1, guint32 ms);
    static std::string readout(const curve& c);

    // A file in the test's own folder, removed at the end of the test.
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
};
