#include "plot/color.h"
#include "plot/dashes.h"
#include "plot/drawing.h"
#include "plot/ref.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Dotted black lines at x = 0 and y = 0 when 0 lies inside the range of a
// linear axis (a logarithmic axis holds no 0).
void draw_zero_lines(const drawing& d, const curve& c) {
    cairo_set_source_rgb(d.cr, 0, 0, 0);
    cairo_set_line_width(d.cr, 1.0);
    set_dash(d.cr, 10);
    const frame_geometry& f = d.fr;
    if (c.show_axis[1] && c.scale[0] == 0 && c.axmin[0] < 0 && 0 < c.axmax[0]) {
        const double x0 = f.x_min - f.XDRAW * c.axmin[0] / d.map[0].span;
        cairo_move_to(d.cr, x0, f.y_min);
        cairo_line_to(d.cr, x0, f.y_max);
        cairo_stroke(d.cr);
    }
    if (c.show_axis[0] && c.scale[1] == 0 && c.axmin[1] < 0 && 0 < c.axmax[1]) {
        const double y0 = f.y_min - f.YDRAW * c.axmin[1] / d.map[1].span;
        cairo_move_to(d.cr, f.x_min, y0);
        cairo_line_to(d.cr, f.x_max, y0);
        cairo_stroke(d.cr);
    }
}

int count_shown(const curve& c) {
    const size_t n = extra_entries(c);
    return static_cast<int>(std::count_if(c.extrasets.begin(), c.extrasets.begin() + n,
                                          [](const extraset& e) { return e.shown != 0; }));
}

// The sigma bands behind everything, each set's in the colour it is drawn
// in; then the extra sets, each shown one in a bar slot of its own counting
// up to -1, then the curve itself in slot 0.
void draw_sets(drawing& d, const curve& c, const plot_sources& src) {
    const size_t n = extra_entries(c);
    std::vector<plot_set> shown(n);
    for (size_t e = 0; e < n; ++e)
        if (c.extrasets[e].shown && src.find_set) shown[e] = src.find_set(c.extrasets[e]);
    for (size_t e = 0; e < n; ++e)
        if (shown[e].data) draw_sigma_band(d, *shown[e].data, extra_style(c, e));
    draw_sigma_band(d, c, own_style(c));
    const int nshown = count_shown(c);
    int k = -nshown;
    for (size_t e = 0; e < n; ++e) {
        if (!c.extrasets[e].shown) continue;
        if (shown[e].data) draw_curve(d, *shown[e].data, extra_style(c, e), nshown, k);
        ++k;
    }
    draw_curve(d, c, own_style(c), nshown, 0);
}

// Bars may cover the frame and the x axis: they are drawn once more on top.
void redraw_frame_over_bars(drawing& d, const curve& c) {
    show_frame(d.cr, c.frame_type, c.frame_dash, d.resol, c.frame_thickness, c.frame_pos[0],
               c.frame_pos[1], c.frame_color);
    draw_axis(d, c, 0);
}

}  // namespace

void show_curve(cairo_t* cr, const int resol[2], double alpha, curve& c,
                const plot_sources& src) {
    c.draw_to = 0;
    cairo_save(cr);
    set_color(cr, c.backc, alpha);
    cairo_paint(cr);
    GRef<PangoLayout> layout(pango_cairo_create_layout(cr));

    for (int a = 0; a < 2; ++a)
        if (c.autoscale[a]) autoscale_axis(c, a, src);

    drawing d;
    d.cr = cr;
    d.layout = layout;
    d.resol[0] = resol[0];
    d.resol[1] = resol[1];
    d.fr = preplot(resol, c.frame_pos);
    d.map[0] = make_axis_map(c, 0);
    d.map[1] = make_axis_map(c, 1);
    d.column_strips = src.column_strips;

    draw_zero_lines(d, c);
    if (c.show_frame) draw_frame(d, c);
    draw_sets(d, c, src);
    if (c.aspect == 1 && c.show_frame) redraw_frame_over_bars(d, c);
    if (c.show_title) show_title(d, c);
    if (c.show_legend) show_legend(d, c, src);
    cairo_restore(cr);
}
