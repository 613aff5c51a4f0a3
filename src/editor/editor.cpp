/*
 * Runs one modal dialog at a time for editing a curve's style, and supplies the widget helpers its
 * tabs are built from. edit_curve creates the editor_state kept in open_editor, watches the
 * curve's window, builds the notebook of tabs, runs the dialog modally and tears everything down
 * in a fixed order once it returns. Handlers reach the curve through edited(), which gives nullptr
 * once the state is marked closing, and finish each change with redraw_edited. Entries commit only
 * user-changed text on Enter or focus loss, and preview_image paints with cairo and copies the
 * result into a pixbuf.
 */
#include "editor/editor.h"

#include <algorithm>
#include <memory>

#include "curves/curvewin.h"
#include "curves/registry.h"
#include "base/alloc.h"
#include "project/project.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "plot/ref.h"
#include "base/seam.h"
#include "base/widgets.h"

namespace {

// The state of the dialog on screen; null when none is open, so editor() doubles as a test for an
// open dialog.
std::unique_ptr<editor_state> open_editor;

// Ends the dialog: its curve's window is going away (a new result was
// stored, or the project is closing), and with it the curve it edits.
void on_curve_window_destroyed(GtkWidget*, gpointer) {
    editor_state* s = editor();
    // closing guards against answering the dialog twice; the window pointer is cleared so
    // unwatch_window does not disconnect handlers from a destroyed window.
    if (!s || s->closing) return;
    s->closing = true;
    s->window = nullptr;
    // A REJECT response lets the modal run in edit_curve return and tear the dialog down.
    if (s->dialog) gtk_dialog_response(GTK_DIALOG(s->dialog), GTK_RESPONSE_REJECT);
}

gboolean on_curve_window_configured(GtkWidget*, GdkEventConfigure* event, gpointer) {
    editor_state* s = editor();
    // Sizes reach show_window_size only while the dialog is live; FALSE lets the window's other
    // configure handlers run.
    if (s && !s->closing) show_window_size(*s, event->width, event->height);
    return FALSE;
}

void on_response(GtkDialog*, gint, gpointer) {
    // Any response, Close's ACCEPT or the REJECT above, marks the state closing, so edited()
    // returns nullptr and entries losing focus as the dialog goes write nothing.
    if (editor_state* s = editor()) s->closing = true;
}

// The dialog is 400 x 700 pixels, or larger when a tab needs more: a fixed
// request would cut off the right of the Axis tab's rows.
void at_least(GtkWidget* area, int w, int h) {
    // Example: a content area asking 460 x 650 gets 460 x 700. Must run after the tabs are shown,
    // so their requisition counts.
    GtkRequisition req;
    gtk_widget_size_request(area, &req);
    gtk_widget_set_size_request(area, std::max(w, req.width), std::max(h, req.height));
}

void add_page(GtkWidget* book, GtkWidget* page, const char* title) {
    gtk_notebook_append_page(GTK_NOTEBOOK(book), page, gtk_label_new(title));
}

GtkWidget* build_dialog(editor_state& s) {
    // The single Close button answers ACCEPT.
    GtkWidget* d = gtk_dialog_new_with_buttons("Edit curve", nullptr,
                                               GtkDialogFlags(GTK_DIALOG_MODAL |
                                                              GTK_DIALOG_DESTROY_WITH_PARENT |
                                                              GTK_DIALOG_NO_SEPARATOR),
                                               GTK_STOCK_CLOSE, GTK_RESPONSE_ACCEPT, nullptr);
    gtk_widget_set_name(d, "editcurve");
    gtk_container_set_border_width(GTK_CONTAINER(d), 5);
    gtk_window_set_resizable(GTK_WINDOW(d), FALSE);
    // The icon is set only when one is loaded.
    if (ui.THEQUOL) gtk_window_set_icon(GTK_WINDOW(d), ui.THEQUOL);
    GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(d));
    gtk_box_set_spacing(GTK_BOX(area), 15);
    GtkWidget* book = named_widget(gtk_notebook_new(), "editbook");
    gtk_box_pack_start(GTK_BOX(area), book, TRUE, TRUE, 0);
    add_page(book, create_tab_1(s), "Graph");
    add_page(book, create_tab_2(s), "Data");
    add_page(book, create_tab_3(s), "Axis");
    const curve* c = edited();
    // The fourth tab appears only for curves that pass has_add_tab.
    if (c && has_add_tab(*c)) add_page(book, create_tab_4(s), "Add data set");
    g_signal_connect(d, "response", G_CALLBACK(on_response), nullptr);
    return d;
}

