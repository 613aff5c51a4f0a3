#include "overview.h"

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <numeric>

#include "model/savefile.h"
#include "plot/color.h"
#include "plot/drawing.h"
#include "plot/ref.h"
#include "plot/render.h"
#include "pngfile.h"

namespace {

constexpr int kPanel[2] = {700, 900};  // one plot, pixels
const model::colour kColours[] = {{0, 0, 0, 0},         {0, 52428, 0, 0},     {0, 0, 39321, 0},
                                  {0, 0, 0, 52428},     {0, 52428, 26214, 0}, {0, 39321, 0, 39321},
                                  {0, 0, 39321, 39321}, {0, 26214, 26214, 26214}};

model::colour colour_of(std::size_t k) { return kColours[k % (sizeof kColours / sizeof *kColours)]; }

// The offset between neighbouring inputs: half the largest span of one
// input's values, so that the curves stay apart without wasting the height.
double offset_of(const std::vector<const Curve*>& curves) {
    double span = 0.0;
    for (const Curve* c : curves) {
        if (c->y.empty()) continue;
        const auto [lo, hi] = std::minmax_element(c->y.begin(), c->y.end());
        span = std::max(span, *hi - *lo);
    }
    return span > 0.0 ? 0.5 * span : 1.0;
}

// One panel: the first input on top, each next one an offset lower.
struct Panel {
    std::vector<model::curve> curves;
    std::vector<std::string> names;

    Panel(const std::vector<OverviewSet>& sets, bool sq) {
        std::vector<const Curve*> data;
        for (const OverviewSet& s : sets) data.push_back(sq ? s.sq : s.gr);
        const double offset = offset_of(data);
        for (std::size_t k = 0; k < sets.size(); ++k) {
            model::curve c;
            const Curve& d = *data[k];
            model::initcurve(c, d.x.empty() ? 0.0 : d.x.front(), d.x.empty() ? 1.0 : d.x.back());
            c.ndata = static_cast<int>(d.x.size());
            c.data[0] = d.x;
            for (double y : d.y) c.data[1].push_back(y + offset * static_cast<double>(sets.size() - 1 - k));
            c.name = sq ? "S(Q)" : "g(r)";
            c.datac = colour_of(k);
            curves.push_back(std::move(c));
            names.push_back(sets[k].name);
        }
        model::curve& first = curves.front();
        for (std::size_t k = 1; k < curves.size(); ++k) {
            model::extraset e;
            e.shown = 1;
            e.p = static_cast<int>(k);
            e.style.color = colour_of(k);
            first.extrasets.push_back(e);
        }
        first.x_axis_title = sq ? "q [Å-1]" : "r [Å]";
        first.y_axis_title = std::string(sq ? "S(Q)" : "g(r)") + ", shifted";
        first.frame_pos[0][0] = 0.15;  // room for the y axis title
        first.frame_pos[0][1] = 0.84;  // and for the names at the right
    }

    void draw(cairo_t* cr) {
        plot_sources src;
        src.project_name = names.front();
        src.find_set = [this](const model::extraset& e) {
            return plot_set{&curves[e.p], names[e.p]};
        };
        // Tens of curves of thousands of points: a pixel column's lowest and
        // highest point are detail enough, and the series waits for this.
        src.column_strips = 1;
        show_curve(cr, kPanel, 1.0, curves.front(), src);
        name_curves(cr);
    }

    // Each input's name right of the frame, level with the end of its curve
    // (the mean of its last twentieth, which noise does not shift) and in its
    // colour: a legend of a long series would not fit. A name moves down by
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
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2 * kPanel[0], kPanel[1]),
        cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                                 cairo_destroy);
    Panel panels[2] = {Panel(sets, true), Panel(sets, false)};
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr.get());
        cairo_translate(cr.get(), i * kPanel[0], 0);
        cairo_rectangle(cr.get(), 0, 0, kPanel[0], kPanel[1]);
        cairo_clip(cr.get());
        panels[i].draw(cr.get());
        cairo_restore(cr.get());
    }
    const std::string png = png_bytes(surface.get(), provenance);
    if (png.empty()) return EIO;
    return model::replace_file(path, png);
}
