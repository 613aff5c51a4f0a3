#include "curves/pointer.h"

#include <cmath>

#include "plot/clip.h"
#include "curves/curvewin.h"
#include "curves/popmenu.h"
#include "project/project.h"
#include "base/numbers.h"
#include "plot/ref.h"

namespace {

// Clicks up to this long (ms) do not zoom, nor do presses held this long.
constexpr guint32 kShortestDrag = 500;
constexpr guint32 kLongestDrag = 50000;
// The direction texts are drawn only for a rectangle larger than this.
constexpr int kTextMinWidth = 10;
constexpr int kTextMinHeight = 5;

// The plot as drawn when the drag began: painted back under each new
// rectangle. A drag runs in one window at a time.
SurfaceRef pix;

struct zoom_look {
    double r, g, b;
    const char* text;
    double dx, dy;  // text position relative to the press point
};

zoom_look look_of(int press_x, int press_y, double x, double y) {
    if (x >= press_x)
        return y >= press_y ? zoom_look{1, 0, 1, "zoom: in (x) / out (y)", -100, -4}
                            : zoom_look{1, 0, 0, "zoom: in (x) / in (y)", -100, 8};
    return y >= press_y ? zoom_look{0, 1, 0, "zoom: out (x) / out (y)", 2, -4}
                        : zoom_look{0, 0, 1, "zoom: out (x) / in (y)", 2, 8};
}

// Frame of the plot of `c` at its window's current plot size.
frame_geometry window_frame(curve& c, const curve_view& v) {
    read_plot_size(c, v);
    return preplot(c.wsize, c.frame_pos);
}

void show_readout(const curve_view& v, const std::string& text) {
    if (v.pos_label) gtk_label_set_text(GTK_LABEL(v.pos_label), text.c_str());
}

// The plot as its window shows it: a copy of the window's pixels, taken
// without drawing the plot again.
SurfaceRef snapshot(const curve& c, const curve_view& v) {
    SurfaceRef s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.wsize[0], c.wsize[1]));
    CairoRef cr(cairo_create(s));
    gdk_cairo_set_source_window(cr, gtk_widget_get_window(v.plot), 0, 0);
    cairo_paint(cr);
    return s;
}

void drag_to(const curve_view& v, double x, double y) {
    const mouse_state& m = v.mouse;
    const int w = static_cast<int>(std::trunc(x - m.press_x));
    const int h = static_cast<int>(std::trunc(y - m.press_y));
    CairoRef cr(gdk_cairo_create(gtk_widget_get_window(v.plot)));
    if (pix) {
        cairo_set_source_surface(cr, pix, 0, 0);
        cairo_paint(cr);
    }
    draw_zoom_box(cr, m.press_x, m.press_y, m.press_x + w, m.press_y + h);
}

void press(curve& c, curve_view& v, const GdkEventButton* e) {
    const frame_geometry f = window_frame(c, v);
    if (!in_frame(f, e->x, e->y)) return;
    pix = snapshot(c, v);
    v.mouse.press_x = static_cast<int>(std::trunc(e->x));
    v.mouse.press_y = static_cast<int>(std::trunc(e->y));
    v.mouse.press_time = e->time;
    v.mouse.pressed = 1;
}

// A release ends a drag: it zooms when the drag qualifies, and the plot is
// drawn again in any case, which also removes the rectangle.
void release(curve& c, curve_view& v, const GdkEventButton* e) {
    const bool dragging = v.mouse.pressed != 0;
    v.mouse.pressed = 0;
    pix.reset();
    const guint32 etime = e->time - v.mouse.press_time;
    const frame_geometry f = window_frame(c, v);
    if (dragging)
        zoom_axes(f, v.mouse.press_x, v.mouse.press_y, e->x, e->y, etime, c.axmin, c.axmax);
    update_curve(view_index(v.id));
}

}  // namespace

std::string pointer_text(const frame_geometry& f, const double axmin[2], const double axmax[2],
                         double x, double y, const char* outside) {
    if (!in_frame(f, x, y)) return outside;
    const double xd = std::trunc(x - f.x_min) * (axmax[0] - axmin[0]) / f.XDRAW + axmin[0];
    const double yd = std::trunc(y - f.y_max) * (axmax[1] - axmin[1]) / f.YDRAW + axmax[1];
    return "(x= " + format_double(xd) + ", y= " + format_double(yd) + ")";
}

