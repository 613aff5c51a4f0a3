/*
 * Runs the main view area: a single event box packed into `MainView`. It holds either the logo
 * image or a read-only scrolled text view with a project's report. A right-click or the keyboard
 * popup-menu signal in it shows the project menu. Both `clean_view` and `add_view` clear every
 * project's `view` pointer first, so at most one project has a `view` recorded at a time.
 */
#include "project/mainview.h"

#include "project/project.h"
#include "project/projectview.h"
#include "base/paths.h"
#include "project/projmenu.h"
#include "base/widgets.h"

namespace {

// Null until the first `clean_view`. `add_view` uses it without a check, so `clean_view` must have
// run before.
GtkWidget* event_box = nullptr;

void forget_views() {
    for (project& p : ws.proj) pview(p).view = nullptr;
}

// Focusable so that the keyboard "popup-menu" signal can reach it. It expands to fill `MainView`.
GtkWidget* new_event_box() {
    GtkWidget* box = gtk_event_box_new();
    gtk_widget_set_can_focus(box, TRUE);
    g_signal_connect(box, "button-press-event", G_CALLBACK(popmenu), nullptr);
    g_signal_connect(box, "popup-menu", G_CALLBACK(view_projpop), nullptr);
    gtk_box_pack_start(GTK_BOX(ui.MainView), box, TRUE, TRUE, 0);
    return box;
}

}  // namespace

// Replaces the whole box, not just its child.
void clean_view() {
    forget_views();
    if (event_box) gtk_widget_destroy(event_box);
    event_box = new_event_box();
    gtk_container_add(GTK_CONTAINER(event_box), gtk_image_new_from_file(PACKAGE_LOGO.c_str()));
    gtk_widget_show_all(event_box);
}

// Keeps the box and its handlers, replacing only the child.
void add_view(int index) {
    forget_views();
    if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(event_box))) gtk_widget_destroy(child);
    GtkWidget* scroll = gtk_scrolled_window_new(
        GTK_ADJUSTMENT(gtk_adjustment_new(0, 0, 100, 1, 10, 10)),
        GTK_ADJUSTMENT(gtk_adjustment_new(0, 0, 100, 1, 10, 10)));
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
    GtkWidget* view = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view), 8);
    gtk_container_add(GTK_CONTAINER(scroll), view);
    gtk_container_add(GTK_CONTAINER(event_box), scroll);
    gtk_widget_show_all(event_box);
    pview(ws.proj[index]).view = view;
}

gboolean popmenu(GtkWidget*, GdkEventButton* event, gpointer) {
    // Only a single press of button 3 opens the menu. Anything else returns FALSE so other
    // handlers still see the event.
    if (event->type != GDK_BUTTON_PRESS || event->button != 3) return FALSE;
    popup(projmenu(1, -1), event);
    return TRUE;
}

gboolean view_projpop(GtkWidget*, gpointer) {
    popup(projmenu(1, -1), nullptr);
    return TRUE;
}

// After this, the next `clean_view` builds a new box instead of destroying the old one.
void reset_mainview() { event_box = nullptr; }
