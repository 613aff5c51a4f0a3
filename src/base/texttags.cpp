/*
 * Registers the report view's named tags on a buffer's tag table and appends text at the buffer's
 * end, optionally styled with one of those tags by name. setup_text_tags must run on a buffer
 * before print_info uses a tag name there, since insertion by name looks the tag up in that
 * buffer's table.
 */
#include "base/texttags.h"

#include <pango/pango.h>

#include <cstdarg>

namespace {

// 6000 units raise or lower the text by about 5.9 pt.
constexpr int kRise = 6000;  // 1/1024 pt
// The scale factor for superscript and subscript text: 60% of the surrounding size.
constexpr double kSmall = 0.6;

// G_GNUC_NULL_TERMINATED lets the compiler check that each property list ends in nullptr.
void tag(GtkTextBuffer* b, const char* name, const char* first_property, ...) G_GNUC_NULL_TERMINATED;

void tag(GtkTextBuffer* b, const char* name, const char* first_property, ...) {
    // Tag names must be unique within a table, so a name already present is not added again;
    // setup_text_tags is meant to run once per buffer.
    GtkTextTag* t = gtk_text_tag_new(name);
    va_list args;
    va_start(args, first_property);
    g_object_set_valist(G_OBJECT(t), first_property, args);
    va_end(args);
    gtk_text_tag_table_add(gtk_text_buffer_get_tag_table(b), t);
    // The table holds its own reference, so dropping this one leaves the tag alive for as long as
    // the table.
    g_object_unref(t);
}

}  // namespace

void setup_text_tags(GtkTextBuffer* b) {
    tag(b, "sans", "family", "sans", nullptr);
    tag(b, "monospace", "family", "monospace", nullptr);
    tag(b, "underline", "underline", PANGO_UNDERLINE_SINGLE, nullptr);
    tag(b, "underline_double", "underline", PANGO_UNDERLINE_DOUBLE, nullptr);
    tag(b, "italic", "style", PANGO_STYLE_ITALIC, nullptr);
    tag(b, "bold", "weight", PANGO_WEIGHT_BOLD, nullptr);
    // sup and sub differ only in the sign of the rise.
    tag(b, "sup", "scale", kSmall, "rise", kRise, nullptr);
    tag(b, "sub", "scale", kSmall, "rise", -kRise, nullptr);
    tag(b, "justify-left", "justification", GTK_JUSTIFY_LEFT, nullptr);
    tag(b, "justify-center", "justification", GTK_JUSTIFY_CENTER, nullptr);
    tag(b, "justify-right", "justification", GTK_JUSTIFY_RIGHT, nullptr);
    tag(b, "heading", "weight", PANGO_WEIGHT_BOLD, "scale", 1.5, "justification",
        GTK_JUSTIFY_CENTER, "underline", PANGO_UNDERLINE_DOUBLE, nullptr);
    // Each colour tag is named after the colour string it sets.
    for (const char* color : {"red", "orange", "green", "cyan", "blue", "pink"})
        tag(b, color, "foreground", color, nullptr);
    tag(b, "grey_back", "background", "lightgrey", nullptr);
    tag(b, "bold_grey_back", "background", "lightgrey", "weight", PANGO_WEIGHT_BOLD, nullptr);
    tag(b, "bold_red", "foreground", "red", "weight", PANGO_WEIGHT_BOLD, nullptr);
    tag(b, "bold_green", "foreground", "green", "weight", PANGO_WEIGHT_BOLD, nullptr);
    tag(b, "bold_blue", "foreground", "blue", "weight", PANGO_WEIGHT_BOLD, nullptr);
    tag(b, "sub_italic", "style", PANGO_STYLE_ITALIC, "scale", kSmall, "rise", -kRise, nullptr);
    tag(b, "sub_bold", "weight", PANGO_WEIGHT_BOLD, "scale", kSmall, "rise", -kRise, nullptr);
}

void print_info(const std::string& text, const char* tag_name, GtkTextBuffer* buffer) {
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    // Only the inserted text gets the tag; length -1 means the text is NUL-terminated.
    if (tag_name)
        gtk_text_buffer_insert_with_tags_by_name(buffer, &end, text.c_str(), -1, tag_name, nullptr);
    else
        gtk_text_buffer_insert(buffer, &end, text.c_str(), -1);
}
