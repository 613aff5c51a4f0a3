/*
 * Paints data rows, each a curve with a value, as a heat map: each row fills a horizontal band of
 * the frame placed by its value, its y values coloured through viridis, with a colour scale beside
 * the frame. show_heat_map draws the axes through show_curve first, then paints the map image over
 * the frame and strokes the frame and scale last.
 */
#include "plot/heatmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "model/curve.h"
#include "plot/colormap.h"
#include "plot/drawing.h"
#include "plot/ref.h"
#include "plot/ticks.h"

namespace {

// Frame fractions: x from 0.13 to 0.80 of the width, y from 0.88 (bottom) to 0.06 (top) of the
// height.
constexpr double kFrame[2][2] = {{0.13, 0.80}, {0.88, 0.06}};
constexpr double kScaleBar[2] = {0.84, 0.87};  // left and right edges, fractions of the width
// heat_range_of keeps every stride-th value, so it reads fewer than about twice this many.
constexpr std::size_t kMostSampled = 1000000;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The rows by value, and the edges of their bands: band k from edges[k] to edges[k + 1].
struct bands {
    std::vector<std::size_t> order;
    std::vector<double> edges;

    explicit bands(const std::vector<heat_row>& rows) : order(rows.size()) {
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return rows[a].value < rows[b].value;
        });
        const std::size_t n = order.size();
        const auto v = [&](std::size_t k) { return rows[order[k]].value; };
        // Inner edges lie halfway between neighbouring values and the outer edges half a
        // neighbouring gap beyond the ends: values 1, 2, 4 give edges 0.5, 1.5, 3, 5; a single row
        // of value 7 gives 6.5 and 7.5. The rows must not be empty.
        edges.push_back(n == 1 ? v(0) - 0.5 : v(0) - (v(1) - v(0)) / 2);
        for (std::size_t k = 0; k + 1 < n; ++k) edges.push_back((v(k) + v(k + 1)) / 2);
        edges.push_back(n == 1 ? v(0) + 0.5 : v(n - 1) + (v(n - 1) - v(n - 2)) / 2);
    }

    // The row whose band holds y (the first or last band beyond the ends).
    std::size_t row_at(double y) const {
        // Searching only the inner edges makes the offset the band: with edges 0.5, 1.5, 3, 5,
        // both y = 2 and y = 1.5 give band 1, so a value on an edge belongs to the band above.
        const auto at = std::upper_bound(edges.begin() + 1, edges.end() - 1, y);
        return order[static_cast<std::size_t>(at - (edges.begin() + 1))];
    }
};

// The row's curve at the centres of w pixel columns from x0 on, `step` apart;
// NaN outside its x range.
std::vector<double> sampled(const heat_row& row, double x0, double step, int w) {
    std::vector<double> out(static_cast<std::size_t>(w), NAN);
    const std::vector<double>& x = *row.x;
    const std::vector<double>& y = *row.y;
    // Rows with fewer than two points, or x and y of different lengths, stay all NaN and show
    // white.
    if (x.size() < 2 || y.size() != x.size()) return out;
    std::size_t k = 0;
    for (int i = 0; i < w; ++i) {
        const double t = x0 + step * (i + 0.5);
        if (t < x.front() || t > x.back()) continue;
        while (k + 2 < x.size() && x[k + 1] < t) ++k;
        const double f = (t - x[k]) / (x[k + 1] - x[k]);
        out[static_cast<std::size_t>(i)] = y[k] + f * (y[k + 1] - y[k]);
    }
    return out;
}

void put_pixel(unsigned char* p, const map_color& c) {
    // CAIRO_FORMAT_RGB24: one 32-bit word per pixel, blue in its low byte.
    const auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255.0)); };
    *reinterpret_cast<std::uint32_t*>(p) = byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// The map's pixels, w x h, the first row at the top.
Surface map_image(const std::vector<heat_row>& rows, const bands& b, const heat_range& range,
                  const double xr[2], int w, int h) {
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), cairo_surface_destroy);
    // Cairo needs a flush before its pixel data is written directly and mark_dirty after.
    cairo_surface_flush(image.get());
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    const double y_top = b.edges.back();
    const double y_step = (b.edges.back() - b.edges.front()) / h;
    const double x_step = (xr[1] - xr[0]) / w;
    // rows.size() names no row, so the first pixel row always samples; later pixel rows resample
    // only when they fall in another band.
    std::size_t shown = rows.size();
    std::vector<double> values;
    for (int j = 0; j < h; ++j) {
        const std::size_t row = b.row_at(y_top - y_step * (j + 0.5));
        if (row != shown) values = sampled(rows[row], xr[0], x_step, w);
        shown = row;
        unsigned char* line = data + static_cast<std::ptrdiff_t>(j) * stride;
        for (int i = 0; i < w; ++i) {
            const double v = values[static_cast<std::size_t>(i)];
            put_pixel(line + 4 * i, std::isnan(v) ? map_color{1, 1, 1}
                                                  : viridis((v - range.lo) / (range.hi - range.lo)));
        }
    }
    cairo_surface_mark_dirty(image.get());
    return image;
}

void fix_axis(model::curve& c, int a, double lo, double hi) {
    c.autoscale[a] = 0;
    c.axmin[a] = lo;
    c.axmax[a] = hi;
    c.majt[a] = scale(hi - lo);
    c.mint[a] = 2;
    c.ticks_io[a] = 1;  // outwards: the map covers the inside of the frame
}

