/*
 * Runs the export-image dialog of a curve and writes the chosen file. save_image seeds the globals
 * forme, alpha and resol from the curve's current plot size, builds the dialog, runs it modally,
 * then destroys it and clears the format widgets. Choosing a format sets forme, unticks the
 * transparency check, which is enabled for every format but PDF, and shows the format's picture.
 * The size entries are checked on Enter and on focus-out. Save checks the format and size, asks
 * for a file, and renders the curve into it; the dialog closes only when the file was written,
 * otherwise the error is shown and the dialog stays open. The state is global, so the code handles
 * one dialog at a time.
 */
#include "curves/imgexport.h"

#include <cmath>

#include "curves/curvewin.h"
#include "curves/registry.h"
#include "plot/render.h"
#include "project/project.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/seam.h"
#include "base/widgets.h"

// Index into kFormats, -1 while no format is chosen.
int forme = -1;
// Image width and height in pixels.
int resol[2] = {0, 0};
// 1 paints an opaque background, 0 a transparent one.
double alpha = 1.0;
std::string IMG_FILE;

namespace {

// The widgets the format list changes.
struct format_widgets {
    GtkWidget* check = nullptr;
    GtkWidget* picture = nullptr;
};
// Filled while the dialog is built, cleared after it is destroyed.
format_widgets formats;

struct image_format {
    const char* name;
    const char* title;
    const char* filter;
    const char* pattern;
    const char* extension;
    const std::string* picture;
};

const image_format kFormats[3] = {
    {"PNG", "Save Portable Network Graphics", "PNG file (*.png)", "*.png", ".png", &PACKAGE_PNG},
    {"PDF", "Save Portable Document File", "PDF file (*.pdf)", "*.pdf", ".pdf", &PACKAGE_PDF},
    {"SVG", "Save Scalable Vector Graphics", "SVG file (*.svg)", "*.svg", ".svg", &PACKAGE_SVG},
};
// The format without a transparency choice.
constexpr int kPdf = 1;

GtkWidget* format_row() {
    GtkWidget* row = gtk_hbox_new(FALSE, 10);
    gtk_box_pack_start(GTK_BOX(row), gtk_label_new("Format"), FALSE, FALSE, 0);
    GtkWidget* combo = gtk_combo_box_new_text();
    gtk_widget_set_name(combo, "format");
    for (const image_format& f : kFormats) gtk_combo_box_append_text(GTK_COMBO_BOX(combo), f.name);
    gtk_widget_set_size_request(combo, -1, 30);
    g_signal_connect(combo, "changed", G_CALLBACK(choose_format), &formats);
    gtk_box_pack_start(GTK_BOX(row), combo, FALSE, FALSE, 0);
    // An empty picture until a format is chosen.
    formats.picture = gtk_image_new_from_file(PACKAGE_VOID.c_str());
    gtk_widget_set_name(formats.picture, "picture");
    gtk_box_pack_start(GTK_BOX(row), formats.picture, FALSE, FALSE, 0);
    return row;
}

GtkWidget* size_entry(int axis) {
    GtkWidget* e = gtk_entry_new();
    gtk_widget_set_name(e, axis == 0 ? "width" : "height");
    gtk_widget_set_size_request(e, 50, -1);
    gtk_entry_set_alignment(GTK_ENTRY(e), 1.0);
    // The entry starts from resol, so resol must be set before the dialog is built.
    gtk_entry_set_text(GTK_ENTRY(e), format_int(resol[axis]).c_str());
    g_signal_connect(e, "activate", G_CALLBACK(set_size), GINT_TO_POINTER(axis));
    // Leaving the entry commits the value as Enter does.
    g_signal_connect(e, "focus-out-event", G_CALLBACK(to_set_size), GINT_TO_POINTER(axis));
    return e;
}

GtkWidget* size_row() {
    GtkWidget* row = gtk_hbox_new(FALSE, 5);
    gtk_box_pack_start(GTK_BOX(row), gtk_label_new("Size: "), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), size_entry(0), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), gtk_label_new("x"), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), size_entry(1), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), gtk_label_new("pixels"), FALSE, FALSE, 0);
    return row;
}

GtkWidget* image_dialog(gpointer triple) {
    GtkWidget* d = gtk_dialog_new();
    gtk_container_set_border_width(GTK_CONTAINER(d), 5);
    gtk_window_set_type_hint(GTK_WINDOW(d), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_resizable(GTK_WINDOW(d), FALSE);
    gtk_dialog_set_has_separator(GTK_DIALOG(d), FALSE);
    gtk_window_set_title(GTK_WINDOW(d), "Export image");
    if (ui.THEQUOL) gtk_window_set_icon(GTK_WINDOW(d), ui.THEQUOL);

    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(d));
    gtk_box_set_spacing(GTK_BOX(content), 15);
    gtk_box_pack_start(GTK_BOX(content), format_row(), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(content), size_row(), FALSE, FALSE, 0);
    formats.check = gtk_check_button_new_with_label("Make background transparent");
    gtk_widget_set_name(formats.check, "transparent");
    // Insensitive until a format other than PDF is chosen.
    gtk_widget_set_sensitive(formats.check, FALSE);
    g_signal_connect(formats.check, "toggled", G_CALLBACK(set_background), nullptr);
    gtk_box_pack_start(GTK_BOX(content), formats.check, FALSE, FALSE, 0);

    GtkWidget* actions = gtk_dialog_get_action_area(GTK_DIALOG(d));
    gtk_button_box_set_layout(GTK_BUTTON_BOX(actions), GTK_BUTTONBOX_END);
    // Save writes the image and closes the dialog only once it is written.
    GtkWidget* save = gtk_button_new_from_stock(GTK_STOCK_SAVE);
    gtk_widget_set_name(save, "save");
    g_signal_connect(save, "clicked", G_CALLBACK(write_image), triple);
    gtk_box_pack_start(GTK_BOX(actions), save, FALSE, FALSE, 0);
    GtkWidget* cancel = gtk_dialog_add_button(GTK_DIALOG(d), GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL);
    gtk_widget_set_name(cancel, "cancel");
    return d;
}

