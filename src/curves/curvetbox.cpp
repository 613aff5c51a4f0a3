/*
 * Builds and lays out the curve tool box: a fixed-size window of four expanders, one per
 * calculation, each holding a scrolled fixed container (ui.gfixed) for that calculation's curves.
 * At most one expander is open at a time: opening one collapses any other and grows the window to
 * kOpenHeight, and collapsing it shrinks the window back to kClosedHeight. The expanders start
 * insensitive; on_check_toggled opens one only once it is sensitive, and shows the window. The
 * widgets live in the shared ui struct, and the layout functions resize ui.curvetoolbox, not the
 * window they built.
 */
#include "curves/curvetbox.h"

#include "model/calculations.h"
#include "project/project.h"
#include "project/projectview.h"
#include "base/paths.h"
#include "base/placement.h"
#include "base/widgets.h"

namespace {

// The box is always this wide; only its height changes.
constexpr int kWidth = 300;
constexpr int kClosedHeight = 130;  // tool box with every expander closed
constexpr int kOpenHeight = 210;    // tool box with one expander open
constexpr int kExpanderOpen = 130;
constexpr int kExpanderClosed = 20;

// The layout after expander c collapses: its own height and the window's height go back to the
// closed sizes.
void closed_layout(int c) {
    gtk_widget_set_size_request(ui.expand[c], kWidth, kExpanderClosed);
    set_toolbox_height(kClosedHeight);
    gtk_expander_set_label_fill(GTK_EXPANDER(ui.expand[c]), TRUE);
}

void open_layout(int c) {
    // The four calculations, indexed as ui.expand.
    for (int o = 0; o < 4; ++o) {
        // Any other open expander is collapsed, which keeps at most one open.
        if (o == c || !gtk_expander_get_expanded(GTK_EXPANDER(ui.expand[o]))) continue;
        gtk_expander_set_expanded(GTK_EXPANDER(ui.expand[o]), FALSE);
        gtk_widget_set_size_request(ui.expand[o], kWidth, kExpanderClosed);
    }
    set_toolbox_height(kOpenHeight);
    gtk_widget_set_size_request(ui.expand[c], kWidth, kExpanderOpen);
}

// The expander's label: the calculation's 20×20 icon and its name, left-aligned in 280 pixels.
GtkWidget* expander_label(int c) {
    GtkWidget* box = gtk_hbox_new(FALSE, 0);
    GtkWidget* icon = gtk_image_new_from_pixbuf(ui.cimg[c]);
    gtk_widget_set_size_request(icon, 20, 20);
    gtk_box_pack_start(GTK_BOX(box), icon, FALSE, FALSE, 10);
    GtkWidget* label = gtk_label_new(model::calculations[c].name);
    gtk_widget_set_size_request(label, 280, 20);
    gtk_misc_set_alignment(GTK_MISC(label), 0.0, 0.5);
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
    return box;
}

// The fixed container ui.gfixed[c] inside a viewport, scrolled both ways whenever its content
// outgrows the expander.
GtkWidget* curve_area(int c) {
    GtkWidget* scroll = gtk_scrolled_window_new(
        GTK_ADJUSTMENT(gtk_adjustment_new(0, 0, 100, 1, 10, 10)),
        GTK_ADJUSTMENT(gtk_adjustment_new(0, 0, 100, 1, 10, 10)));
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
    ui.gfixed[c] = gtk_fixed_new();
    gtk_scrolled_window_add_with_viewport(GTK_SCROLLED_WINDOW(scroll), ui.gfixed[c]);
    return scroll;
}

GtkWidget* calculation_expander(int c) {
    GtkWidget* e = gtk_expander_new(nullptr);
    gtk_expander_set_label_widget(GTK_EXPANDER(e), expander_label(c));
    gtk_container_add(GTK_CONTAINER(e), curve_area(c));
    gtk_widget_set_size_request(e, kWidth, kExpanderClosed);
    // "activate" runs before the expander toggles, so expanding still sees the old state.
    g_signal_connect(e, "activate", G_CALLBACK(expanding), GINT_TO_POINTER(c));
    // Starts insensitive; on_check_toggled opens it only once it has been made sensitive.
    gtk_widget_set_sensitive(e, FALSE);
    ui.expand[c] = e;
    return e;
}

void load_icons() {
    for (int c = 0; c < 4; ++c) {
        // The first three calculations share the S(Q) icon, the fourth takes the g(r) icon.
        ui.imgfile[c] = c < 3 ? PACKAGE_SQ : PACKAGE_GR;
        ui.cimg[c].reset(gdk_pixbuf_new_from_file(ui.imgfile[c].c_str(), nullptr));
    }
}

}  // namespace