void watch_window(editor_state& s) {
    // With no window found for the curve, no signals are watched and s.window stays null.
    const curve_view* v = find_view(&s.id);
    s.window = v ? v->window : nullptr;
    if (!s.window) return;
    // Handler ids are kept so unwatch_window can disconnect them; user data is null since the
    // handlers reach the state through editor().
    s.window_destroy =
        g_signal_connect(s.window, "destroy", G_CALLBACK(on_curve_window_destroyed), nullptr);
    s.window_configure = g_signal_connect(s.window, "configure-event",
                                          G_CALLBACK(on_curve_window_configured), nullptr);
}

void unwatch_window(editor_state& s) {
    // A zero id means that handler was never connected.
    if (s.window && s.window_configure) g_signal_handler_disconnect(s.window, s.window_configure);
    if (s.window && s.window_destroy) g_signal_handler_disconnect(s.window, s.window_destroy);
    s.window = nullptr;
}

}  // namespace

editor_state* editor() { return open_editor.get(); }

curve* edited() {
    editor_state* s = editor();
    // Null with no dialog, while closing, or when curve_of finds no curve for the id.
    if (!s || s->closing) return nullptr;
    return curve_of(&s->id);
}

// Every edit ends here: the curve's style is the user's from now on, and
// the project file keeps it.
void redraw_edited() {
    editor_state* s = editor();
    curve* c = edited();
    if (!s || !c) return;
    // Sets styled and flags the project changed before update_curve redraws the curve at s.at.
    c->styled = 1;
    model::set_changed(ws, s->at.project.value, true);
    update_curve(s->at);
}

// Example: cstart 2 and cend 3 give 1, no tab; cstart 2 and cend 5 give 3, and the tab is added.
bool has_add_tab(const curve& c) { return c.cend - c.cstart != 1; }

void edit_curve(GtkWidget*, gpointer data) {
    // A second request only raises the open dialog; its id is ignored.
    if (editor_state* s = editor()) {  // one dialog at a time
        if (s->dialog) gtk_window_present(GTK_WINDOW(s->dialog));
        return;
    }
    const auto* id = static_cast<const model::curve_id*>(data);
    curve* c = curve_of(id);
    if (!c) return;
    // make_active returns the project's index, which with the row and column of the id locates the
    // curve in s.at.
    const int p = make_active(id);
    open_editor = std::make_unique<editor_state>();
    editor_state& s = *open_editor;
    s.id = *id;
    s.at = {model::project_index{p}, id->r, id->c};
    // Each axis record is initialised from its own index: two dataxe entries, four framxe entries.
    for (int i = 0; i < 2; ++i) s.dataxe[i] = {i};
    for (int i = 0; i < 4; ++i) s.framxe[i] = {i};
    // Watching starts before the dialog is built, so a curve window destroyed during the run ends
    // it.
    watch_window(s);
    s.dialog = build_dialog(s);
    gtk_widget_show_all(s.dialog);
    at_least(gtk_dialog_get_content_area(GTK_DIALOG(s.dialog)), 400, 700);
    // The Axis tab starts on the x axis: the y axis's own controls hide.
    for (GtkWidget* w : s.axis.spins[1]) gtk_widget_hide(w);
    // Blocks until the dialog answers.
    seam().run_modal(GTK_DIALOG(s.dialog));
    // Teardown order matters: closing first so edited() gives nullptr to any commit fired while
    // widgets are destroyed, then handlers off the curve window, then the dialog, and the state
    // last.
    s.closing = true;
    unwatch_window(s);
    gtk_widget_destroy(s.dialog);
    open_editor.reset();
}

// --- Building blocks ---

GtkWidget* named_widget(GtkWidget* w, const char* name) {
    gtk_widget_set_name(w, name);
    return w;
}

GtkWidget* check_button(const char* label, const char* name, int active, GCallback handler) {
    // The initial state is set before the handler is connected, so the handler does not fire for
    // it.
    GtkWidget* b = named_widget(gtk_check_button_new_with_label(label), name);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(b), active);
    g_signal_connect(b, "toggled", handler, nullptr);
    return b;
}