// Reports a file that could not be written, naming it.
void image_not_written(const std::string& file, cairo_status_t status) {
    show_file_error("The image could not be written to the file\n" + file + "\n(" +
                    cairo_status_to_string(status) + ")");
}

}  // namespace

void save_image(GtkWidget*, gpointer triple) {
    curve* c = curve_of(static_cast<const model::curve_id*>(triple));
    const curve_view* v = find_view(static_cast<const model::curve_id*>(triple));
    if (!c || !v) return;
    read_plot_size(*c, *v);
    // Each dialog starts with no format, an opaque background and the plot's current size.
    forme = -1;
    alpha = 1.0;
    resol[0] = c->wsize[0];
    resol[1] = c->wsize[1];
    GtkWidget* d = image_dialog(triple);
    // Kept above the curve's window when it has one.
    if (v->window) gtk_window_set_transient_for(GTK_WINDOW(d), GTK_WINDOW(v->window));
    gtk_widget_show_all(d);
    seam().run_modal(GTK_DIALOG(d));
    gtk_widget_destroy(d);
    // Clears pointers to the widgets just destroyed.
    formats = {};
}

void choose_format(GtkComboBox* combo, gpointer data) {
    const auto* w = static_cast<const format_widgets*>(data);
    forme = gtk_combo_box_get_active(combo);
    // -1 means nothing is chosen; the widgets stay as they are.
    if (forme < 0 || forme > 2) return;
    // Unticked on every change; if it was ticked, its toggled handler sets alpha back to 1.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w->check), FALSE);
    gtk_widget_set_sensitive(w->check, forme != kPdf);
    gtk_image_set_from_file(GTK_IMAGE(w->picture), kFormats[forme].picture->c_str());
}

void set_size(GtkEntry* entry, gpointer axis_data) {
    const int axis = GPOINTER_TO_INT(axis_data);
    // The value is cut to a whole number: 640.7 becomes 640.
    const double v = std::trunc(read_number(gtk_entry_get_text(entry)));
    const char* name = axis == 0 ? "X" : "Y";
    if (v <= 0)
        show_warning(std::string(name) + " size must be > 0");
    else if (v > kMaxImageSide)
        show_warning(std::string(name) + " size must be <= " + format_int(kMaxImageSide));
    else
        resol[axis] = static_cast<int>(v);
    // The entry always shows resol afterwards, so a rejected value such as 0 gives way to the last
    // accepted one.
    gtk_entry_set_text(entry, format_int(resol[axis]).c_str());
}

gboolean to_set_size(GtkWidget* entry, GdkEventFocus*, gpointer axis) {
    MessagesAfterFocusChange later;
    set_size(GTK_ENTRY(entry), axis);
    // FALSE lets the focus change carry on.
    return FALSE;
}

void set_background(GtkToggleButton* check, gpointer) {
    alpha = gtk_toggle_button_get_active(check) ? 0.0 : 1.0;
}

void write_image(GtkWidget* button, gpointer triple) {
    const auto* id = static_cast<const model::curve_id*>(triple);
    curve* c = curve_of(id);
    if (!c) return;
    if (forme < 0 || forme > 2) {
        show_warning("To save an image please enter a file format");
        return;
    }
    if (resol[0] <= 0 || resol[1] <= 0) {
        show_warning("You need to specify the size of the image");
        return;
    }
    const image_format& f = kFormats[forme];
    FileRequest request;
    request.title = f.title;
    request.save = true;
    request.filters = {{f.filter, f.pattern, f.extension}};
    const std::optional<std::string> file = choose_file(request);
    if (!file) return;
    IMG_FILE = *file;
    const int p = make_active(id);
    // The target kind follows the format: PNG 1, PDF 2, SVG 3.
    c->draw_to = forme + 1;
    const cairo_status_t status = show_curve_file(*c, sources_of(ws, p), resol, alpha, IMG_FILE);
    // On failure the dialog stays open for another try.
    if (status != CAIRO_STATUS_SUCCESS) {
        image_not_written(IMG_FILE, status);
        return;
    }
    destroy_img_dialog(button, nullptr);
}

void destroy_img_dialog(GtkWidget* widget, gpointer) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    // The dialog ends with a response, which ends the modal run in save_image.
    if (GTK_IS_DIALOG(top)) gtk_dialog_response(GTK_DIALOG(top), GTK_RESPONSE_CLOSE);
}
