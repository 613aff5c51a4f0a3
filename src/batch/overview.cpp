#include "overview.h"

#include <cairo.h>

#include <algorithm>
#include <numeric>

#include "plot/color.h"
#include "plot/drawing.h"
#include "plot/ref.h"
#include "plot/render.h"
#include "plot/ticks.h"
#include "pngfile.h"

namespace {

constexpr int kPanel[2] = {700, 900};  // one plot, pixels
const model::color kColors[] = {{0, 0, 0, 0},         {0, 52428, 0, 0},     {0, 0, 39321, 0},
                                  {0, 0, 0, 52428},     {0, 52428, 26214, 0}, {0, 39321, 0, 39321},
                                  {0, 0, 39321, 39321}, {0, 26214, 26214, 26214}};

model::color color_of(std::size_t k) { return kColors[k % (sizeof kColors / sizeof *kColors)]; }

double median(std::vector<double> v) {
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// The extent of a typical input: the medians of the inputs' lowest and
// highest values, so that one outlier neither sets the offset nor stretches
// the axis for all (its curve leaves the frame instead).
struct Typical {
    double lo = 0.0, hi = 1.0;

    explicit Typical(const std::vector<const Curve*>& curves) {
        std::vector<double> lows, highs;
        for (const Curve* c : curves) {
            if (c->y.empty()) continue;
            const auto [l, h] = std::minmax_element(c->y.begin(), c->y.end());
            lows.push_back(*l);
            highs.push_back(*h);
        }
        if (lows.empty()) return;
        lo = median(lows);
        hi = median(highs);
        if (!(hi > lo)) hi = lo + 1.0;
    }
    // Between neighbouring inputs: half a typical input's span, so that the
    // curves stay apart without wasting the height.
    double offset() const { return 0.5 * (hi - lo); }
};

// The y axis of n inputs stacked `offset` apart: a typical input's extent
// from the lowest to the highest, 5 % of room above and below.
void fit_y_axis(model::curve& c, const Typical& t, double offset, std::size_t n) {
    const double lo = t.lo;
    const double hi = t.hi + offset * static_cast<double>(n - 1);
    const double pad = 0.05 * (hi - lo);
    c.autoscale[1] = 0;
    c.axmin[1] = lo - pad;
    c.axmax[1] = hi + pad;
    c.majt[1] = scale(c.axmax[1] - c.axmin[1]);
    c.mint[1] = 2;
}

// One panel: the first input on top, each next one an offset lower.
struct Panel {
    std::vector<model::curve> curves;
    std::vector<std::string> names;

    Panel(const std::vector<OverviewSet>& sets, bool sq) {
        std::vector<const Curve*> data;
        for (const OverviewSet& s : sets) data.push_back(sq ? s.sq : s.gr);
        const Typical typical(data);
        const double offset = typical.offset();
        for (std::size_t k = 0; k < sets.size(); ++k) {
            model::curve c;
            const Curve& d = *data[k];
            model::initcurve(c, d.x.empty() ? 0.0 : d.x.front(), d.x.empty() ? 1.0 : d.x.back());
            c.ndata = static_cast<int>(d.x.size());
            c.data[0] = d.x;
            for (double y : d.y) c.data[1].push_back(y + offset * static_cast<double>(sets.size() - 1 - k));
            c.name = sq ? "S(Q)" : "g(r)";
            c.datac = color_of(k);
            curves.push_back(std::move(c));
            names.push_back(sets[k].name);
        }
        model::curve& first = curves.front();
        for (std::size_t k = 1; k < curves.size(); ++k) {
            model::extraset e;
            e.shown = 1;
            e.at.project = model::project_index{static_cast<int>(k)};  // a place in `curves`
            e.style.color = color_of(k);
            first.extrasets.push_back(e);
        }
        fit_y_axis(first, typical, offset, sets.size());
        first.x_axis_title = sq ? "q [Å-1]" : "r [Å]";
        first.y_axis_title = std::string(sq ? "S(Q)" : "g(r)") + ", shifted";
        first.frame_pos[0][0] = 0.15;  // room for the y axis title
        first.frame_pos[0][1] = 0.84;  // and for the names at the right
        first.frame_pos[1][1] = 0.04;  // and above the top curve
    }

    void draw(cairo_t* cr) {
        plot_sources src;
        src.project_name = names.front();
        src.find_set = [this](const model::extraset& e) {
            const auto k = static_cast<std::size_t>(e.at.project.value);
            return plot_set{&curves[k], names[k]};
        };
        // Tens of curves of thousands of points: a pixel column's lowest and
        // highest point are detail enough, and the series waits for this.
        src.column_strips = 1;
        show_curve(cr, kPanel, 1.0, curves.front(), src);
        name_curves(cr);
    }

    // Each input's name right of the frame, level with the end of its curve
    // (the mean of its last twentieth, which noise does not shift) and in its
    // color: a legend of a long series would not fit. A name moves down by
    // up to half its height to clear the one above, or else is left out.
    void name_curves(cairo_t* cr) const {
        const model::curve& first = curves.front();
        const double span = first.axmax[1] - first.axmin[1];
        if (!(span > 0)) return;
        const frame_geometry fr = preplot(kPanel, first.frame_pos);
        GRef<PangoLayout> layout(pango_cairo_create_layout(cr));
        set_font(layout, first.legend_font);
        pango_layout_set_width(layout, static_cast<int>((kPanel[0] - fr.x_max - 10) * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        double free_from = 0.0;  // the first row no name covers yet
        for (std::size_t k = 0; k < curves.size(); ++k) {
            const std::vector<double>& y = curves[k].data[1];
            if (y.empty()) continue;
            const std::size_t tail = std::max<std::size_t>(1, y.size() / 20);
            const double end = std::accumulate(y.end() - tail, y.end(), 0.0) / tail;
            double w = 0.0, h = 0.0;
            layout_text(layout, names[k], w, h);
            const double level = fr.y_min + fr.YDRAW * (end - first.axmin[1]) / span;
            double top = std::clamp(level - h / 2, 0.0, kPanel[1] - h);
            if (top < free_from - h / 2) continue;
            top = std::max(top, free_from);
            set_color(cr, curves[k].datac);
            show_layout_at(cr, layout, fr.x_max + 6, top);
            free_from = top + h;
        }
    }
};

}  // namespace

int write_overview(const std::string& path, const std::vector<OverviewSet>& sets,
                   const std::string& provenance) {
    if (sets.empty()) return 0;
    Panel panels[2] = {Panel(sets, true), Panel(sets, false)};
    return write_drawing(path, 2 * kPanel[0], kPanel[1], [&](cairo_t* cr) {
        for (int i = 0; i < 2; ++i) {
            cairo_save(cr);
            cairo_translate(cr, i * kPanel[0], 0);
            cairo_rectangle(cr, 0, 0, kPanel[0], kPanel[1]);
            cairo_clip(cr);
            panels[i].draw(cr);
            cairo_restore(cr);
        }
    }, provenance);
}
