#include "plot/ticks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

struct spacing_row {
    double below;
    double spacing;
};

// Spans below the table's first bound take small_span_spacing.
constexpr double smallest_table_span = 0.0005;
constexpr spacing_row spacing_table[] = {
    {0.0025, 0.00025}, {0.005, 0.0005}, {0.025, 0.0025},
    {0.05, 0.005},     {0.25, 0.025},     {0.5, 0.05},     {1.5, 0.1},
    {2.5, 0.25},       {5, 0.5},          {15, 1},         {30, 2},
    {50, 5},           {100, 10},         {250, 25},       {500, 50},
    {1000, 100},       {5000, 500},       {10000, 1000},   {50000, 5000},
    {100000, 10000},   {500000, 50000},   {1000000, 100000}};

// Above the table the pattern of its last decades goes on: spans from D to
// 5D (D a power of ten) get D/2, spans from 5D to 10D get D.
double large_span_spacing(double span) {
    double d = 1e6;
    while (d * 10 <= span) d *= 10;
    return span < 5 * d ? d / 2 : d;
}

int decimal_exponent(double v) {
    int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    // log10 may land on the wrong side of a power of ten.
    if (std::fabs(v) < std::pow(10.0, e)) --e;
    else if (std::fabs(v) >= std::pow(10.0, e + 1)) ++e;
    return e;
}

// Below the table every decade offers 1, 2, 2.5 and 5 times its power of
// ten: the span gets the smallest of them that leaves at most nine
// intervals, hence more than four and a half, and an axis 4 to 10 labelled
// major ticks. Spans below the smallest normal number are read as it.
constexpr double max_small_intervals = 9;
double small_span_spacing(double span) {
    const double s = std::max(span, std::numeric_limits<double>::min());
    const double decade = std::pow(10.0, decimal_exponent(s / max_small_intervals));
    for (double step : {1.0, 2.0, 2.5, 5.0})
        if (s <= max_small_intervals * step * decade) return step * decade;
    return 10 * decade;
}

bool positive_finite(double v) { return v > 0 && std::isfinite(v); }

// A tick this close to the axis maximum (a fraction of the span) lies on it.
constexpr double end_tolerance = 1e-9;

// Labels of values from a million on, and of axes with ticks closer than
// 0.0001, read in exponent form.
constexpr double largest_fixed_value = 1e6;
constexpr double smallest_fixed_spacing = 1e-4;
constexpr int max_label_decimals = 17;

// The value rounded to `decimals` decimals; a value that rounds to zero
// loses its sign.
std::string fixed_text(double value, int decimals) {
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string text(buf, res.ptr);
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// "m e x" with the mantissa rounded to the digits the spacing needs at this
// magnitude: 8e9, 1.5e-5, -2.25e300.
std::string exponent_text(double value, double spacing) {
    int e = decimal_exponent(value);
    auto decimals_at = [spacing](int ex) {
        return spacing > 0 ? spacing_decimals(spacing / std::pow(10.0, ex)) : 0;
    };
    // Rounding may carry the mantissa to 10 (9.99 to one decimal).
    const double digits = std::pow(10.0, decimals_at(e));
    if (std::fabs(std::round(value / std::pow(10.0, e) * digits)) >= 10 * digits) ++e;
    return fixed_text(value / std::pow(10.0, e), decimals_at(e)) + "e" + std::to_string(e);
}

// Decades from 10^k on that reach hi: at least one, at most max_decades.
int decades_from(int k, double hi) {
    int n = 1;
    while (n < max_decades && std::pow(10.0, k + n) < hi) ++n;
    return n;
}

}  // namespace

double scale(double span) {
    const double s = std::fabs(span);
    if (s < smallest_table_span) return small_span_spacing(s);
    for (const spacing_row& row : spacing_table)
        if (s < row.below) return row.spacing;
    if (!std::isfinite(s)) return 1.0;
    return large_span_spacing(s);
}

double first_major_offset(double cxy, double m, int axis) {
    const double n = std::trunc(cxy / m);
    double off = cxy - m * n;
    if (m * n < cxy) off = m - off;
    off = std::fabs(off);
    if (axis == 1 && std::fabs(cxy) < m * n) off = m - off;
    return off;
}

