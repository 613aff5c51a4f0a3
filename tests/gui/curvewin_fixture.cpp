/*
 * Implements the plot-window fixture: SetUp opens a project with valid settings and makes a fresh
 * temporary folder, and TearDown, after the base teardown, empties and removes that folder. The
 * helpers reach a curve's widgets through view_for, build GDK button and motion events and send
 * them to the box that holds the plot, and settle drains the event loop so drawing is finished
 * before a test checks anything. The free functions walk container children by label or by widget
 * name.
 */
#include "curvewin_fixture.h"

#include <glib/gstdio.h>

#include "curves/curvewin.h"
#include "curves/registry.h"
#include "project/project.h"

void CurveWindowTest::SetUp() {
    GuiTest::SetUp();
    new_project();
    fill_valid_settings();
    ASSERT_TRUE(has_active_project() && active().run == 1);
    // g_dir_make_tmp fills in the XXXXXX with a unique suffix and returns a newly allocated
    // string, hence the copy into folder_ before g_free.
    gchar* dir = g_dir_make_tmp("quol-plot-XXXXXX", nullptr);
    ASSERT_NE(dir, nullptr);
    folder_ = dir;
    g_free(dir);
}

void CurveWindowTest::TearDown() {
    GuiTest::TearDown();
    // The folder is emptied first because g_rmdir removes only an empty directory; a folder that
    // cannot be opened is left to g_rmdir alone.
    if (GDir* d = g_dir_open(folder_.c_str(), 0, nullptr)) {
        while (const gchar* name = g_dir_read_name(d)) g_remove(path(name).c_str());
        g_dir_close(d);
    }
    g_rmdir(folder_.c_str());
}

void CurveWindowTest::store(int r, int c, const std::vector<double>& x,
                            const std::vector<double>& y) {
    save_curve(static_cast<int>(x.size()), x.data(), y.data(), r, c);
}

curve& CurveWindowTest::curve_at(int r, int c) { return active().curves[r][c]; }

model::curve_id* CurveWindowTest::id_of(int r, int c) { return &view_of(ws.activep, r, c).id; }

void CurveWindowTest::settle() {
    // Five rounds with a 2 ms pause let work queued by one pass, such as redraws, be handled by
    // the next; the final flush catches what the last pause produced.
    for (int i = 0; i < 5; ++i) {
        flush_events();
        gdk_window_process_all_updates();
        gdk_flush();
        g_usleep(2000);
    }
    flush_events();
}

curve& CurveWindowTest::show(int r, int c) {
    curve& cv = curve_at(r, c);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view_for(cv).button), TRUE);
    settle();
    return cv;
}

void CurveWindowTest::button(curve& c, GdkEventType type, int number, double x, double y,
                             guint32 time) {
    GtkWidget* box = gtk_widget_get_parent(view_for(c).plot);
    GdkEvent* e = gdk_event_new(type);
    // A reference is taken because gdk_event_free releases the event's window.
    e->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(box)));
    e->button.x = x;
    e->button.y = y;
    e->button.button = number;
    e->button.time = time;
    // A release carries the button-1 mask, as a real release of a held left button does; a press
    // carries none.
    e->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    gtk_widget_event(box, e);
    gdk_event_free(e);
}

void CurveWindowTest::motion(curve& c, double x, double y, bool left_held) {
    GtkWidget* box = gtk_widget_get_parent(view_for(c).plot);
    GdkEvent* e = gdk_event_new(GDK_MOTION_NOTIFY);
    e->motion.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(box)));
    e->motion.x = x;
    e->motion.y = y;
    e->motion.state = left_held ? GDK_BUTTON1_MASK : 0;
    gtk_widget_event(box, e);
    gdk_event_free(e);
}

void CurveWindowTest::drag(curve& c, double x0, double y0, double x1, double y1, guint32 ms) {
    // The release is stamped t0 + ms, so press to release lasts exactly ms.
    const guint32 t0 = 100000;
    button(c, GDK_BUTTON_PRESS, 1, x0, y0, t0);
    // A midpoint motion comes first, so the plot sees an intermediate pointer position while the
    // button is held.
    motion(c, (x0 + x1) / 2, (y0 + y1) / 2, true);
    motion(c, x1, y1, true);
    button(c, GDK_BUTTON_RELEASE, 1, x1, y1, t0 + ms);
    settle();
}

std::string CurveWindowTest::readout(const curve& c) {
    return gtk_label_get_text(GTK_LABEL(view_for(c).pos_label));
}

GtkWidget* item(GtkWidget* menu, const std::string& label) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    GtkWidget* found = nullptr;
    // Items whose child is not a label, such as separators, are skipped; the raw label text,
    // underscores included, is compared, so "_Close" must be given as written.
    for (GList* l = children; l && !found; l = l->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(l->data));
        if (GTK_IS_LABEL(child) && label == gtk_label_get_label(GTK_LABEL(child)))
            found = GTK_WIDGET(l->data);
    }
    g_list_free(children);
    return found;
}

std::vector<std::string> labels(GtkWidget* menu) {
    std::vector<std::string> out;
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* l = children; l; l = l->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(l->data));
        out.push_back(GTK_IS_LABEL(child) ? gtk_label_get_label(GTK_LABEL(child)) : "-");
    }
    g_list_free(children);
    return out;
}

GtkWidget* named(GtkWidget* w, const char* name) {
    // w itself is checked first, then children depth-first; the first match in child order wins.
    if (std::string(gtk_widget_get_name(w)) == name) return w;
    if (!GTK_IS_CONTAINER(w)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(w));
    GtkWidget* found = nullptr;
    for (GList* l = children; l && !found; l = l->next) found = named(GTK_WIDGET(l->data), name);
    g_list_free(children);
    return found;
}

GtkWidget* submenu(GtkWidget* menu, const std::string& label) {
    // A null menu yields nullptr, so calls can be nested as submenu(submenu(m, a), b).
    GtkWidget* i = menu ? item(menu, label) : nullptr;
    return i ? gtk_menu_item_get_submenu(GTK_MENU_ITEM(i)) : nullptr;
}

// The color of the pixel (x, y) of the plot as its window shows it.
guint32 window_pixel(const curve& c, int x, int y) {
    GdkPixbuf* pb = gdk_pixbuf_get_from_drawable(nullptr, gtk_widget_get_window(view_for(c).plot), nullptr,
                                                 x, y, 0, 0, 1, 1);
    // 0xffffffff lies outside the 0xRRGGBB range, so a failed read never equals a real color.
    if (!pb) return 0xffffffff;
    const guchar* p = gdk_pixbuf_get_pixels(pb);
    // The first three bytes of the pixel are red, green and blue.
    const guint32 rgb = (guint32{p[0]} << 16) | (guint32{p[1]} << 8) | p[2];
    g_object_unref(pb);
    return rgb;
}
