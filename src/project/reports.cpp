/*
 * Shows one report of a project in the main view. It opens the project's report view, gives it a
 * small monospace font, prints the model's report run by run into a new buffer that carries the
 * report tags, and makes that buffer the view's contents. A project that is not valid, or a kind
 * outside 0 to kReportKinds-1, clears the view instead.
 */
#include "project/reports.h"

#include "model/report.h"
#include "project/mainview.h"
#include "project/project.h"
#include "project/projectview.h"
#include "base/texttags.h"

namespace {

void set_report_font(GtkWidget* view) {
    PangoFontDescription* font = pango_font_description_from_string("monospace 8");
    gtk_widget_modify_font(view, font);
    pango_font_description_free(font);
}

// A new buffer with the report tags, holding the runs in order.
GtkTextBuffer* report_buffer(const model::report& runs) {
    GtkTextBuffer* buffer = gtk_text_buffer_new(nullptr);
    setup_text_tags(buffer);
    // A run with an empty tag name is printed without a tag, because nullptr is passed in place of
    // an empty name.
    for (const model::run& r : runs) print_info(r.text, r.tag.empty() ? nullptr : r.tag.c_str(), buffer);
    return buffer;
}

}  // namespace

void workinfo(int index, int kind) {
    if (!valid_project(index) || kind < 0 || kind >= model::kReportKinds) {
        clean_view();
        return;
    }
    add_view(index);
    GtkWidget* view = pview(ws.proj[index]).view;
    set_report_font(view);
    GtkTextBuffer* buffer = report_buffer(model::workinfo(ws, index, kind));
    gtk_text_view_set_buffer(GTK_TEXT_VIEW(view), buffer);
    g_object_unref(buffer);  // the view holds it
}
