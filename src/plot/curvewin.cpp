/*
 * Builds, shows, hides and destroys the GTK window of one curve, named by its project, row and
 * column triple. Toggling the curve's button builds the window on first use, then shows or hides
 * it; each expose redraws the curve; closing the window unticks the button. Every callback looks
 * the curve up again by its triple, so a curve that no longer exists is skipped.
 */
#include "plot/curvewin.h"

#include "plot/registry.h"
#include "project/project.h"
#include "shell/ref.h"

namespace {

curve* curve_of(const curve_triple* id) {
    const int p = proj_by_id(id->p);
    return curve_exists(p, id->r, id->c) ? &proj[p].curves[id->r][id->c] : nullptr;
}

gboolean to_show(GtkWidget* area, GdkEventExpose*, gpointer data) {
    const auto* id = static_cast<const curve_triple*>(data);
    curve* c = curve_of(id);
    // TRUE ends handling of the expose event even when nothing is drawn.
    if (!c) return TRUE;
    activer = id->r;
    activec = id->c;
    GtkAllocation a;
    gtk_widget_get_allocation(area, &a);
    const int resol[2] = {a.width, a.height};
    CairoRef cr(gdk_cairo_create(gtk_widget_get_window(area)));
    show_curve(cr, resol, 1.0, *c, sources_of(proj_by_id(id->p)));
    return TRUE;
}

// Closing the window unticks the curve's button, which hides it.
gboolean to_hide_curve(GtkWidget* window, GdkEvent*, gpointer data) {
    curve* c = curve_of(static_cast<const curve_triple*>(data));
    if (c && c->button)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c->button), FALSE);
    else
        gtk_widget_hide(window);
    // Returning TRUE keeps GTK from destroying the window, so it is only hidden and can be shown
    // again.
    return TRUE;
}

GtkWidget* create_curve(curve_triple* id, curve& c) {
    const int p = proj_by_id(id->p);
    activer = id->r;
    activec = id->c;
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(w), (proj[p].name + " - " + c.name).c_str());
    gtk_window_set_default_size(GTK_WINDOW(w), c.wsize[0], c.wsize[1]);
    c.plot = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(w), c.plot);
    allocextra(0, p, id->r, id->c);
    // Both signals keep this pointer, so the triple must outlive the window.
    c.mouse.id = id;
    g_signal_connect(c.plot, "expose-event", G_CALLBACK(to_show), id);
    g_signal_connect(w, "delete-event", G_CALLBACK(to_hide_curve), id);
    return w;
}

}  // namespace

void on_viewcurve_toggled(GtkToggleButton* button, gpointer data) {
    auto* id = static_cast<curve_triple*>(data);
    curve* c = curve_of(id);
    if (!c) return;
    if (gtk_toggle_button_get_active(button)) {
        // The window is built once and kept; later toggles only show or hide it.
        if (!c->window) c->window = create_curve(id, *c);
        gtk_widget_show_all(c->window);
    } else if (c->window) {
        gtk_widget_hide(c->window);
    }
}

void destroy_curve_window(curve& c) {
    if (!c.window) return;
    gtk_widget_destroy(c.window);
    c.window = nullptr;
    // The drawing area and position label died with the window, so their pointers are cleared too.
    c.plot = nullptr;
    c.pos_label = nullptr;
}
