// The pictures of a long series, drawn by the plot engine: trends.png, one
// panel per summary value against the series value, and the heat maps
// heatmap_sq.png and heatmap_gr.png of S(Q) and g(r) over the series.
#pragma once

#include <string>
#include <vector>

#include "runner.h"

// One input of the series and its place on the series axis.
struct SeriesEntry {
    double value;
    const RunOutcome* outcome;
};

// One panel of trends.png: a summary value of every input that has it.
struct TrendPanel {
    std::string title;      // the value and its unit
    std::vector<double> x;  // series values, ascending
    std::vector<double> y;
    // The standard deviation of every y propagated from the raw points'
    // counting statistics, drawn as the band y ± sigma; empty when some
    // input has none.
    std::vector<double> sigma;
};

// The panels, in the columns' order of summary.tsv: normalisation constant,
// slope density, fitted density, first peaks of S(Q) and G(r), then one per
// coordination shell ("shell 1, N": the value of the column shell1_n, a
// coordination number or an area); a value no input has gets no panel.
std::vector<TrendPanel> trend_panels(const std::vector<SeriesEntry>& entries);

constexpr int kTrendPanel[2] = {700, 420};  // pixels of one panel; two panels a row
constexpr int kHeatMap[2] = {1000, 650};

// trends.png: the panels two a row, the x axis titled `axis`; `drawn` is the
// number of inputs with a value in some panel. Returns 0 or an errno
// (nothing is written without panels).
int write_trends(const std::string& path, const std::vector<SeriesEntry>& entries,
                 const std::string& axis, std::size_t& drawn);

// The heat map of S(Q) (sq) or g(r) of the `drawn` entries that have it.
// Returns 0 or an errno (nothing is written without such entries).
int write_heat_map(const std::string& path, const std::vector<SeriesEntry>& entries, bool sq,
                   const std::string& axis, std::size_t& drawn);
