// Tick spacing, tick positions, log decades and label texts: the pure
// computations behind the axes.
#include "plot/ticks.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>

namespace {

struct spacing_case {
    double span;
    double spacing;
};

TEST(Scale, FollowsTheSpacingTableAndGoesOnAboveIt) {
    const spacing_case cases[] = {
        {0.0001, 0.00002}, {0.0005, 0.00025},  // a bound belongs to the next row
        {0.3, 0.05},       {1.49, 0.1},        {2.75, 0.5},       {10, 1},
        {-10, 1},          {29.9, 2},          {999, 100},        {1000, 500},
        {999999, 100000},  {1e6, 5e5},         {4.9e6, 5e5},      {5e6, 1e6},
        {9.9e6, 1e6},      {1.2e7, 5e6},       {6e12, 1e12},
    };
    for (const spacing_case& c : cases) EXPECT_DOUBLE_EQ(scale(c.span), c.spacing) << c.span;
}

double read_label(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double v = 0;
    in >> v;
    return v;
}

// Below the table: 1, 2, 2.5 or 5 times a power of ten, every span from
// the smallest normal number on getting 4 to 10 labelled major ticks whose
// labels differ and state their values, wherever the axis lies.
TEST(Scale, SmallSpansGetFourToTenLabelledTicks) {
    const spacing_case cases[] = {
        {9e-6, 1e-6}, {1e-5, 2e-6}, {2.2e-5, 2.5e-6}, {4.4e-5, 5e-6}, {4.6e-5, 1e-5},
        {1e-12, 2e-13}, {5e-301, 1e-301},
    };
    for (const spacing_case& c : cases) EXPECT_NEAR(scale(c.span) / c.spacing, 1, 1e-12) << c.span;
    for (double span = DBL_MIN; span < 0.0005; span *= 1.37)
        for (double lo : {0.0, span * 0.37, -span * 2.1, 3 * span}) {
            const tick_set t = linear_ticks(lo, span, scale(span), 2, 0);
            ASSERT_GE(t.major.size(), 4u) << span << " from " << lo;
            ASSERT_LE(t.major.size(), 10u) << span << " from " << lo;
            std::string prev;
            for (const axis_tick& k : t.major) {
                const std::string text = label_text(k.value, 1, t.spacing);
                EXPECT_NE(text, prev) << span << " from " << lo;
                // (strtod: the tick values of the smallest spans are subnormal)
                EXPECT_NEAR(std::strtod(text.c_str(), nullptr), k.value, t.spacing * 1e-3)
                    << text << " " << span;
                prev = text;
            }
        }
}

TEST(Scale, GivesBetweenTwoAndTwentyIntervalsForLargeSpans) {
    for (double span = 1e6; span < 1e300; span *= 1.37) {
        const double m = scale(span);
        EXPECT_GE(span / m, 2) << span;
        EXPECT_LE(span / m, 20) << span;
    }
    EXPECT_GT(scale(std::numeric_limits<double>::infinity()), 0);
}

struct offset_case {
    double cxy, m;
    int axis;
    double off;
};

TEST(FirstMajorOffset, ReachesTheFirstMultipleOfTheSpacing) {
    const offset_case cases[] = {
        {0, 1, 0, 0},     {-0.55, 0.5, 1, 0.05}, {0.5, 1, 0, 0.5},   {-1.5, 1, 0, 0.5},
        {2.3, 1, 1, 0.7}, {-0.25, 0.5, 0, 0.25}, {250, 100, 0, 50},
    };
    for (const offset_case& c : cases)
        EXPECT_NEAR(first_major_offset(c.cxy, c.m, c.axis), c.off, 1e-12) << c.cxy;
}

std::vector<double> values(const tick_set& t) {
    std::vector<double> v;
    for (const axis_tick& k : t.major) v.push_back(k.value);
    return v;
}

TEST(LinearTicks, XFromZeroToTen) {
    const tick_set t = linear_ticks(0, 10, 1, 2, 0);
    // The maximum gets its tick and label too.
    EXPECT_EQ(values(t), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_DOUBLE_EQ(t.major[3].f, 0.3);
    EXPECT_DOUBLE_EQ(t.major[10].f, 1);
    // Minor positions every 0.5; ticks only between the major ones.
    ASSERT_EQ(t.grid.size(), 21u);
    ASSERT_EQ(t.minor.size(), 10u);
    for (double f : t.minor) EXPECT_DOUBLE_EQ(std::fmod(f * 10, 1.0), 0.5);
}

TEST(LinearTicks, AutoscaledYAxisStartsAtTheFirstMultiple) {
    const tick_set t = linear_ticks(-0.55, 2.75, 0.5, 2, 1);
    ASSERT_EQ(t.major.size(), 6u);
    EXPECT_NEAR(t.major[0].value, -0.5, 1e-12);
    EXPECT_NEAR(t.major[0].f, 0.05 / 2.75, 1e-12);
    EXPECT_NEAR(t.major[5].value, 2.0, 1e-12);
    for (const axis_tick& k : t.major) EXPECT_LE(k.f, 1);
}

// An axis minimum that is not a multiple of the spacing must still get its
// minor ticks halfway between the major ones.
TEST(LinearTicks, MinorTicksLieBetweenMajorTicksWhateverTheMinimum) {
    const double mins[] = {0.5, -0.25, 0.3, -1.7};
    for (double lo : mins) {
        const tick_set t = linear_ticks(lo, 10, 1, 2, 0);
        ASSERT_FALSE(t.minor.empty()) << lo;
        for (double f : t.minor) {
            const double v = lo + 10 * f;
            EXPECT_NEAR(std::fabs(v - std::floor(v)), 0.5, 1e-9) << lo << " " << v;
        }
    }
}

TEST(LinearTicks, TickCountsAreBounded) {
    const tick_set tiny_spacing = linear_ticks(0, 10, 1e-9, 2, 0);
    EXPECT_LE(tiny_spacing.major.size(), static_cast<size_t>(max_major_ticks) + 1);
    EXPECT_GE(tiny_spacing.major.size(), 2u);
    const tick_set many_minor = linear_ticks(0, 10, 0.02, 1000000, 0);
    EXPECT_EQ(many_minor.major.size(), 501u);
    EXPECT_LE(many_minor.grid.size(), static_cast<size_t>(max_minor_ticks) + 1);
    // A minimum far beyond what the spacing resolves: the call ends.
    const tick_set far = linear_ticks(1e20, 1, 0.1, 2, 0);
    EXPECT_LE(far.major.size(), 11u);
}

TEST(LinearTicks, DegenerateAxesGiveNoTicksAndBadSettingsFallBack) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(linear_ticks(0, 0, 1, 2, 0).major.empty());
    EXPECT_TRUE(linear_ticks(0, -3, 1, 2, 0).major.empty());
    EXPECT_TRUE(linear_ticks(0, inf, 1, 2, 0).major.empty());
    EXPECT_TRUE(linear_ticks(nan, 1, 1, 2, 0).major.empty());
    // No spacing stored yet: the automatic one; no minor intervals: none.
    const tick_set t = linear_ticks(0, 10, 0, 0, 0);
    EXPECT_EQ(t.major.size(), 11u);
    EXPECT_TRUE(t.minor.empty());
    EXPECT_EQ(t.grid.size(), 11u);
}

struct decade_case {
    double lo, hi;
    int decades, shift;
};

// Both axes: from the decade at or below the minimum to the one reaching
// the maximum.
TEST(LogDecades, FromTheDecadeBelowTheMinimumToTheOneReachingTheMaximum) {
    const decade_case cases[] = {
        {1.5, 150, 3, 0},   // decades 1, 10, 100, upper end 1000
        {1.35, 181.5, 3, 0},  // an autoscaled y axis of data up to 165: not up to 1e4
        {0.02, 50, 4, 2},   {10, 1000, 2, -1}, {1, 9, 1, 0},
        {9, 11, 2, 0},      {10, 10, 1, -1},   {0.5, 0.7, 1, 1},
        {1e-5, 2e-5, 1, 5},
        {0, 100, 3, 1},    // minimum 0: from a thousandth of the maximum
        {-5, 100, 3, 1},   {-5, -1, 1, 0},   // nothing positive: 1 to 10
    };
    for (const decade_case& c : cases) {
        const log_scale l = log_decades(c.lo, c.hi);
        EXPECT_EQ(l.decades, c.decades) << c.lo << " " << c.hi;
        EXPECT_EQ(l.shift, c.shift) << c.lo << " " << c.hi;
    }
}

TEST(LogDecades, ExtremeRangesEnd) {
    EXPECT_LE(log_decades(DBL_TRUE_MIN, DBL_MAX).decades, max_decades);
    EXPECT_LE(log_decades(1e-300, 1e300).decades, max_decades);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_GE(log_decades(nan, nan).decades, 1);
}

TEST(LogTicks, DecadesAndTheirMultiples) {
    const log_scale l = log_decades(1.5, 150);
    const tick_set t = log_ticks(l);
    EXPECT_EQ(values(t), (std::vector<double>{1, 10, 100}));
    EXPECT_DOUBLE_EQ(t.major[1].f, 1.0 / 3);
    EXPECT_EQ(t.minor.size(), 24u);
    EXPECT_EQ(t.grid.size(), 27u);
    EXPECT_NEAR(t.minor[0], std::log10(2.0) / 3, 1e-15);
    // The whole data range lies on the axis.
    EXPECT_NEAR(log_fraction(l, 1.5), std::log10(1.5) / 3, 1e-15);
    EXPECT_NEAR(log_fraction(l, 150), std::log10(150.0) / 3, 1e-15);
    EXPECT_FALSE(std::isfinite(log_fraction(l, 0)));
}

TEST(SpacingDecimals, DigitsThatStateEveryMultiple) {
    const std::pair<double, int> cases[] = {
        {0.25, 2}, {0.5, 1}, {5, 0},   {25, 0}, {0.1, 1},   {0.0025, 4}, {0.00005, 5},
        {1e-9, 9}, {1e6, 0}, {0, 0}, {-0.25, 2}, {1.0 / 3, 2}, {0.02 / 3, 4},
    };
    for (const auto& [spacing, decimals] : cases)
        EXPECT_EQ(spacing_decimals(spacing), decimals) << spacing;
}

struct label_case {
    double value;
    int digits;
    double spacing;
    const char* text;
};

TEST(LabelText, StatesTheValueOfItsTick) {
    const label_case cases[] = {
        // Ticks every 0.25 with one digit asked for: two are needed.
        {0.25, 1, 0.25, "0.25"}, {0.5, 1, 0.25, "0.50"}, {0.75, 1, 0.25, "0.75"},
        {1.0, 1, 0.25, "1.00"}, {1.25, 1, 0.25, "1.25"},
        // Rounded, never cut: tick values carry the error of their sums.
        {0.7 - 1e-12, 1, 0.1, "0.7"}, {0.1 + 0.2, 1, 0.1, "0.3"}, {2.96, 1, 0, "3.0"},
        // A short span: 0.9 to 0.91 every 0.0025.
        {0.9, 1, 0.0025, "0.9000"}, {0.9025, 1, 0.0025, "0.9025"}, {0.905, 1, 0.0025, "0.9050"},
        // The digits asked for are a minimum.
        {2.5, 3, 0.5, "2.500"}, {5, 0, 1, "5."}, {25, 0, 25, "25."}, {25, 1, 25, "25.0"},
        {0, 1, 1, "0.0"}, {-0.5, 1, 0.5, "-0.5"}, {100000, 1, 100000, "100000.0"},
        {1.0 / 3, 1, 1.0 / 3, "0.33"},
        // A tick value that is 0 but for rounding errors reads 0.
        {-1e-17, 1, 0.1, "0.0"}, {-0.04, 1, 0.1, "0.0"},
        // Decades of a logarithmic axis (their own value as the spacing).
        {0.1, 1, 0.1, "0.1"}, {0.01, 1, 0.01, "0.01"}, {0.001, 1, 0.001, "0.001"},
        {1e-4, 1, 1e-4, "0.0001"}, {1e-5, 1, 1e-5, "1e-5"}, {1e-300, 1, 1e-300, "1e-300"},
        {1e6, 1, 1e6, "1e6"}, {1e300, 1, 1e300, "1e300"},
        // Large and very finely spaced values in exponent form.
        {8e9, 1, 1e9, "8e9"}, {8.5e9, 1, 5e8, "8.5e9"}, {8e9, 1, 5e8, "8.0e9"},
        {0, 1, 1e9, "0"}, {1.5e6, 1, 5e5, "1.5e6"}, {-2e300, 1, 5e299, "-2.0e300"},
        {1000002, 1, 1, "1.000002e6"}, {5e-5, 1, 5e-5, "5e-5"}, {1.5e-4, 1, 5e-5, "1.5e-4"},
        {0, 1, 5e-5, "0"}, {-2.5e-5, 3, 2.5e-5, "-2.5e-5"},
        // Rounding that carries into the next power of ten.
        {9.9999e6, 1, 1e6, "1.0e7"},
    };
    for (const label_case& c : cases)
        EXPECT_EQ(label_text(c.value, c.digits, c.spacing), c.text)
            << c.value << " " << c.digits << " " << c.spacing;
}

// Every autoscaled axis, whatever its span and place: the labels of
// neighbouring ticks differ and each reads back as its tick's value to
// within the spacing's rounding.
TEST(LabelText, NeighbouringTicksNeverShareALabel) {
    const double lows[] = {0, 0.9, -3.7, 1234.5, 0.00012, -2e-6, 7e8};
    for (double lo : lows)
        for (double span = 1e-4; span < 1e7; span *= 1.9) {
            const tick_set t = linear_ticks(lo, span, scale(span), 2, 0);
            std::string prev;
            for (const axis_tick& k : t.major) {
                const std::string text = label_text(k.value, 1, t.spacing);
                EXPECT_NE(text, prev) << lo << " " << span;
                EXPECT_NEAR(read_label(text), k.value, t.spacing * 1e-3 + 1e-12 * std::fabs(lo))
                    << text << " " << lo << " " << span;
                prev = text;
            }
        }
}

TEST(LabelText, IgnoresADecimalCommaLocale) {
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) GTEST_SKIP() << "no fr_FR locale";
    const std::string text = label_text(2.25, 1, 0.25) + " " + label_text(1.5e-5, 1, 5e-6);
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_EQ(text, "2.25 1.5e-5");
}

}  // namespace
