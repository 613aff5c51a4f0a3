#include "plot/drawing.h"

void set_font(PangoLayout* layout, const std::string& font) {
    PangoFontDescription* desc = pango_font_description_from_string(font.c_str());
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
}

void layout_text(PangoLayout* layout, const std::string& text, double& w, double& h) {
    pango_layout_set_text(layout, text.c_str(), -1);
    int wu = 0;
    int hu = 0;
    pango_layout_get_size(layout, &wu, &hu);
    w = static_cast<double>(wu) / PANGO_SCALE;
    h = static_cast<double>(hu) / PANGO_SCALE;
}

void show_layout_at(cairo_t* cr, PangoLayout* layout, double x, double y, double angle) {
    cairo_move_to(cr, x, y);
    if (angle == 0.0) {
        pango_cairo_show_layout(cr, layout);
    } else {
        // The text turns about its top-left corner; the layout is told of the
        // rotation so that its glyphs are laid out for it.
        cairo_rotate(cr, angle);
        pango_cairo_update_layout(cr, layout);
        pango_cairo_show_layout(cr, layout);
        cairo_rotate(cr, -angle);
        pango_cairo_update_layout(cr, layout);
    }
    cairo_new_path(cr);
}