// Needs ui.MainWindow; the returned window has to be stored in ui.curvetoolbox before any expander
// toggles, because set_toolbox_height resizes that one.
GtkWidget* curvetbox() {
    load_icons();
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(w), "Tool boxes");
    gtk_window_set_transient_for(GTK_WINDOW(w), GTK_WINDOW(ui.MainWindow));
    gtk_widget_set_size_request(w, kWidth, kClosedHeight);
    gtk_window_set_resizable(GTK_WINDOW(w), FALSE);
    // Closing the window only hides it, so ui.curvetoolbox stays usable.
    g_signal_connect(w, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
    GtkWidget* box = gtk_vbox_new(FALSE, 0);
    for (int c = 0; c < 4; ++c) gtk_box_pack_start(GTK_BOX(box), calculation_expander(c), FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(w), box);
    // Only the contents are shown; the window itself appears through on_check_toggled or
    // on_dctb_activate.
    gtk_widget_show_all(box);
    return w;
}

void set_toolbox_height(int height) {
    GtkWindow* w = GTK_WINDOW(ui.curvetoolbox);
    // The window is fixed-size; it is unlocked only while the new size is requested and applied.
    gtk_window_set_resizable(w, TRUE);
    gtk_widget_set_size_request(ui.curvetoolbox, kWidth, height);
    gtk_window_resize(w, kWidth, height);
    gtk_window_set_resizable(w, FALSE);
}

void expanding(GtkExpander* expander, gpointer data) {
    // Expanded here means it is about to close, so the closed layout is applied; otherwise the
    // open layout.
    const int c = GPOINTER_TO_INT(data);
    if (gtk_expander_get_expanded(expander))
        closed_layout(c);
    else
        open_layout(c);
}

void close_expander(int c) {
    if (!gtk_expander_get_expanded(GTK_EXPANDER(ui.expand[c]))) return;
    gtk_expander_set_expanded(GTK_EXPANDER(ui.expand[c]), FALSE);
    closed_layout(c);
}

void on_check_toggled(GtkToggleButton* button, gpointer data) {
    const int c = GPOINTER_TO_INT(data);
    GtkExpander* e = GTK_EXPANDER(ui.expand[c]);
    // Unticking a calculation collapses its expander.
    if (!gtk_toggle_button_get_active(button)) {
        close_expander(c);
        return;
    }
    // Shows the calculation's table of the active project, if there is a project and the table
    // exists.
    if (has_active_project() && pview(active()).ctable[c]) gtk_widget_show(pview(active()).ctable[c]);
    // The layout is set by hand here because setting the state in code does not go through the
    // "activate" handler.
    if (gtk_widget_get_sensitive(ui.expand[c]) && !gtk_expander_get_expanded(e)) {
        open_layout(c);
        gtk_expander_set_expanded(e, TRUE);
    }
    // Placed before it is shown, so it appears at its place.
    place_tool_box(ui.curvetoolbox);
    gtk_widget_show(ui.curvetoolbox);
}

void on_dctb_activate(GtkWidget*, gpointer) {
    if (gtk_widget_get_visible(ui.curvetoolbox))
        gtk_widget_hide(ui.curvetoolbox);
    else {
        place_tool_box(ui.curvetoolbox);
        gtk_window_present(GTK_WINDOW(ui.curvetoolbox));
    }
}
