#include "toolbox/calcwindow.h"

#include "base/widgets.h"

GtkWidget* pop = nullptr;
GtkWidget* progressbar = nullptr;
guint statusval = 0;

namespace {

const char* const kTitles[4] = {"Raw data correction", "S(q) / Q(q)", "S(q) bending correction",
                                "g(r)/G(r)"};
// New, Open, Save and Save as of the project menu.
constexpr int kFileItems = 4;

void set_busy(bool busy) {
    for (GtkWidget* b : ui.calc) gtk_widget_set_sensitive(b, !busy);
    for (int i = 0; i < kFileItems; ++i)
        if (ui.iow[i]) gtk_widget_set_sensitive(ui.iow[i], !busy);
}

guint context(int c) {
    return gtk_statusbar_get_context_id(GTK_STATUSBAR(ui.statusbar), kTitles[c]);
}

// Events that only show windows as they are; every other event (a click, a
// key, a close request) is the user's and would act on the projects while the
// calculation holds them.
bool only_draws(GdkEventType type) {
    switch (type) {
    case GDK_EXPOSE:
    case GDK_NO_EXPOSE:
    case GDK_DAMAGE:
    case GDK_MAP:
    case GDK_UNMAP:
    case GDK_CONFIGURE:
    case GDK_VISIBILITY_NOTIFY:
    case GDK_WINDOW_STATE:
        return true;
    default:
        return false;
    }
}

// Lets the toolkit draw the waiting window before the calculation holds the
// interface thread. Only drawing happens: the user's pending input is dropped
// (it was meant for an interface that the calculation has since disabled),
// and no idle or timeout handler runs.
void draw_now() {
    gdk_display_sync(gdk_display_get_default());
    while (GdkEvent* event = gdk_event_get()) {
        if (only_draws(event->type)) gtk_main_do_event(event);
        gdk_event_free(event);
    }
    gdk_window_process_all_updates();
    gdk_flush();
}

}  // namespace

GtkWidget* show_popup(const std::string& text, GtkWidget* parent) {
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_size_request(w, 600, 80);
    gtk_window_set_position(GTK_WINDOW(w), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(w), FALSE);
    if (parent) gtk_window_set_transient_for(GTK_WINDOW(w), GTK_WINDOW(parent));
    gtk_window_set_title(GTK_WINDOW(w), "Information");
    if (ui.THEQUOL) gtk_window_set_icon(GTK_WINDOW(w), ui.THEQUOL);
    GtkWidget* vbox = gtk_vbox_new(FALSE, 0);
    GtkWidget* row = gtk_hbox_new(FALSE, 10);
    gtk_box_pack_start(GTK_BOX(row), gtk_image_new_from_stock(GTK_STOCK_EXECUTE, GTK_ICON_SIZE_BUTTON),
                       FALSE, FALSE, 10);
    gtk_box_pack_start(GTK_BOX(row), gtk_label_new(text.c_str()), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(vbox), row, TRUE, TRUE, 0);
    progressbar = gtk_progress_bar_new();
    gtk_widget_set_size_request(progressbar, -1, 30);
    gtk_box_pack_start(GTK_BOX(vbox), progressbar, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(w), vbox);
    return w;
}

void prepostcalc(int done, int c, double opacity) {
    GtkStatusbar* bar = GTK_STATUSBAR(ui.statusbar);
    if (done == 0) {
        set_busy(true);
        gchar* text = g_strdup_printf("Please wait %s calculation in progress", kTitles[c]);
        pop = show_popup(text, ui.dialog[c]);
        g_free(text);
        gchar* status = g_strdup_printf("Computing %s", kTitles[c]);
        statusval = gtk_statusbar_push(bar, context(c), status);
        g_free(status);
        gtk_window_set_opacity(GTK_WINDOW(ui.dialog[c]), opacity);
        gtk_widget_show_all(pop);
        draw_now();
        return;
    }
    set_busy(false);
    gtk_statusbar_remove(bar, context(c), statusval);
    if (pop) gtk_widget_destroy(pop);
    pop = nullptr;
    progressbar = nullptr;
    gtk_window_set_opacity(GTK_WINDOW(ui.dialog[c]), opacity);
}
