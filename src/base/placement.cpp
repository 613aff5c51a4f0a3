#include "base/placement.h"

#include <algorithm>
#include <vector>

#include "base/widgets.h"

namespace {

// Room a window manager's frame (title bar, borders) may take around a
// window that is not yet shown.
constexpr int kFrameWidth = 10;
constexpr int kFrameHeight = 40;
// New windows cascade by this much, over this many steps.
constexpr int kCascadeStep = 30;
constexpr int kCascadeSteps = 8;
// Object data of a window placed once.
constexpr const char* kPlaced = "quol-placed";

// The frame of a shown window on the screen, or its position and size.
screen_rect frame_of(GtkWidget* w) {
    screen_rect r;
    GdkWindow* g = gtk_widget_get_window(w);
    if (g && gtk_widget_get_mapped(w)) {
        GdkRectangle f;
        gdk_window_get_frame_extents(g, &f);
        return {f.x, f.y, f.width, f.height};
    }
    gtk_window_get_position(GTK_WINDOW(w), &r.x, &r.y);
    gtk_window_get_size(GTK_WINDOW(w), &r.width, &r.height);
    return r;
}

// The size a window will open at: the size it was given or what its
// contents ask for, whichever is larger, with room for its frame.
screen_rect opening_size(GtkWidget* w) {
    int dw = -1;
    int dh = -1;
    gtk_window_get_size(GTK_WINDOW(w), &dw, &dh);
    GtkRequisition req;
    gtk_widget_size_request(w, &req);
    return {0, 0, std::max(dw, req.width) + kFrameWidth, std::max(dh, req.height) + kFrameHeight};
}

bool placed_before(GtkWidget* w) {
    if (g_object_get_data(G_OBJECT(w), kPlaced)) return true;
    g_object_set_data(G_OBJECT(w), kPlaced, GINT_TO_POINTER(1));
    return false;
}

// The tool boxes on the screen now, but `box`.
std::vector<screen_rect> other_tool_boxes(GtkWidget* box) {
    std::vector<GtkWidget*> boxes(ui.dialog.begin(), ui.dialog.end());
    boxes.push_back(ui.curvetoolbox);
    std::vector<screen_rect> shown;
    for (GtkWidget* b : boxes)
        if (b && b != box && gtk_widget_get_visible(b)) shown.push_back(frame_of(b));
    return shown;
}

// The top of a free place of height h in the column from x to x + w that
// starts at y: below every tool box in the column; -1 when none is left in
// the area.
int free_top(const screen_rect& area, const std::vector<screen_rect>& boxes, screen_rect want) {
    // Moved below one box, the place may meet another: look again.
    for (size_t pass = 0; pass <= boxes.size(); ++pass) {
        bool moved = false;
        for (const screen_rect& b : boxes)
            if (b.overlaps(want)) {
                want.y = b.bottom();
                moved = true;
            }
        if (!moved) break;
    }
    return want.bottom() <= area.bottom() ? want.y : -1;
}

// The bottom of the main window's menus and toolbar on the screen.
int bars_bottom(GtkWidget* main, const screen_rect& frame) {
    GtkWidget* toolbar = widget("maintoolbar");
    if (!toolbar || !gtk_widget_get_realized(toolbar)) return frame.y + kFrameHeight;
    GtkAllocation a;
    gtk_widget_get_allocation(toolbar, &a);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(main), &x, &y);
    return y + a.y + a.height;
}

}  // namespace

screen_rect work_area() {
    GdkScreen* screen = gdk_screen_get_default();
    GdkRectangle m;
    gdk_screen_get_monitor_geometry(screen, 0, &m);
    screen_rect area{m.x, m.y, m.width, m.height};
    GdkAtom type = GDK_NONE;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    if (gdk_property_get(gdk_screen_get_root_window(screen), gdk_atom_intern("_NET_WORKAREA", FALSE),
                         gdk_atom_intern("CARDINAL", FALSE), 0, 4 * 4, FALSE, &type, &format, &length,
                         &data) &&
        format == 32 && length >= static_cast<gint>(4 * sizeof(long))) {
        // Four 32-bit items (x, y, width, height), handed over as longs.
        const long* v = reinterpret_cast<const long*>(data);
        const screen_rect desk{static_cast<int>(v[0]), static_cast<int>(v[1]),
                               static_cast<int>(v[2]), static_cast<int>(v[3])};
        if (desk.width > 0 && desk.height > 0) area = desk;
    }
    g_free(data);
    return area;
}

screen_rect fit_in(const screen_rect& area, screen_rect w) {
    w.x = std::max(area.x, std::min(w.x, area.right() - w.width));
    w.y = std::max(area.y, std::min(w.y, area.bottom() - w.height));
    return w;
}

void place_tool_box(GtkWidget* box) {
    if (!ui.MainWindow || gtk_widget_get_visible(box)) return;
    const screen_rect area = work_area();
    const screen_rect main = frame_of(ui.MainWindow);
    const screen_rect size = opening_size(box);
    const std::vector<screen_rect> boxes = other_tool_boxes(box);
    // Columns beside the main window, and beside the tool boxes there.
    std::vector<int> columns{main.right(), main.x - size.width};
    for (const screen_rect& b : boxes) {
        if (b.x >= main.right()) columns.push_back(b.right());
        if (b.right() <= main.x) columns.push_back(b.x - size.width);
    }
    for (const int x : columns) {
        const screen_rect want{x, std::max(main.y, area.y), size.width, size.height};
        if (x < area.x || want.right() > area.right()) continue;
        const int y = free_top(area, boxes, want);
        if (y >= 0) {
            gtk_window_move(GTK_WINDOW(box), x, y);
            return;
        }
    }
    // No room beside: over the main window's right end, below its bars.
    const int top = bars_bottom(ui.MainWindow, main);
    screen_rect want{main.right() - size.width, top, size.width, size.height};
    const int y = free_top(area, boxes, want);
    if (y >= 0) want.y = y;
    want = fit_in(area, want);
    want.y = std::max(want.y, std::min(top, area.bottom() - size.height));
    gtk_window_move(GTK_WINDOW(box), want.x, want.y);
}

void place_new_window(GtkWidget* window) {
    if (placed_before(window)) return;
    static int step = 0;
    const screen_rect area = work_area();
    screen_rect want = opening_size(window);
    // Smaller where the area is smaller than the window.
    const int width = std::min(want.width, area.width) - kFrameWidth;
    const int height = std::min(want.height, area.height) - kFrameHeight;
    if (width + kFrameWidth < want.width || height + kFrameHeight < want.height) {
        gtk_window_resize(GTK_WINDOW(window), width, height);
        want.width = width + kFrameWidth;
        want.height = height + kFrameHeight;
    }
    want.x = area.x + kCascadeStep * step;
    want.y = area.y + kCascadeStep * step;
    step = (step + 1) % kCascadeSteps;
    want = fit_in(area, want);
    gtk_window_move(GTK_WINDOW(window), want.x, want.y);
}