tick_set linear_ticks(double axmin, double span, double majt, int mint, int axis) {
    tick_set ticks;
    if (!positive_finite(span) || !std::isfinite(axmin)) return ticks;
    double m = majt;
    if (!positive_finite(m) || span / m > max_major_ticks) m = scale(span);
    const double off = first_major_offset(axmin, m, axis);
    // The axis minimum is too large for the spacing to be resolved.
    if (!(off >= 0 && off <= m)) return ticks;
    ticks.spacing = m;

    // A tick at the axis maximum is drawn (its sum may miss it by a rounding).
    for (int i = 0;; ++i) {
        const double f = (i * m + off) / span;
        if (f > 1 + end_tolerance) break;
        ticks.major.push_back({std::min(f, 1.0), axmin + i * m + off});
    }

    int nt = std::max(1, mint);
    if (span / (m / nt) > max_minor_ticks)
        nt = std::max(1, static_cast<int>(max_minor_ticks * m / span));
    const double d = m / nt;
    // Start from the minor position nearest above the minimum: `skipped`
    // minor steps lie between it and the first major tick.
    int skipped = 0;
    while (off - skipped * d > d) ++skipped;
    const double o = off - skipped * d;
    for (int j = 0;; ++j) {
        const double f = (j * d + o) / span;
        if (f > 1 + end_tolerance) break;
        ticks.grid.push_back(std::min(f, 1.0));
        const bool on_major = j >= skipped && (j - skipped) % nt == 0;
        if (!on_major) ticks.minor.push_back(std::min(f, 1.0));
    }
    return ticks;
}

log_scale log_decades(double axmin, double axmax) {
    double lo = axmin;
    double hi = axmax;
    if (!positive_finite(lo)) {
        if (positive_finite(hi)) {
            lo = hi / 1000;
        } else {
            lo = 1;
            hi = 10;
        }
    }
    // Exponent of the largest power of ten not above lo.
    int k = static_cast<int>(std::floor(std::log10(lo)));
    if (std::pow(10.0, k) > lo) --k;
    if (std::pow(10.0, k + 1) <= lo) ++k;
    return {decades_from(k, hi), -k};
}

double log_fraction(const log_scale& l, double v) {
    return (std::log10(v) + l.shift) / l.decades;
}

tick_set log_ticks(const log_scale& l) {
    tick_set ticks;
    for (int i = 0; i < l.decades; ++i) {
        const double f = static_cast<double>(i) / l.decades;
        ticks.major.push_back({f, std::pow(10.0, i - l.shift)});
        ticks.grid.push_back(f);
        for (int j = 2; j <= 9; ++j) {
            const double fm = (std::log10(j) + i) / l.decades;
            ticks.minor.push_back(fm);
            ticks.grid.push_back(fm);
        }
    }
    return ticks;
}

int spacing_decimals(double spacing) {
    const double s = std::fabs(spacing);
    if (!positive_finite(s)) return 0;
    // A whole number of units of the d-th decimal, up to rounding errors;
    // nine significant digits at most.
    for (int d = 0; d <= max_label_decimals; ++d) {
        const double scaled = s * std::pow(10.0, d);
        if (scaled >= 1e9) break;
        if (std::round(scaled) >= 1 && std::fabs(scaled - std::round(scaled)) <= 1e-6) return d;
    }
    return std::clamp(1 - static_cast<int>(std::floor(std::log10(s))), 0, max_label_decimals);
}

std::string label_text(double value, int digits, double spacing) {
    const double s = std::fabs(spacing);
    const bool fine = s > 0 && s < smallest_fixed_spacing;
    if (value == 0 && (fine || s >= largest_fixed_value)) return "0";
    if (std::isfinite(value) && value != 0 && (fine || std::fabs(value) >= largest_fixed_value))
        return exponent_text(value, s);
    const int decimals = std::clamp(std::max(digits, spacing_decimals(s)), 0, max_label_decimals);
    std::string text = fixed_text(value, decimals);
    if (decimals == 0 && std::isfinite(value)) text += '.';
    return text;
}
