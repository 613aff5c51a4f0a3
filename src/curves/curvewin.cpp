/*
 * Builds and serves the window of one curve: a menu row with the pointer read-out above an event
 * box that holds the drawing area. Every handler gets a pointer to the view's identity, the key of
 * the curve view map, and looks up the curve and the view again each time, returning quietly when
 * either is gone. Drawing happens on expose: the extra-set table is brought up to date, the plot's
 * current size is stored into the curve's wsize, and the curve is drawn at scale 1. The window is
 * built on the first tick of the curve's check button, only hidden afterwards, and destroyed by
 * destroy_curve_window, which clears the view's widget pointers.
 */
#include "curves/curvewin.h"

#include "model/extrasets.h"

#include "curves/hooks.h"
#include "curves/imgexport.h"
#include "curves/pointer.h"
#include "curves/curveview.h"
#include "curves/registry.h"
#include "curves/writecurve.h"
#include "project/project.h"
#include "base/menuitems.h"
#include "base/paths.h"
#include "base/placement.h"
#include "plot/ref.h"
#include "base/widgets.h"

namespace {

// Default size of a new window, before it takes the curve's plot size.
constexpr int kDefaultWidth = 840;
constexpr int kDefaultHeight = 677;

// Handles the expose of the plot; returning TRUE ends the event's handling here.
gboolean to_show(GtkWidget* area, GdkEventExpose*, gpointer data) {
    const auto* id = static_cast<const model::curve_id*>(data);
    curve* c = curve_of(id);
    if (!c) return TRUE;
    const curve_view* v = find_view(id);
    if (!v) return TRUE;
    const int p = make_active(id);
    read_plot_size(*c, *v);
    CairoRef cr(gdk_cairo_create(gtk_widget_get_window(area)));
    show_curve(cr, c->wsize, 1.0, *c, sources_of(ws, p));
    return TRUE;
}

// The window manager's close request hides the window; it is kept for the
// next showing.
gboolean to_hide_curve(GtkWidget*, GdkEvent*, gpointer triple) {
    // Unticks the curve's button, or hides the window directly; TRUE keeps the window from being
    // destroyed.
    hide_curve(nullptr, triple);
    return TRUE;
}

GtkWidget* menu_of(GtkWidget* bar, const char* title) {
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(title);
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
    return menu;
}

// "_Data" and "_Curve".
GtkWidget* menu_bar(model::curve_id* id) {
    GtkWidget* bar = gtk_menu_bar_new();
    GtkWidget* data = menu_of(bar, "_Data");
    append(data, labelled("_Save data", GTK_STOCK_SAVE_AS), G_CALLBACK(write_curve), id);
    append(data, unavailable(gtk_separator_menu_item_new()));
    append(data, labelled("_Close", GTK_STOCK_CLOSE), G_CALLBACK(hide_curve), id);
    GtkWidget* cmenu = menu_of(bar, "_Curve");
    // The hook's function pointer is read when the menu is built, so a handler installed later
    // does not reach menus already built.
    append(cmenu, with_icon_file("E_dit curve", PACKAGE_EDIT), G_CALLBACK(editor_hooks().edit_curve), id);
    append(cmenu, with_icon_file("_Export image", PACKAGE_PNG), G_CALLBACK(save_image), id);
    return bar;
}

GtkWidget* menu_row(curve_view& c, model::curve_id* id) {
    GtkWidget* row = gtk_hbox_new(FALSE, 0);
    // The row has a fixed height, which is why the window is kMenuRowHeight taller than its plot.
    gtk_widget_set_size_request(row, -1, kMenuRowHeight);
    gtk_box_pack_start(GTK_BOX(row), menu_bar(id), TRUE, TRUE, 0);
    // The label starts with a space, not empty text.
    c.pos_label = gtk_label_new(" ");
    gtk_misc_set_alignment(GTK_MISC(c.pos_label), 1.0, 0.5);
    gtk_box_pack_start(GTK_BOX(row), c.pos_label, FALSE, FALSE, 0);
    return row;
}

// The plot area inside an event box that receives the pointer's buttons and
// motion, and the menu key.
GtkWidget* plot_area(curve_view& c, model::curve_id* id) {
    GtkWidget* events = gtk_event_box_new();
    gtk_widget_add_events(events, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                      GDK_BUTTON_RELEASE_MASK);
    // Focusable so that the menu key's "popup-menu" signal can reach the event box.
    gtk_widget_set_can_focus(events, TRUE);
    c.plot = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(events), c.plot);
    g_signal_connect(c.plot, "expose-event", G_CALLBACK(to_show), id);
    g_signal_connect(events, "motion-notify-event", G_CALLBACK(on_motion_notify_event), id);
    g_signal_connect(events, "button-press-event", G_CALLBACK(on_button_event), id);
    g_signal_connect(events, "button-release-event", G_CALLBACK(on_button_event), id);
    g_signal_connect(events, "popup-menu", G_CALLBACK(view_cpopup), id);
    return events;
}

}  // namespace

