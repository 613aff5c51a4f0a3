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

// The major tick spacing chosen for an axis span: a table from spans of
// 0.0005 on; below it 1, 2, 2.5 or 5 times a power of ten, giving 4 to 10
// major ticks down to the smallest normal number.
double scale(double span);

// Distance from the axis minimum `cxy` to its first major tick for major
// spacing m. The y axis (axis 1) applies one more correction.
double first_major_offset(double cxy, double m, int axis);

struct axis_tick {
    double f;      // fraction of the axis length from its minimum
    double value;  // the data value the tick stands for
};

struct tick_set {
    double spacing = 0;            // major spacing drawn (0 on a log axis)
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

// The decades shown for the range axmin..axmax of an axis: from the decade
// at or below axmin, as many as reach axmax. A minimum of 0 or below is
// replaced by axmax / 1000, or the range by 1..10 when axmax is not
// positive either.
log_scale log_decades(double axmin, double axmax);

// Fraction of the axis length at which the value v lies (not finite for v <= 0).
double log_fraction(const log_scale& l, double v);

// A major tick and label at each decade; minor ticks and grid lines at 2 to
// 9 times each decade, grid lines also at the decades.
tick_set log_ticks(const log_scale& l);

// Decimals that a tick spacing needs for its multiples to be written
// exactly (0.25 needs 2, 5 needs 0); a spacing that no short decimal states
// (1/3) gets two significant decimals.
int spacing_decimals(double spacing);

// The text of a tick label of the value on an axis whose ticks lie
// `spacing` apart, rounded, never cut: with at least `digits` decimals and
// the decimals the spacing needs; 0 decimals keep the point ("5."). A value
// of a million or more, and a value on an axis whose spacing is below
// 0.0001, reads in exponent form with the mantissa digits the spacing needs
// ("8e9", "1.5e-5", zero then reads "0"). Independent of the locale.
std::string label_text(double value, int digits, double spacing);