// The color scale: viridis from the bottom of the frame to its top, its
// ticks and labels right of it, its title above it.
void draw_scale(cairo_t* cr, const int size[2], const frame_geometry& fr, const heat_range& range,
                const std::string& title) {
    const double x0 = size[0] * kScaleBar[0];
    const double x1 = size[0] * kScaleBar[1];
    // YDRAW is negative, so h is the frame's height; the top row gets viridis near 1 (the range's
    // high end), the bottom near 0.
    const int h = static_cast<int>(std::lround(-fr.YDRAW));
    for (int j = 0; j < h; ++j) {
        const map_color c = viridis(1.0 - (j + 0.5) / h);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_rectangle(cr, x0, fr.y_max + j, x1 - x0, 1);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, x0, fr.y_max, x1 - x0, -fr.YDRAW);
    cairo_stroke(cr);
    GRef<PangoLayout> layout(pango_cairo_create_layout(cr));
    set_font(layout, "Sans 11");
    const double span = range.hi - range.lo;
    const double spacing = scale(span);
    double last_top = 1e300;
    for (const axis_tick& t : linear_ticks(range.lo, span, spacing, 0, 1).major) {
        const double y = fr.y_min + fr.YDRAW * t.f;
        cairo_move_to(cr, x1, y);
        cairo_line_to(cr, x1 + 5, y);
        cairo_stroke(cr);
        double w = 0, th = 0;
        layout_text(layout, label_text(t.value, 1, spacing), w, th);
        // The tick mark is drawn even when its label is left out; last_top starts far below any
        // row, so the first label always shows.
        if (y + th / 2 > last_top - 2) continue;  // labels never touch
        show_layout_at(cr, layout, x1 + 8, y - th / 2);
        last_top = y - th / 2;
    }
    set_font(layout, "Sans 12");
    double w = 0, th = 0;
    layout_text(layout, title, w, th);
    show_layout_at(cr, layout, (x0 + x1 - w) / 2, fr.y_max - th - 4);
}

}  // namespace

heat_range heat_range_of(const std::vector<heat_row>& rows) {
    std::size_t total = 0;
    for (const heat_row& r : rows) total += r.y->size();
    const std::size_t stride = std::max<std::size_t>(1, total / kMostSampled);
    std::vector<double> values;
    std::size_t skip = 0;  // values to pass over before the next one taken
    for (const heat_row& r : rows) {
        const std::vector<double>& y = *r.y;
        for (std::size_t i = skip; i < y.size(); i += stride)
            if (std::isfinite(y[i])) values.push_back(y[i]);
        // Carries the stride across rows, so the values taken are every stride-th of all rows laid
        // end to end: with stride 3, a row of 10 from skip 0 takes 0, 3, 6, 9 and leaves (3 − 10 %
        // 3) % 3 = 2.
        skip = skip >= y.size() ? skip - y.size() : (stride - (y.size() - skip) % stride) % stride;
    }
    if (values.empty()) return {0.0, 1.0};
    const auto percentile = [&](double p) {
        // Takes index p·(count − 1) rounded down; nth_element reorders values, but each call needs
        // only its own element in sorted place.
        const auto k = values.begin() + static_cast<std::ptrdiff_t>(p * (values.size() - 1));
        std::nth_element(values.begin(), k, values.end());
        return *k;
    };
    const double lo = percentile(0.005);
    const double hi = percentile(0.995);
    // A range of no width becomes one unit around lo, so map_image's scaling never divides by
    // zero.
    return hi > lo ? heat_range{lo, hi} : heat_range{lo - 0.5, lo + 0.5};
}

frame_geometry heat_frame(const int size[2]) { return preplot(size, kFrame); }

void show_heat_map(cairo_t* cr, const int size[2], const std::vector<heat_row>& rows,
                   const heat_titles& titles) {
    if (rows.empty()) return;
    // Spans the first to last x of each non-empty row; a span of no width, as with all rows empty,
    // becomes 0 to 1.
    double xr[2] = {INFINITY, -INFINITY};
    for (const heat_row& r : rows) {
        if (r.x->empty()) continue;
        xr[0] = std::min(xr[0], r.x->front());
        xr[1] = std::max(xr[1], r.x->back());
    }
    if (!(xr[1] > xr[0])) xr[0] = 0, xr[1] = 1;
    const bands b(rows);
    model::curve axes;
    model::initcurve(axes, xr[0], xr[1]);
    fix_axis(axes, 0, xr[0], xr[1]);
    fix_axis(axes, 1, b.edges.front(), b.edges.back());
    for (int a = 0; a < 2; ++a) std::copy(kFrame[a], kFrame[a] + 2, axes.frame_pos[a]);
    axes.frame_type = 0;
    axes.x_axis_title = titles.x;
    axes.y_axis_title = titles.y;
    axes.y_axis_title_pos[0] = 115;
    // The map painted next covers the inside of the frame, so the frame outline is stroked again
    // after it.
    show_curve(cr, size, 1.0, axes, plot_sources{});

    const frame_geometry fr = heat_frame(size);
    const int w = static_cast<int>(std::lround(fr.XDRAW));
    const int h = static_cast<int>(std::lround(-fr.YDRAW));
    const heat_range range = heat_range_of(rows);
    const Surface image = map_image(rows, b, range, xr, w, h);
    cairo_save(cr);
    // Placed at the rounded top-left corner of the frame (y_max is the top), so image pixels fall
    // on whole pixels.
    cairo_set_source_surface(cr, image.get(), std::round(fr.x_min), std::round(fr.y_max));
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, fr.x_min, fr.y_max, fr.XDRAW, -fr.YDRAW);
    cairo_stroke(cr);
    draw_scale(cr, size, fr, range, titles.scale);
}
