// Where the ticks, grid lines and labels of an axis go, and what the labels
// read. Pure computations: positions are fractions of the axis length from
// its minimum, so the drawing maps them to pixels itself.
#pragma once

#include <string>
#include <vector>

// At most this many major intervals are drawn: a major spacing tiny compared
// with the span is replaced by the automatic one.
constexpr int max_major_ticks = 500;
// At most this many minor intervals are drawn: the minor intervals per major
// interval are reduced to fit.
constexpr int max_minor_ticks = 5000;
// At most this many decades on a logarithmic axis.
constexpr int max_decades = 400;

// The major tick spacing chosen for an axis span.
double scale(double span);

// Distance from the axis minimum `cxy` to its first major tick for major
// spacing m. The y axis (axis 1) applies one more correction.
double first_major_offset(double cxy, double m, int axis);

struct axis_tick {
    double f;      // fraction of the axis length from its minimum
    double value;  // the data value the tick stands for
};

struct tick_set {
    std::vector<axis_tick> major;  // major ticks, each with its label
    std::vector<double> minor;     // minor ticks
    std::vector<double> grid;      // grid lines (when the axis has a grid)
};

// Ticks of a linear axis from `axmin` over `span` with major spacing `majt`
// and `mint` minor intervals per major interval. A span that is not a
// positive finite number gives no ticks.
tick_set linear_ticks(double axmin, double span, double majt, int mint, int axis);

// A logarithmic axis: `decades` equal parts of the axis length, the data
// value v lying at the fraction (log10 v + shift) / decades. The first decade
// (fraction 0) is 10^(-shift).
struct log_scale {
    int decades;
    int shift;
};

// The decades shown for the range axmin..axmax of axis 0 (x) or 1 (y). A
// minimum of 0 or below is replaced by axmax / 1000, or the range by 1..10
// when axmax is not positive either.
log_scale log_decades(double axmin, double axmax, int axis);

// Fraction of the axis length at which the value v lies (not finite for v <= 0).
double log_fraction(const log_scale& l, double v);

// A major tick and label at each decade; minor ticks and grid lines at 2 to
// 9 times each decade, grid lines also at the decades.
tick_set log_ticks(const log_scale& l);

// The text of a tick label: the value with `digits` decimals (at most ten)
// cut, not rounded, from its ten-decimal form; 0 digits keeps the point.
std::string label_text(double value, int digits);
