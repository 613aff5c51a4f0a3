/*
 * Drives the "Edit curve" dialog for the tests. edit opens it from the Curve menu of the curve's
 * window, and the modal seam runs the given steps while the dialog is up. dialog_ is set only
 * during those steps, so control can find widgets by name only then. The other dialog helpers go
 * through control, set a widget, emit the signal a user's action would, and settle so the handlers
 * have run before any check. take_warnings drains the recorded messages, so each check sees only
 * what came since the last call.
 */
#include "editor_fixture.h"

void EditorTest::edit(curve& c, const std::function<void()>& steps) {
    // The menu bar is taken as the first child of the row that holds the position label.
    GtkWidget* row = gtk_widget_get_parent(view_for(c).pos_label);
    GList* kids = gtk_container_get_children(GTK_CONTAINER(row));
    GtkWidget* bar = GTK_WIDGET(kids->data);
    g_list_free(kids);
    GtkWidget* entry = item(submenu(bar, "_Curve"), "E_dit curve");
    ASSERT_NE(entry, nullptr);
    // The lambda captures steps by reference. This works because activating the menu item runs the
    // modal dialog before gtk_menu_item_activate returns, and on_modal is cleared right after
    // that.
    seam_.on_modal = [&](GtkDialog* d) {
        ++dialogs_run_;
        dialog_ = GTK_WIDGET(d);
        // Beside the plot (the virtual screen is 1280 pixels wide), so that
        // the plot's pixels can be read.
        gtk_window_move(GTK_WINDOW(d), 850, 0);
        settle();
        steps();
        // dialog_ is cleared before returning, so a control lookup after the dialog has closed
        // fails instead of touching a dead widget. The accept response stands for the OK button.
        dialog_ = nullptr;
        return int(GTK_RESPONSE_ACCEPT);
    };
    gtk_menu_item_activate(GTK_MENU_ITEM(entry));
    seam_.on_modal = nullptr;
    settle();
}

GtkWidget* EditorTest::control(const char* name) const {
    GtkWidget* w = dialog_ ? named(dialog_, name) : nullptr;
    // A missing widget is a nonfatal failure that names it. The null result lets the callers skip
    // the action while the test goes on.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void EditorTest::enter(const char* name, const char* text) const {
    GtkWidget* e = control(name);
    if (!e) return;
    gtk_entry_set_text(GTK_ENTRY(e), text);
    g_signal_emit_by_name(e, "activate");
    settle();
}

void EditorTest::leave(const char* name, const char* text) const {
    if (GtkWidget* e = control(name)) type_and_leave(e, text);
    settle();
}

std::string EditorTest::shown(const char* name) const {
    GtkWidget* e = control(name);
    return e ? gtk_entry_get_text(GTK_ENTRY(e)) : "";
}

void EditorTest::pick(const char* combo, int index) const {
    if (GtkWidget* w = control(combo)) gtk_combo_box_set_active(GTK_COMBO_BOX(w), index);
    settle();
}

void EditorTest::tick(const char* check, bool on) const {
    if (GtkWidget* w = control(check)) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), on);
    settle();
}

void EditorTest::set_color(const char* button, guint16 r, guint16 g, guint16 b) const {
    GtkWidget* w = control(button);
    if (!w) return;
    const GdkColor c = {0, r, g, b};
    gtk_color_button_set_color(GTK_COLOR_BUTTON(w), &c);
    g_signal_emit_by_name(w, "color-set");
    settle();
}

std::vector<std::string> EditorTest::tabs() const {
    std::vector<std::string> out;
    GtkWidget* book = control("editbook");
    if (!book) return out;
    for (int i = 0; i < gtk_notebook_get_n_pages(GTK_NOTEBOOK(book)); ++i)
        out.push_back(gtk_notebook_get_tab_label_text(
            GTK_NOTEBOOK(book), gtk_notebook_get_nth_page(GTK_NOTEBOOK(book), i)));
    return out;
}

std::vector<std::string> EditorTest::take_warnings() {
    std::vector<std::string> out;
    for (const RecordedMessage& m : seam_.messages) {
        // Any recorded message that is not a warning fails the test, but it is still returned and
        // cleared.
        EXPECT_EQ(m.type, MessageType::warning) << m.text;
        out.push_back(m.text);
    }
    seam_.messages.clear();
    return out;
}

guint32 preview_pixel(GtkWidget* image, int x, int y) {
    // The image must hold a pixbuf, and (x, y) must lie inside it. The channels are packed as
    // 0xRRGGBB, and any alpha channel is ignored.
    GdkPixbuf* pb = gtk_image_get_pixbuf(GTK_IMAGE(image));
    const guchar* p = gdk_pixbuf_get_pixels(pb) + y * gdk_pixbuf_get_rowstride(pb) +
                      x * gdk_pixbuf_get_n_channels(pb);
    return (guint32{p[0]} << 16) | (guint32{p[1]} << 8) | p[2];
}