model::curve_index view_index(const model::curve_id& id) {
    return {model::project_index{model::proj_by_id(ws, id.project)}, id.r, id.c};
}

curve* curve_of(const model::curve_id* id) {
    if (!id) return nullptr;
    const model::curve_index at = view_index(*id);
    // An identity whose curve no longer exists gives nullptr.
    return ws.curve_exists(at) ? &ws.curve_at(at) : nullptr;
}

GtkWidget* create_cwin(int p, int r, int c) {
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(w), (ws.proj[p].name + " - " + ws.proj[p].curves[r][c].name).c_str());
    if (ui.THEQUOL) gtk_window_set_icon(GTK_WINDOW(w), ui.THEQUOL);
    gtk_window_set_resizable(GTK_WINDOW(w), TRUE);
    GtkAccelGroup* accels = gtk_accel_group_new();
    gtk_window_add_accel_group(GTK_WINDOW(w), accels);
    // The window holds its own reference, so the group lives as long as the window.
    g_object_unref(accels);  // the window holds it
    return w;
}

GtkWidget* create_curve(model::curve_id* id) {
    curve* c = curve_of(id);
    curve_view* v = find_view(id);
    if (!c || !v) return nullptr;
    const int p = make_active(id);
    GtkWidget* w = create_cwin(p, id->r, id->c);
    gtk_window_set_default_size(GTK_WINDOW(w), kDefaultWidth, kDefaultHeight);
    // A stored plot size wins over the default; a plot of 800×600 gives a window of 800×627.
    if (c->wsize[0] > 0 && c->wsize[1] > 0)
        gtk_window_resize(GTK_WINDOW(w), c->wsize[0], c->wsize[1] + kMenuRowHeight);
    gtk_widget_set_double_buffered(w, TRUE);
    GtkWidget* box = gtk_vbox_new(FALSE, 0);
    gtk_container_add(GTK_CONTAINER(w), box);
    gtk_box_pack_start(GTK_BOX(box), menu_row(*v, id), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), plot_area(*v, id), TRUE, TRUE, 0);
    // The pointer handlers find the curve through this identity.
    v->mouse.id = id;
    g_signal_connect(w, "delete-event", G_CALLBACK(to_hide_curve), id);
    return w;
}

void on_viewcurve_toggled(GtkToggleButton* button, gpointer data) {
    auto* id = static_cast<model::curve_id*>(data);
    curve* c = curve_of(id);
    curve_view* v = find_view(id);
    if (!c || !v) return;
    // Ticked: the window is built on the first tick only, then shown each time; unticked: hidden.
    if (gtk_toggle_button_get_active(button)) {
        if (!v->window) {
            v->window = create_curve(id);
            place_new_window(v->window);
            c->styled = 1;  // a shown curve's style is the user's: files keep it
        }
        gtk_widget_show_all(v->window);
    } else if (v->window) {
        gtk_widget_hide(v->window);
    }
}

void update_curve(const model::curve_index& at) {
    if (!ws.curve_exists(at)) return;
    const curve_view& v = view_of(at.project.value, at.r, at.c);
    // Only a curve with a window and a plot is redrawn.
    if (v.window && v.plot) gtk_widget_queue_draw(v.plot);
}

void hide_curve(GtkWidget*, gpointer triple) {
    curve_view* c = find_view(static_cast<const model::curve_id*>(triple));
    if (!c) return;
    // With a button, unticking it runs on_viewcurve_toggled, which hides the window; without one
    // the window is hidden here.
    if (c->button)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c->button), FALSE);
    else if (c->window)
        gtk_widget_hide(c->window);
}

void destroy_curve_window(curve_view& c) {
    if (!c.window) return;
    // A zoom drag in progress is ended before its widgets go.
    end_zoom_drag(c);
    gtk_widget_destroy(c.window);
    // The pointers are cleared so that later calls see a view without a window.
    c.window = nullptr;
    c.plot = nullptr;
    c.pos_label = nullptr;
}

int make_active(const model::curve_id* id) {
    const model::curve_index at = view_index(*id);
    model::allocextra(ws, at);
    return at.project.value;
}

void read_plot_size(curve& c, const curve_view& v) {
    // Without a plot the stored size is left as it was.
    if (!v.plot) return;
    GtkAllocation a;
    gtk_widget_get_allocation(v.plot, &a);
    c.wsize[0] = a.width;
    c.wsize[1] = a.height;
}
