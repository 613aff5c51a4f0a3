/*
 * Draws the trend plots and heat maps of a series. trend_panels orders the inputs by their series
 * value and turns each summary metric and each coordination shell into a panel of the inputs that
 * succeeded with a finite value, dropping empty panels. write_trends lays the panels out two to a
 * row and draws each one with draw_panel. write_heat_map instead stacks each successful input's
 * S(Q) or g(r) as one row of a single heat map.
 */
#include "trends.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>

#include "model/curve.h"
#include "model/shells.h"
#include "analysis/peaks.h"
#include "plot/heatmap.h"
#include "plot/render.h"
#include "plot/ticks.h"
#include "pngfile.h"

namespace {

using Metric = std::function<std::optional<double>(const RunOutcome&)>;

// A value of the summary and its counting error (none for the slope
// density, whose error the summary does not give).
struct MetricColumn {
    std::string title;
    Metric value;
    Metric error;
};

// Used for the slope density, so its panel never gets a sigma band.
const Metric kNoError = [](const RunOutcome&) { return std::optional<double>(); };

const MetricColumn kMetrics[] = {
    {"normalisation constant", [](const RunOutcome& o) { return o.constant; },
     [](const RunOutcome& o) { return o.constant_error; }},
    {"slope density [atoms/Å³]", [](const RunOutcome& o) { return o.density; }, kNoError},
    {"fitted density [atoms/Å³]", [](const RunOutcome& o) { return o.fitted_density; },
     [](const RunOutcome& o) { return o.fitted_density_counting_error; }},
    {"S(Q) first peak, Q [Å⁻¹]",
     [](const RunOutcome& o) { return sq_first_peak(o.sq.x, o.sq.y); },
     [](const RunOutcome& o) { return o.sq_peak_error; }},
    {"G(r) first peak, r [Å]",
     [](const RunOutcome& o) { return gr_first_peak(o.reduced_gr.x, o.reduced_gr.y); },
     [](const RunOutcome& o) { return o.gr_peak_error; }},
};

// Shell k's value and error, when the input has them.
MetricColumn shell_column(std::size_t k, const std::string& title) {
    // Returns null both for an index past the input's shells and for a shell without a value, so
    // the two metrics below yield nothing rather than reading past the list.
    const auto shell = [k](const RunOutcome& o) -> const model::shell_value* {
        return k < o.shells.size() && o.shells[k] ? &*o.shells[k] : nullptr;
    };
    return {title,
            [shell](const RunOutcome& o) {
                const model::shell_value* v = shell(o);
                return v ? std::optional<double>(v->n) : std::nullopt;
            },
            [shell](const RunOutcome& o) {
                const model::shell_value* v = shell(o);
                return v && v->has_error ? std::optional<double>(v->error) : std::nullopt;
            }};
}

// The panel of one column over the inputs in `order`; sigma only when
// every input drawn has its error.
TrendPanel panel_of(const MetricColumn& m, const std::vector<SeriesEntry>& entries,
                    const std::vector<std::size_t>& order) {
    // Failed inputs and non-finite values are skipped, and errors are kept as magnitudes. If any
    // drawn point lacks a finite error, the whole sigma list is dropped, so sigma is either empty
    // or as long as x and y.
    TrendPanel p{m.title, {}, {}, {}};
    bool every_error = true;
    for (std::size_t k : order) {
        const RunOutcome& o = *entries[k].outcome;
        if (o.status != kBatchOk) continue;
        const std::optional<double> v = m.value(o);
        if (!v || !std::isfinite(*v)) continue;
        const std::optional<double> e = m.error(o);
        p.x.push_back(entries[k].value);
        p.y.push_back(*v);
        if (e && std::isfinite(*e))
            p.sigma.push_back(std::fabs(*e));
        else
            every_error = false;
    }
    if (!every_error) p.sigma.clear();
    return p;
}

// The axis from lo to hi widened by `margin` of the span on each side, so
// that no point sits on the frame; a single value gets ±10 % (±1 at 0).
void fit_axis(model::curve& c, int a, double lo, double hi, double margin) {
    // Example: lo 2, hi 4 and margin 0.1 pad by 0.2 to give 1.8..4.2. A single value of 5 gives
    // 4.5..5.5, and 0 gives -1..1.
    if (hi > lo) {
        const double pad = margin * (hi - lo);
        lo -= pad;
        hi += pad;
    } else {
        const double pad = lo == 0 ? 1.0 : std::fabs(lo) / 10;
        lo -= pad;
        hi += pad;
    }
    c.autoscale[a] = 0;
    c.axmin[a] = lo;
    c.axmax[a] = hi;
    c.majt[a] = scale(hi - lo);
    c.mint[a] = 2;
}

void draw_panel(cairo_t* cr, const TrendPanel& p, const std::string& axis) {
    model::curve c;
    // Needs a non-empty panel. The points arrive sorted by x from trend_panels, so front and back
    // are the ends of the x range.
    model::initcurve(c, p.x.front(), p.x.back());
    c.data[0] = p.x;
    c.data[1] = p.y;
    c.ndata = static_cast<int>(p.x.size());
    // The y range holds the band as well.
    double ylo = p.y.front(), yhi = p.y.front();
    for (std::size_t i = 0; i < p.y.size(); ++i) {
        const double s = p.sigma.empty() ? 0.0 : p.sigma[i];
        ylo = std::min(ylo, p.y[i] - s);
        yhi = std::max(yhi, p.y[i] + s);
    }
    c.sigma = p.sigma;
    c.sigma_band = !p.sigma.empty();
    fit_axis(c, 0, p.x.front(), p.x.back(), 0.02);
    // Whole series values (input numbers, kelvins) get whole ticks.
    if (std::all_of(p.x.begin(), p.x.end(), [](double v) { return v == std::round(v); }))
        c.majt[0] = std::max(c.majt[0], 1.0);
    fit_axis(c, 1, ylo, yhi, 0.1);
    c.datac = {0, 0, 0x4400, 0x9900};
    c.glyph = 12;  // filled circles
    // Smaller glyphs are used above 50 points so that they overlap less.
    c.gsize = p.x.size() > 50 ? 4.0 : 7.0;
    c.frame_pos[0][0] = 0.2;
    c.frame_pos[0][1] = 0.95;
    c.frame_pos[1][0] = 0.80;
    c.frame_pos[1][1] = 0.05;
    c.x_axis_title = axis;
    c.y_axis_title = p.title;
    c.y_axis_title_pos[0] = 125;
    c.labels_font[0] = c.labels_font[1] = "Sans 10";
    show_curve(cr, kTrendPanel, 1.0, c, plot_sources{});
}

}  // namespace

