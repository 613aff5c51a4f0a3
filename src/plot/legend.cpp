/*
 * Draws a plot's title and legend. show_legend takes the entries from legend_entries, stacks them
 * downwards through draw_entry, and may frame them in a box sized from the first and last entry
 * heights and the widest text.
 */
#include "plot/color.h"
#include "plot/dashes.h"
#include "plot/drawing.h"
#include "plot/glyphs.h"

#include <algorithm>

namespace {

struct legend_entry {
    set_style style;
    std::string text;
};

// One legend line at anchor (lx, ly): sample line, its glyphs at both ends,
// then the text, vertically centred on the line. Returns the text size.
void draw_entry(const drawing& d, const curve& c, const legend_entry& e, double lx, double ly,
                double& w, double& h) {
    // A style with dash 0 or less shows only its two glyphs, without the sample line.
    const set_style& st = e.style;
    if (st.dash > 0) {
        set_dash(d.cr, st.dash);
        cairo_set_line_width(d.cr, st.thickness);
        set_color(d.cr, st.color);
        cairo_move_to(d.cr, lx - 5, ly);
        cairo_line_to(d.cr, lx + 20, ly);
        cairo_stroke(d.cr);
    }
    draw_glyph(d.cr, st.glyph, lx - 5, ly, st.gsize, st.color);
    draw_glyph(d.cr, st.glyph, lx + 20, ly, st.gsize, st.color);
    set_color(d.cr, c.legend_color);
    layout_text(d.layout, e.text, w, h);
    show_layout_at(d.cr, d.layout, lx + 35, ly - h / 2);
}

std::vector<legend_entry> legend_entries(const curve& c, const plot_sources& src) {
    // The curve's own entry always comes first; hidden extra sets, or ones that resolve to no
    // curve, get no line.
    std::vector<legend_entry> entries{{own_style(c), src.project_name + " - " + c.name}};
    const size_t n = extra_entries(c);
    for (size_t e = 0; e < n; ++e) {
        if (!c.extrasets[e].shown || !src.find_set) continue;
        const plot_set s = src.find_set(c.extrasets[e]);
        if (s.data) entries.push_back({extra_style(c, e), s.project_name + " - " + s.data->name});
    }
    return entries;
}

}  // namespace

void show_title(drawing& d, const curve& c) {
    set_color(d.cr, c.title_color);
    set_font(d.layout, c.title_font);
    double w = 0;
    double h = 0;
    layout_text(d.layout, c.title, w, h);
    show_layout_at(d.cr, d.layout, d.resol[0] * c.title_pos[0], d.resol[1] * c.title_pos[1]);
}

void show_legend(drawing& d, const curve& c, const plot_sources& src) {
    cairo_save(d.cr);
    set_font(d.layout, c.legend_font);
    const double lx = d.resol[0] * c.legend_pos[0];
    const double ly0 = d.resol[1] * c.legend_pos[1];
    double ly = ly0;
    double h0 = 0;
    double h = 0;
    double widest = 0;
    const std::vector<legend_entry> entries = legend_entries(c, src);
    for (size_t i = 0; i < entries.size(); ++i) {
        // h still holds the previous entry's height, so each line sits 4/3 of it below the one
        // before.
        if (i > 0) ly += h * 4 / 3;
        double w = 0;
        draw_entry(d, c, entries[i], lx, ly, w, h);
        if (i == 0) h0 = h;
        widest = std::max(widest, w);
    }
    if (c.show_legend_box) {
        prep_frame(d.cr, c.legend_box_dash, c.legend_box_thickness, c.legend_box_color);
        // The text is centred on each ly, so the box starts h0 above the first line and ends h
        // below the last; its width adds 60 left of the text and 20 right. Three entries of height
        // 12: ly ends at ly0+32, box height 32+12+12 = 56.
        cairo_rectangle(d.cr, lx - 25, ly0 - h0, widest + 80, (ly - ly0) + h0 + h);
        cairo_stroke(d.cr);
    }
    cairo_restore(d.cr);
}