GtkWidget* switched_box(GtkWidget* tab, GtkWidget* check, GtkWidget* box) {
    gtk_box_pack_start(GTK_BOX(tab), check, FALSE, FALSE, 0);
    // The box starts enabled only when the check starts active.
    gtk_widget_set_sensitive(box, gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check)));
    gtk_box_pack_start(GTK_BOX(tab), box, FALSE, FALSE, 0);
    return box;
}

GtkWidget* sized_label(const char* markup, int width, float xalign) {
    GtkWidget* l = gtk_label_new(nullptr);
    gtk_label_set_markup(GTK_LABEL(l), markup);
    gtk_misc_set_alignment(GTK_MISC(l), xalign, 0.5);
    // A width of 0 or less keeps the label's natural width.
    if (width > 0) gtk_widget_set_size_request(l, width, -1);
    return l;
}

GtkWidget* abox(GtkWidget* box, const char* markup) {
    GtkWidget* row = gtk_hbox_new(FALSE, 0);
    // A bold dot in a 20-pixel cell serves as a bullet before the left-aligned markup.
    gtk_box_pack_start(GTK_BOX(row), sized_label("<b>.</b>", 20, 0.5), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), sized_label(markup, -1, 0.0), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), row, FALSE, FALSE, 0);
    return row;
}

namespace {

// Object data of an entry: the width in pixels it is at least as wide as.
constexpr const char* kLeastWidth = "least-width";
// Room around an entry's text: its frame and inner border.
constexpr int kEntryPadding = 14;

// Widens the entry to its whole text, never below its least width.
void fit_entry(GtkWidget* entry) {
    // Measured in the entry's own font. Example: text 120 pixels wide in an entry of least width
    // 80 asks 134; a text of 50 asks 80.
    GRef<PangoLayout> layout(gtk_widget_create_pango_layout(entry, gtk_entry_get_text(GTK_ENTRY(entry))));
    int w = 0;
    int h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    const int least = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(entry), kLeastWidth));
    gtk_widget_set_size_request(entry, std::max(least, w + kEntryPadding), -1);
}

// Only text the user changed is committed: an entry left, or Enter pressed,
// on the text the program put there writes nothing.
void commit_entry(GtkWidget* entry, gpointer data) {
    // The commit function is stored as object data by connect_commit; an entry without one, a
    // closed dialog or unchanged text commits nothing.
    auto commit = reinterpret_cast<commit_fn>(g_object_get_data(G_OBJECT(entry), "commit"));
    if (!commit || !edited() || !entry_edited(entry)) return;
    commit(GTK_ENTRY(entry), data);
    // The committed text is shown again through entry_show, the same path as program text, so a
    // second Enter or focus-out on it writes nothing more.
    entry_show(entry, gtk_entry_get_text(GTK_ENTRY(entry)));
}

// A warning waits until the focus has moved on.
gboolean to_commit(GtkWidget* entry, GdkEventFocus*, gpointer data) {
    // The MessagesAfterFocusChange object lives for this call only; FALSE lets GTK finish the
    // focus change.
    MessagesAfterFocusChange later;
    commit_entry(entry, data);
    return FALSE;
}

void on_activate(GtkEntry* entry, gpointer data) { commit_entry(GTK_WIDGET(entry), data); }

}  // namespace

void connect_commit(GtkWidget* entry, commit_fn commit, gpointer data) {
    // Both signals share the same data, which is passed on to commit.
    g_object_set_data(G_OBJECT(entry), "commit", reinterpret_cast<gpointer>(commit));
    g_signal_connect(entry, "activate", G_CALLBACK(on_activate), data);
    g_signal_connect(entry, "focus-out-event", G_CALLBACK(to_commit), data);
}

GtkWidget* number_entry(const std::string& text, int width) {
    GtkWidget* e = gtk_entry_new();
    // Numbers are right-aligned.
    gtk_entry_set_alignment(GTK_ENTRY(e), 1.0);
    // A width of 0 stores a null pointer, so show_text never fits such an entry and it keeps its
    // natural width.
    g_object_set_data(G_OBJECT(e), kLeastWidth, GINT_TO_POINTER(width));
    show_text(e, text);
    return e;
}

