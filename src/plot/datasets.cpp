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

// The path of a line plot, built point by point. A point that continues
// the current run (the end of the last piece drawn) extends the path; any
// other point starts a new run, so that a dash pattern runs on along each
// run between breaks and starts afresh only at a break.
class line_path {
public:
    explicit line_path(cairo_t* cr) : cr_(cr) {}

    void start(double x, double y) {
        if (open_ && x == x_ && y == y_) return;
        cairo_move_to(cr_, x, y);
        set(x, y);
    }
    void to(double x, double y) {
        cairo_line_to(cr_, x, y);
        set(x, y);
    }

private:
    void set(double x, double y) {
        open_ = true;
        x_ = x;
        y_ = y;
    }

    cairo_t* cr_;
    bool open_ = false;
    double x_ = 0;
    double y_ = 0;
};

// The last index of the run of points from i on that lie in the frame.
size_t run_end(const frame_geometry& f, const std::vector<double>& xs,
               const std::vector<double>& ys, size_t i) {
    size_t j = i;
    while (j + 1 < xs.size() && in_frame(f, xs[j + 1], ys[j + 1])) ++j;
    return j;
}

double distance(const std::vector<double>& xs, const std::vector<double>& ys, size_t a, size_t b) {
    const double dx = xs[b] - xs[a];
    const double dy = ys[b] - ys[a];
    return std::sqrt(dx * dx + dy * dy);
}

// A dashed line may leave out points only while the shortened path keeps
// the dash phase: at most this many pixels shorter over a whole run.
constexpr double dash_drift = 0.1;

// The points i..j, all in the frame, as one piece of the path, with the
// points that share a strip of a pixel column (`strips` strips a column)
// merged. A solid line keeps a strip's first, lowest, highest and last
// point, in their order: the line covers the same pixels, and a plot of a
// million points costs little more than one of thirty thousand. A dashed
// line goes straight from a strip's first to its last point where the
// points between lie so nearly on that chord that the path is as long
// (within dash_drift over the run), and through every point elsewhere.
// (Strokes of very many tiny segments lose ink in cairo's rasteriser: a
// merged line is nearer to the line the points describe.)
void add_run(line_path& path, const std::vector<double>& xs, const std::vector<double>& ys,
             size_t i, size_t j, double strips, bool solid) {
    path.start(xs[i], ys[i]);
    size_t prev = i;  // the last point the path went to
    auto to = [&](size_t k) {
        if (k == prev) return;
        path.to(xs[k], ys[k]);
        prev = k;
    };
    double drift = 0;
    size_t first = i;
    while (first <= j) {
        const double column = std::floor(xs[first] * strips);
        size_t lo = first, hi = first, last = first;
        double length = 0;  // of the path from first to last through every point
        while (last + 1 <= j && std::floor(xs[last + 1] * strips) == column) {
            ++last;
            if (!solid) length += distance(xs, ys, last - 1, last);
            if (ys[last] < ys[lo]) lo = last;
            if (ys[last] > ys[hi]) hi = last;
        }
        to(first);
        if (solid) {
            to(std::min(lo, hi));
            to(std::max(lo, hi));
        } else {
            const double shorter = length - distance(xs, ys, first, last);
            if (drift + shorter <= dash_drift)
                drift += shorter;
            else
                for (size_t k = first + 1; k < last; ++k) to(k);
        }
        to(last);
        first = last + 1;
    }
}

// Each run of points in the frame, and each segment that crosses the
// frame's edge cut to it, continues the path while it starts where the last
// piece ended. A segment with an end that is not a finite number (or cannot
// be mapped, such as a value of 0 or below on a logarithmic axis) is left
// out: the line breaks there, as it does where it leaves the frame.
void draw_lines(const drawing& d, const std::vector<double>& xs, const std::vector<double>& ys,
                const set_style& st) {
    const size_t n = xs.size();
    if (st.dash >= 1) {
        const bool solid = solid_dash(st.dash);
        line_path path(d.cr);
        for (size_t i = 0; i + 1 < n;) {
            const size_t j = in_frame(d.fr, xs[i], ys[i]) ? run_end(d.fr, xs, ys, i) : i;
            if (j > i) {
                add_run(path, xs, ys, i, j, d.column_strips, solid);
                i = j;
                continue;
            }
            double x1 = xs[i], y1 = ys[i], x2 = xs[i + 1], y2 = ys[i + 1];
            if (clip_segment(d.fr, x1, y1, x2, y2)) {
                path.start(x1, y1);
                path.to(x2, y2);
            }
            ++i;
        }
        // Round joins: no miter spikes where the line turns sharply, and
        // the merged points of a strip cover the pixels all points would.
        // A line of a pixel or thinner is bevelled instead: the difference
        // is below a pixel, and a round join costs much where a merged strip
        // turns back.
        cairo_set_line_join(d.cr, st.thickness > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_BEVEL);
        cairo_stroke(d.cr);
    }
    if (st.glyph < 1 || n < 2) return;
    const size_t every = static_cast<size_t>(std::max(1, st.gfreq));
    for (size_t i = 0; i < n; i += every)
        if (in_frame(d.fr, xs[i], ys[i])) draw_glyph(d.cr, st.glyph, xs[i], ys[i], st.gsize, st.color);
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
        set_color(d.cr, st.color, 0.25);
        cairo_rectangle(d.cr, xl, py, xr - xl, z - py);
        cairo_fill(d.cr);
        set_color(d.cr, st.color);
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

namespace {

// The pixel rows of y - sigma and y + sigma at point i; false when either
// cannot be drawn.
bool band_bounds(const drawing& d, const curve& set, int i, double& low, double& high) {
    const double y = set.data[1][i], s = std::fabs(set.sigma[i]);
    low = d.py(y - s);
    high = d.py(y + s);
    return std::isfinite(d.px(set.data[0][i])) && std::isfinite(low) && std::isfinite(high);
}

}  // namespace

void draw_sigma_band(drawing& d, const curve& set, const set_style& st) {
    const int n = npoints(set);
    if (!set.sigma_band || st.aspect != 0 || set.sigma.size() != static_cast<size_t>(n)) return;
    cairo_save(d.cr);
    cairo_rectangle(d.cr, d.fr.x_min, d.fr.y_max, d.fr.XDRAW, -d.fr.YDRAW);
    cairo_clip(d.cr);
    set_color(d.cr, st.color, 0.3);
    std::vector<double> low(n), high(n);
    for (int i = 0; i < n;) {
        // One polygon per run of drawable points: along y + sigma, back along y - sigma.
        int j = i;
        while (j < n && band_bounds(d, set, j, low[j], high[j])) ++j;
        if (j - i >= 2) {
            cairo_move_to(d.cr, d.px(set.data[0][i]), high[i]);
            for (int k = i + 1; k < j; ++k) cairo_line_to(d.cr, d.px(set.data[0][k]), high[k]);
            for (int k = j - 1; k >= i; --k) cairo_line_to(d.cr, d.px(set.data[0][k]), low[k]);
            cairo_close_path(d.cr);
            cairo_fill(d.cr);
        }
        i = j + 1;
    }
    cairo_restore(d.cr);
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
    set_color(d.cr, st.color);
    if (st.aspect == 1)
        draw_bars(d, xs, ys, set, st, nshown, k);
    else
        draw_lines(d, xs, ys, st);
    cairo_restore(d.cr);
}