bool zoom_axes(const frame_geometry& f, int press_x, int press_y, double x, double y,
               guint32 etime, double axmin[2], double axmax[2]) {
    if (!in_frame(f, x, y)) return false;
    if (std::trunc(x) == press_x || std::trunc(y) == press_y) return false;
    if (etime <= kShortestDrag || etime >= kLongestDrag) return false;
    const double a = std::trunc(press_x - f.x_min);
    const double b = std::trunc(press_y - f.y_max);
    const double c = std::trunc(x - f.x_min);
    const double d = std::trunc(y - f.y_max);

    const double sx = axmax[0] - axmin[0];
    if (a < c) {  // dragged right: the dragged columns fill the frame
        axmax[0] = axmin[0] + c * sx / f.XDRAW;
        axmin[0] += a * sx / f.XDRAW;
    } else {  // dragged left: wider by the dragged length on both sides
        axmin[0] -= (a - c) * sx / f.XDRAW;
        axmax[0] += (a - c) * sx / f.XDRAW;
    }
    const double sy = axmax[1] - axmin[1];
    if (d < b) {  // dragged up (YDRAW is negative)
        axmin[1] = axmax[1] + b * sy / f.YDRAW;
        axmax[1] += d * sy / f.YDRAW;
    } else {
        axmin[1] += (d - b) * sy / f.YDRAW;
        axmax[1] -= (d - b) * sy / f.YDRAW;
    }
    return true;
}

void draw_zoom_box(cairo_t* cr, int press_x, int press_y, double x, double y) {
    const zoom_look k = look_of(press_x, press_y, x, y);
    const double w = x - press_x;
    const double h = y - press_y;
    cairo_save(cr);
    cairo_set_source_rgba(cr, k.r, k.g, k.b, 0.05);
    cairo_rectangle(cr, press_x, press_y, w, h);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, k.r, k.g, k.b, 1.0);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, press_x, press_y);
    cairo_line_to(cr, press_x, y);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x, press_y);
    cairo_line_to(cr, press_x, press_y);
    cairo_stroke(cr);
    if (std::fabs(w) > kTextMinWidth && std::fabs(h) > kTextMinHeight) {
        cairo_move_to(cr, press_x + k.dx, press_y + k.dy);
        cairo_show_text(cr, k.text);
    }
    cairo_restore(cr);
}

gboolean on_motion_notify_event(GtkWidget*, GdkEventMotion* e, gpointer triple) {
    const auto* id = static_cast<const model::curve_id*>(triple);
    curve* c = curve_of(id);
    curve_view* v = find_view(id);
    if (!c || !v || !v->plot) return TRUE;
    const bool held = (e->state & GDK_BUTTON1_MASK) != 0;
    if (held && !v->mouse.pressed) return TRUE;  // the press was outside the frame
    const frame_geometry f = window_frame(*c, *v);
    if (!held) {
        show_readout(*v, pointer_text(f, c->axmin, c->axmax, e->x, e->y, "Not in plot"));
        return TRUE;
    }
    if (!in_frame(f, e->x, e->y)) {
        show_readout(*v, "(Not in plot)");
        return TRUE;
    }
    drag_to(*v, e->x, e->y);
    show_readout(*v, pointer_text(f, c->axmin, c->axmax, e->x, e->y, "(Not in plot)"));
    return TRUE;
}

gboolean on_button_event(GtkWidget* widget, GdkEventButton* e, gpointer triple) {
    auto* id = static_cast<model::curve_id*>(triple);
    curve* c = curve_of(id);
    curve_view* v = find_view(id);
    if (!c || !v || !v->plot) return FALSE;
    // The plot takes the focus, so that the menu key opens its context menu.
    if (e->type == GDK_BUTTON_PRESS) gtk_widget_grab_focus(widget);
    if (e->type == GDK_BUTTON_PRESS && e->button == 1) press(*c, *v, e);
    else if (e->type == GDK_BUTTON_RELEASE && e->button == 1) release(*c, *v, e);
    else if (e->type == GDK_BUTTON_PRESS && e->button == 3) cpopmenu(widget, e, id);
    return FALSE;
}

gboolean view_cpopup(GtkWidget* widget, gpointer triple) {
    cpopmenu(widget, nullptr, static_cast<model::curve_id*>(triple));
    return TRUE;
}

void end_zoom_drag(curve_view& v) {
    if (!v.mouse.pressed) return;
    v.mouse.pressed = 0;
    pix.reset();
}