std::vector<TrendPanel> trend_panels(const std::vector<SeriesEntry>& entries) {
    // A stable sort keeps inputs with equal series values in their given order.
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].value < entries[b].value;
    });
    std::vector<MetricColumn> columns(std::begin(kMetrics), std::end(kMetrics));
    std::size_t shells = 0;
    // The number of shell panels is the most shells any one input has; inputs with fewer shells
    // just have no point in the later panels.
    for (const SeriesEntry& e : entries) shells = std::max(shells, e.outcome->shells.size());
    for (std::size_t k = 0; k < shells; ++k)
        columns.push_back(shell_column(k, "shell " + std::to_string(k + 1) + ", N"));
    std::vector<TrendPanel> panels;
    for (const MetricColumn& m : columns) {
        TrendPanel p = panel_of(m, entries, order);
        // A metric with no drawable point gets no panel, so panel k need not be metric k.
        if (!p.x.empty()) panels.push_back(std::move(p));
    }
    return panels;
}

int write_trends(const std::string& path, const std::vector<SeriesEntry>& entries,
                 const std::string& axis, std::size_t& drawn) {
    const std::vector<TrendPanel> panels = trend_panels(entries);
    if (panels.empty()) return 0;
    // drawn counts the inputs that succeeded, whether or not every panel has a point for them. It
    // is set only when something is drawn.
    drawn = static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(),
                      [](const SeriesEntry& e) { return e.outcome->status == kBatchOk; }));
    // Two columns from two panels on: 5 panels make a 2-by-3 grid with its last cell blank.
    const int columns = panels.size() > 1 ? 2 : 1;
    const int rows = static_cast<int>((panels.size() + 1) / 2);
    return write_drawing(path, columns * kTrendPanel[0], rows * kTrendPanel[1], [&](cairo_t* cr) {
        for (std::size_t k = 0; k < panels.size(); ++k) {
            cairo_save(cr);
            // Panel k goes to column k % 2 and row k / 2, and the clip keeps each panel's drawing
            // inside its own cell.
            cairo_translate(cr, static_cast<double>(k % 2) * kTrendPanel[0],
                            static_cast<double>(k / 2) * kTrendPanel[1]);
            cairo_rectangle(cr, 0, 0, kTrendPanel[0], kTrendPanel[1]);
            cairo_clip(cr);
            draw_panel(cr, panels[k], axis);
            cairo_restore(cr);
        }
    });
}

int write_heat_map(const std::string& path, const std::vector<SeriesEntry>& entries, bool sq,
                   const std::string& axis, std::size_t& drawn) {
    std::vector<heat_row> rows;
    for (const SeriesEntry& e : entries) {
        // The heat map reads gr, while the trend metric reads reduced_gr.
        const Curve& c = sq ? e.outcome->sq : e.outcome->gr;
        // An input needs kBatchOk and at least two points. The rows point into the outcomes'
        // curves, so the entries must outlive the drawing.
        if (e.outcome->status == kBatchOk && c.x.size() > 1) rows.push_back({e.value, &c.x, &c.y});
    }
    // drawn is set even when nothing is drawn, unlike in write_trends.
    drawn = rows.size();
    if (rows.empty()) return 0;
    const heat_titles titles{sq ? "Q [Å⁻¹]" : "r [Å]", axis, sq ? "S(Q)" : "g(r)"};
    return write_drawing(path, kHeatMap[0], kHeatMap[1],
                         [&](cairo_t* cr) { show_heat_map(cr, kHeatMap, rows, titles); });
}
