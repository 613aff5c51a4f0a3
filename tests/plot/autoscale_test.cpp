// Axis ranges computed at the start of a drawing.
#include "plot_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

void draw(curve& c, const plot_sources& src = {}) { ASSERT_TRUE(render(c, src, 120, 100).surface); }

TEST(Autoscale, XHasNoMarginYGetsATenthOfEachEnd) {
    curve c = make_curve({0, 2.5, 10}, {-0.5, 2.0, 1.0});
    c.autoscale[0] = c.autoscale[1] = 1;
    draw(c);
    EXPECT_DOUBLE_EQ(c.axmin[0], 0);
    EXPECT_DOUBLE_EQ(c.axmax[0], 10);
    EXPECT_DOUBLE_EQ(c.majt[0], 1);
    EXPECT_DOUBLE_EQ(c.cmin[1], -0.5);
    EXPECT_DOUBLE_EQ(c.cmax[1], 2.0);
    EXPECT_DOUBLE_EQ(c.axmin[1], -0.55);
    EXPECT_DOUBLE_EQ(c.axmax[1], 2.2);
    EXPECT_DOUBLE_EQ(c.majt[1], 0.5);
    EXPECT_EQ(c.mint[0], 2);
    EXPECT_EQ(c.mint[1], 2);
    EXPECT_EQ(c.autoscale[0], 0);
    EXPECT_EQ(c.autoscale[1], 0);
}

TEST(Autoscale, OnlyFlaggedAxesAndTheyKeepTheirRangeAfterwards) {
    curve c = make_curve({0, 10}, {1, 2});
    c.autoscale[0] = 0;
    c.axmin[0] = 3;
    c.axmax[0] = 4;
    c.majt[0] = 0.25;
    draw(c);
    EXPECT_DOUBLE_EQ(c.axmin[0], 3);
    EXPECT_DOUBLE_EQ(c.majt[0], 0.25);
    c.data[1] = {-7, 7};
    draw(c);  // a new result does not change a drawn range
    EXPECT_DOUBLE_EQ(c.axmax[1], 2.2);
}

TEST(Autoscale, CoversShownExtraSetsOnly) {
    curve c = make_curve({0, 10}, {1, 2});
    curve shown = make_curve({-5, 3}, {0.5, 40});
    curve hidden = make_curve({-100, 100}, {-100, 100});
    c.extrasets = {{1, {model::project_index{0}, 1, 0}, {}}, {0, {model::project_index{0}, 1, 1}, {}}};
    const plot_sources src{"P", [&](const extraset& e) {
                               return plot_set{e.at.c == 0 ? &shown : &hidden, "P"};
                           }};
    draw(c, src);
    EXPECT_DOUBLE_EQ(c.axmin[0], -5);
    EXPECT_DOUBLE_EQ(c.axmax[0], 10);
    EXPECT_DOUBLE_EQ(c.cmin[1], 0.5);
    EXPECT_DOUBLE_EQ(c.cmax[1], 40);
}

TEST(Autoscale, SkipsPointsThatAreNotNumbers) {
    curve c = make_curve({nan, 1, 2, std::numeric_limits<double>::infinity()}, {5, nan, 3, 4});
    draw(c);
    EXPECT_DOUBLE_EQ(c.axmin[0], 1);
    EXPECT_DOUBLE_EQ(c.axmax[0], 2);
    EXPECT_DOUBLE_EQ(c.cmin[1], 3);
    EXPECT_DOUBLE_EQ(c.cmax[1], 5);
}

struct flat_case {
    double x, y;
    double xmin, xmax, ymin, ymax;
};

TEST(Autoscale, EqualValuesGiveARangeAroundThem) {
    const flat_case cases[] = {
        {2, 0, 1.8, 2.2, -1, 1},
        {0, -3, -1, 1, -3.3, -2.7},
        {nan, nan, -1, 1, -1, 1},  // nothing to scale on
    };
    for (const flat_case& k : cases) {
        curve c = make_curve({k.x, k.x}, {k.y, k.y});
        draw(c);
        EXPECT_DOUBLE_EQ(c.axmin[0], k.xmin) << k.x;
        EXPECT_DOUBLE_EQ(c.axmax[0], k.xmax) << k.x;
        EXPECT_DOUBLE_EQ(c.axmin[1], k.ymin) << k.y;
        EXPECT_DOUBLE_EQ(c.axmax[1], k.ymax) << k.y;
        EXPECT_GT(c.majt[0], 0);
        EXPECT_GT(c.majt[1], 0);
    }
}

}  // namespace

namespace {

// A logarithmic x axis autoscaled over data from 1.5 to 150 starts at the
// decade below them: every point lies in the frame, the first at
// log10(1.5) / 3 of its width. Points at or below 0 have no place on it and
// do not set its range.
TEST(Autoscale, LogXAxisStartsAtTheDecadeBelowTheSmallestPositiveValue) {
    for (double lowest : {1.5, 0.0, -4.0}) {
        SCOPED_TRACE(lowest);
        curve c = make_curve({lowest, 1.5, 15, 150}, {300, 300, 300, 300});
        c.scale[0] = 1;
        c.frame_pos[0][1] = 1.0;
        c.autoscale[1] = 0;
        c.axmin[1] = 0;
        c.axmax[1] = 530;
        const image img = render(c);
        ASSERT_TRUE(img.surface);
        EXPECT_DOUBLE_EQ(c.axmin[0], 1.5);
        EXPECT_DOUBLE_EQ(c.axmax[0], 150);
        // Decades 1, 10, 100 and the right edge at 1000 over columns 100 to 840.
        EXPECT_TRUE(img.red_near(100 + 740 * std::log10(1.5) / 3, 230));
        EXPECT_TRUE(img.red_near(100 + 740 * std::log10(150.0) / 3, 230));
        EXPECT_TRUE(img.white_box(112, 228, 138, 232));  // right of the y tick
    }
}

}  // namespace