double entry_value(GtkEntry* entry) { return read_number(gtk_entry_get_text(entry)); }

void show_text(GtkWidget* entry, const std::string& text) {
    entry_show(entry, text);
    // Only entries made by number_entry with a nonzero width are refitted on each new text.
    if (g_object_get_data(G_OBJECT(entry), kLeastWidth)) fit_entry(entry);
}

void show_value(GtkWidget* entry, double v) { show_text(entry, format_exact(v)); }

void show_count(GtkWidget* entry, int v) { show_text(entry, format_int(v)); }

GtkWidget* text_combo(const char* const* items, int n, int width, int active) {
    GtkWidget* combo = gtk_combo_box_new_text();
    for (int i = 0; i < n; ++i) gtk_combo_box_append_text(GTK_COMBO_BOX(combo), items[i]);
    gtk_widget_set_size_request(combo, width, -1);
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), active);
    return combo;
}

GtkWidget* dash_combo(bool with_none, int width, int active) {
    GtkWidget* combo = gtk_combo_box_new_text();
    // With "No line" first, the dash numbers sit at indices 1 to 10, otherwise at 0 to 9; active
    // is an index into the resulting list.
    if (with_none) gtk_combo_box_append_text(GTK_COMBO_BOX(combo), "No line");
    for (int i = 1; i <= 10; ++i)
        gtk_combo_box_append_text(GTK_COMBO_BOX(combo), format_int(i).c_str());
    gtk_widget_set_size_request(combo, width, -1);
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), active);
    return combo;
}

GtkWidget* color_button(const model::color& c, int width) {
    const GdkColor g = gdk_color(c);
    GtkWidget* b = gtk_color_button_new_with_color(&g);
    gtk_widget_set_size_request(b, width, -1);
    return b;
}

model::color button_color(GtkWidget* button) {
    GdkColor c;
    gtk_color_button_get_color(GTK_COLOR_BUTTON(button), &c);
    // The fields map one to one with gdk_color below, so a color round-trips through a button
    // unchanged.
    return {c.pixel, c.red, c.green, c.blue};
}

GdkColor gdk_color(const model::color& c) { return {c.pixel, c.red, c.green, c.blue}; }

GtkWidget* font_button(const std::string& font) {
    GtkWidget* b = gtk_font_button_new_with_font(font.c_str());
    gtk_widget_set_size_request(b, -1, 30);
    return b;
}

std::string button_font(GtkWidget* button) {
    // The font name belongs to the button; it is copied into the returned string.
    return gtk_font_button_get_font_name(GTK_FONT_BUTTON(button));
}

GtkWidget* preview_image(int w, int h, const model::color& back,
                         const std::function<void(cairo_t*)>& paint) {
    // The cairo context lives in the inner block, so it is destroyed before the surface is flushed
    // and read.
    SurfaceRef surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    {
        CairoRef cr(cairo_create(surface));
        // Color channels run 0..65535; cairo wants 0..1.
        cairo_set_source_rgb(cr, back.red / 65535.0, back.green / 65535.0, back.blue / 65535.0);
        cairo_paint(cr);
        paint(cr);
    }
    cairo_surface_flush(surface);
    GRef<GdkPixbuf> pb(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h));
    const unsigned char* src = cairo_image_surface_get_data(surface);
    const int sstride = cairo_image_surface_get_stride(surface);
    guchar* dst = gdk_pixbuf_get_pixels(pb);
    const int dstride = gdk_pixbuf_get_rowstride(pb);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // RGB24 keeps each pixel in a native-endian 32-bit word, red in bits 16 to 23, so
            // reading the word and shifting works on any byte order; each row starts at its own
            // stride, which may include padding.
            const auto pixel = *reinterpret_cast<const guint32*>(src + y * sstride + 4 * x);
            // The pixbuf has 3 bytes per pixel and no alpha.
            guchar* d = dst + y * dstride + 3 * x;
            d[0] = (pixel >> 16) & 0xff;
            d[1] = (pixel >> 8) & 0xff;
            d[2] = pixel & 0xff;
        }
    // The image takes its own reference on the pixbuf, and GRef drops this one.
    return gtk_image_new_from_pixbuf(pb);
}
