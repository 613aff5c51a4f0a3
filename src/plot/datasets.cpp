#include "plot/clip.h"
#include "plot/color.h"
#include "plot/dashes.h"
#include "plot/drawing.h"
#include "plot/glyphs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using model::white;

// Line style of a set: style 0 (or below) draws no line.
void set_line_style(cairo_t* cr, const set_style& st) {
    if (st.dash < 1) {
        cairo_set_line_width(cr, 0.0);
        return;
    }
    set_dash(cr, st.dash);
    cairo_set_line_width(cr, st.thickness);
}

void add_segment(cairo_t* cr, double x1, double y1, double x2, double y2) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
}

// The last index of the run of points from i on that lie in the frame.
size_t run_end(const frame_geometry& f, const std::vector<double>& xs,
               const std::vector<double>& ys, size_t i) {
    size_t j = i;
    while (j + 1 < xs.size() && in_frame(f, xs[j + 1], ys[j + 1])) ++j;
    return j;
}

// The segments of points i..j, all in the frame, with the points that share
// a strip of a pixel column (`strips` strips a column) reduced to the
// strip's first, lowest, highest and last point, in their order: the line
// covers the same pixels, and a plot of a million points costs little more
// than one of thirty thousand.
// (Strokes of very many tiny segments lose ink in cairo's rasteriser: a
// merged line is nearer to the line the points describe.)
void add_run(cairo_t* cr, const std::vector<double>& xs, const std::vector<double>& ys,
             size_t i, size_t j, double strips) {
    size_t prev = i;  // last point a segment ends at
    auto to = [&](size_t k) {
        if (k == prev) return;
        add_segment(cr, xs[prev], ys[prev], xs[k], ys[k]);
        prev = k;
    };
    size_t first = i;
    while (first <= j) {
        const double column = std::floor(xs[first] * strips);
        size_t lo = first, hi = first, last = first;
        while (last + 1 <= j && std::floor(xs[last + 1] * strips) == column) {
            ++last;
            if (ys[last] < ys[lo]) lo = last;
            if (ys[last] > ys[hi]) hi = last;
        }
        to(first);
        to(std::min(lo, hi));
        to(std::max(lo, hi));
        to(last);
        first = last + 1;
    }
}

// Each segment between neighbouring points, cut to the frame, is a path of
// its own, so that a dash pattern starts afresh at every point. A segment
// with an end that is not a finite number (or cannot be mapped, such as a
// value of 0 or below on a logarithmic axis) is left out: the line breaks
// there. A solid line merges the points of a pixel column (add_run).
void draw_lines(const drawing& d, const std::vector<double>& xs, const std::vector<double>& ys,
                const set_style& st) {
    const size_t n = xs.size();
    if (st.dash >= 1) {
        const bool merge = solid_dash(st.dash);
        for (size_t i = 0; i + 1 < n;) {
            const size_t j = merge && in_frame(d.fr, xs[i], ys[i]) ? run_end(d.fr, xs, ys, i) : i;
            if (j > i) {
                add_run(d.cr, xs, ys, i, j, d.column_strips);
                i = j;
                continue;
            }
            double x1 = xs[i], y1 = ys[i], x2 = xs[i + 1], y2 = ys[i + 1];
            if (clip_segment(d.fr, x1, y1, x2, y2)) add_segment(d.cr, x1, y1, x2, y2);
            ++i;
        }
        cairo_stroke(d.cr);
    }
    if (st.glyph < 1 || n < 2) return;
    const size_t every = static_cast<size_t>(std::max(1, st.gfreq));
    for (size_t i = 0; i < n; i += every)
        if (in_frame(d.fr, xs[i], ys[i])) draw_glyph(d.cr, st.glyph, xs[i], ys[i], st.gsize, st.colour);
}

void draw_bars(const drawing& d, const std::vector<double>& xs, const std::vector<double>& ys,
               const curve& set, const set_style& st, int nshown, int k) {
    const size_t n = xs.size();
    // A single point gets a bar a twentieth of the frame wide.
    const double q = n > 1 ? d.fr.XDRAW / (4.0 * (n - 1)) : d.fr.XDRAW / 40.0;
    const axis_map& ym = d.map[1];
    const double z =
        ym.cxy <= 0 ? d.fr.y_min - d.fr.YDRAW * ym.cxy / ym.span : d.fr.y_min;
    // Bars of points near an edge, and of shifted slots, end at the frame.
    cairo_save(d.cr);
    cairo_rectangle(d.cr, d.fr.x_min, d.fr.y_max, d.fr.XDRAW, -d.fr.YDRAW);
    cairo_clip(d.cr);
    for (size_t i = 0; i < n; ++i) {
        if (set.data[1][i] == 0 || !in_frame(d.fr, xs[i], ys[i])) continue;
        const double xl = xs[i] - (k + 1) * q;
        const double xr = xs[i] - (k - 1) * q;
        const double py = ys[i];
        if (nshown > 0) {
            set_color(d.cr, white);
            cairo_rectangle(d.cr, xl, py, xr - xl, z - py);
            cairo_fill(d.cr);
        }
        set_color(d.cr, st.colour, 0.25);
        cairo_rectangle(d.cr, xl, py, xr - xl, z - py);
        cairo_fill(d.cr);
        set_color(d.cr, st.colour);
        cairo_move_to(d.cr, xl, z);
        cairo_line_to(d.cr, xl, py);
        cairo_line_to(d.cr, xr, py);
        cairo_line_to(d.cr, xr, z);
        cairo_stroke(d.cr);
    }
    cairo_restore(d.cr);
}

}  // namespace

int npoints(const curve& c) {
    const size_t n = std::min({static_cast<size_t>(std::max(0, c.ndata)), c.data[0].size(),
                               c.data[1].size()});
    return static_cast<int>(n);
}

set_style own_style(const curve& c) {
    return {c.datac, c.aspect, c.dash, c.thickness, c.glyph, c.gsize, c.gfreq};
}

size_t extra_entries(const curve& c) { return c.extrasets.size(); }

set_style extra_style(const curve& c, size_t e) {
    const model::extra_style& s = c.extrasets[e].style;
    return {s.color, s.aspect, s.dash, s.thick, s.glyph, s.gsize, s.gfreq};
}

void draw_curve(drawing& d, const curve& set, const set_style& st, int nshown, int k) {
    const int n = npoints(set);
    std::vector<double> xs(n);
    std::vector<double> ys(n);
    for (int i = 0; i < n; ++i) {
        xs[i] = d.px(set.data[0][i]);
        ys[i] = d.py(set.data[1][i]);
    }
    cairo_save(d.cr);
    set_line_style(d.cr, st);
    set_color(d.cr, st.colour);
    if (st.aspect == 1)
        draw_bars(d, xs, ys, set, st, nshown, k);
    else
        draw_lines(d, xs, ys, st);
    cairo_restore(d.cr);
}
