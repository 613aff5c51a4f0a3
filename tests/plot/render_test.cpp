// Whole plots drawn into image surfaces, checked pixel by pixel where the
// drawing rules fix the result.
#include "plot_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// A frame that leaves room on every side: x 100 to 740, y 530 (lower edge)
// to 60, with x mapped to column 100 + x and y to row 530 - y.
void inner_frame(curve& c) {
    pixel_axes(c);
    c.frame_pos[0][1] = 740.0 / 840.0;
    c.frame_pos[1][1] = 60.0 / 600.0;
    c.axmax[0] = 640;
    c.axmax[1] = 470;
}

// One shown extra set drawn as blue bars.
void show_blue_bars_of(curve& own) {
    // thick, dash, glyph, aspect, gsize, gfreq, color
    own.extrasets = {{1, {model::project_index{0}, 3, 2}, {1.0, 1, 0, 1, 10.0, 1, {0, 0, 0, 65535}}}};
    own.extras_shown = 1;
}

TEST(ShowCurve, DefaultPlotIsWhiteWithARightOpenFrameAndARedCurve) {
    curve c = make_curve({300, 400}, {99.5, 99.5});
    pixel_axes(c);
    const image img = render(c);
    ASSERT_TRUE(img.surface);
    // Left side at x 100 from y 0 to 530, lower side at y 530 from x 100 to 840.
    EXPECT_TRUE(img.dark(100, 300));
    EXPECT_TRUE(img.dark(99, 10));
    EXPECT_TRUE(img.dark(620, 530));
    EXPECT_TRUE(img.dark(835, 529));
    // No upper and no right side.
    EXPECT_TRUE(img.white_box(300, 0, 700, 1));
    EXPECT_TRUE(img.white_box(830, 100, 839, 500));
    // White background, the curve in pure red on its row.
    EXPECT_TRUE(img.white_box(600, 200, 700, 400));
    EXPECT_TRUE(img.white(839, 599));
    const rgba p = img.at(450, 430);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 0);
    EXPECT_TRUE(img.white(450, 428));
    EXPECT_TRUE(img.white(450, 432));
}

// A segment of a line plot, the pixel its drawing must reach and one that it
// must leave white.
struct clip_case {
    const char* what;
    double x1, y1, x2, y2;
    int red_x, red_y;
    int white_x, white_y;
};

TEST(ShowCurve, SegmentsAreCutAtTheFrameEdges) {
    const clip_case cases[] = {
        {"leaves through the lower edge", 200, 264.5, 400, -265.5, 350, 398, 420, 583},
        {"leaves through the right edge", 600, 100, 700, 100, 720, 430, 760, 430},
        {"enters from the right", 700, 200, 600, 200, 720, 330, 760, 330},
        {"enters from the right, not from the left edge", 700, 200, 600, 200, 720, 330, 150, 330},
        {"crosses the whole frame", -100, 150, 800, 150, 400, 380, 60, 380},
        {"enters through the upper edge", 300, 600, 300, 300, 400, 100, 400, 40},
    };
    for (const clip_case& k : cases) {
        curve c = make_curve({k.x1, k.x2}, {k.y1, k.y2});
        inner_frame(c);
        const image img = render(c);
        ASSERT_TRUE(img.surface) << k.what;
        EXPECT_TRUE(img.red_near(k.red_x, k.red_y)) << k.what;
        EXPECT_TRUE(img.white(k.white_x, k.white_y)) << k.what;
    }
}

struct dash_case {
    int style;
    double amplitude;  // of a wave across the frame, in pixels
};

// A dashed line of many points: the pattern runs on along the curve, so its
// gaps show along its whole length (with each segment dashed afresh, a
// curve of 5000 points shows only the pattern's first dash: a solid line).
TEST(ShowCurve, DashesRunOnAlongACurveOfManyPoints) {
    std::vector<dash_case> cases;
    for (int style = 2; style <= 9; ++style) cases.push_back({style, 0});
    // Styles whose gaps are at least 5 pixels long, on a wave.
    for (int style : {3, 4, 5, 6, 8, 9}) cases.push_back({style, 100});
    for (const dash_case& k : cases) {
        SCOPED_TRACE(testing::Message() << "style " << k.style << ", amplitude " << k.amplitude);
        auto y_at = [&](double x) { return 265 + k.amplitude * std::sin(x / 60); };
        std::vector<double> x(5000);
        std::vector<double> y(5000);
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] = 740.0 * i / (x.size() - 1);
            y[i] = y_at(x[i]);
        }
        curve c = make_curve(x, y);
        pixel_axes(c);
        c.show_frame = 0;
        c.dash = k.style;
        const image img = render(c);
        ASSERT_TRUE(img.surface);
        // Every 50 columns (longer than each pattern) hold a dash and a gap.
        for (int from = 102; from + 50 < 838; from += 50) {
            bool ink = false;
            bool gap = false;
            for (int col = from; col < from + 50; ++col) {
                const int row = static_cast<int>(std::lround(530 - y_at(col - 100)));
                ink = ink || img.red_near(col, row);
                gap = gap || !img.any(col, row - 3, col, row + 3, [](const rgba& p) { return p.g < 200; });
            }
            EXPECT_TRUE(ink) << "columns from " << from;
            EXPECT_TRUE(gap) << "columns from " << from;
        }
    }
}

TEST(ShowCurve, SegmentWithBothEndsAboveTheFrameIsNotDrawn) {
    curve c = make_curve({300, 400}, {500, 510});
    inner_frame(c);
    const image img = render(c);
    EXPECT_TRUE(img.white_box(380, 5, 520, 59));
}

TEST(ShowCurve, PointsThatAreNotNumbersBreakTheLineAndNothingElse) {
    curve c = make_curve({0, 100, 200, 300, 400, 500, 600, 700},
                         {264.5, 264.5, 264.5, nan, 264.5, 264.5, 264.5, 264.5});
    c.data[0][4] = inf;
    c.data[1][5] = -inf;
    pixel_axes(c);
    c.show_legend = 1;
    const image img = render(c);
    ASSERT_TRUE(img.surface);
    EXPECT_TRUE(img.red_near(250, 265));
    EXPECT_TRUE(img.white_box(310, 262, 690, 268));  // segments 2 to 6 touch a bad point
    EXPECT_TRUE(img.red_near(750, 265));
    // The legend, drawn after the curve, is there: its sample line in red.
    EXPECT_TRUE(img.red_near(555, 90));
}

TEST(ShowCurve, BarsOfExtraSetsAreShiftedBySlot) {
    curve own = make_curve({0, 370, 740}, {200, 200, 0});
    curve extra = make_curve({0, 370, 740}, {300, 300, 300});
    pixel_axes(own);
    own.aspect = 1;
    show_blue_bars_of(own);
    const plot_sources src{"P", [&](const extraset&) { return plot_set{&extra, "P"}; }};
    const image img = render(own, src);
    ASSERT_TRUE(img.surface);
    // Half the point spacing wide (q = 92.5): the curve's bar centred on the
    // point at column 470 (377.5 to 562.5, up to row 330), the extra set's
    // shifted right by q (470 to 655, up to row 230).
    const rgba red_tint = img.at(420, 450);
    const rgba blue_tint = img.at(620, 450);
    EXPECT_EQ(red_tint.r, 255);
    EXPECT_NEAR(red_tint.b, 191, 1);
    EXPECT_EQ(blue_tint.b, 255);
    EXPECT_NEAR(blue_tint.r, 191, 1);
    EXPECT_EQ(img.at(500, 450).r, 255);  // the curve's bar covers the extra one
    EXPECT_EQ(img.at(620, 280).b, 255);
    EXPECT_TRUE(img.white(420, 300));
    EXPECT_TRUE(img.white(668, 450));
    // A value of exactly 0 gets no bar.
    EXPECT_TRUE(img.white_box(750, 400, 835, 500));
    // The frame is drawn again over the bars.
    EXPECT_TRUE(img.dark(420, 529));
}

TEST(ShowCurve, SinglePointDrawsNoLineAndNoGlyphButABar) {
    curve c = make_curve({300}, {300});
    pixel_axes(c);
    c.glyph = 2;
    c.gsize = 10;
    EXPECT_TRUE(render(c).white_box(380, 210, 420, 250));
    c.aspect = 1;
    const image bars = render(c);
    // A bar a twentieth of the frame wide: 37 pixels around column 400.
    EXPECT_EQ(bars.at(385, 300).r, 255);
    EXPECT_NEAR(bars.at(385, 300).g, 191, 1);
    EXPECT_TRUE(bars.white(425, 300));
}

TEST(ShowCurve, LineStyleZeroDrawsOnlyGlyphsEveryGfreqPoints) {
    curve c = make_curve({100, 200, 300, 400, 500}, {300, 300, 300, 300, 300});
    pixel_axes(c);
    c.dash = 0;
    c.glyph = 2;
    c.gsize = 10;
    c.gfreq = 2;
    const image img = render(c);
    EXPECT_TRUE(img.red_near(200, 230));  // points 0, 2, 4
    EXPECT_TRUE(img.red_near(400, 230));
    EXPECT_TRUE(img.red_near(600, 230));
    EXPECT_TRUE(img.white_box(290, 225, 310, 235));  // points 1 and 3
    EXPECT_TRUE(img.white_box(490, 225, 510, 235));
    EXPECT_TRUE(img.white_box(220, 229, 280, 231));  // no line between
}

TEST(ShowCurve, ZeroLinesAppearWithoutTheFrame) {
    curve c = make_curve({-300, -200}, {200, 200});
    pixel_axes(c);
    c.axmin[0] = -370;
    c.axmax[0] = 370;
    c.axmin[1] = -265;
    c.axmax[1] = 265;
    c.show_frame = 0;
    const image img = render(c);
    auto dotted = [&](int x0, int y0, int x1, int y1) {
        return img.any(x0, y0, x1, y1, [](const rgba& p) { return p.r < 200 && p.r == p.b; });
    };
    EXPECT_TRUE(dotted(469, 100, 470, 110));  // x = 0 at column 470
    EXPECT_TRUE(dotted(600, 264, 610, 265));  // y = 0 at row 265
    EXPECT_TRUE(img.white_box(95, 300, 105, 320));   // no frame
    EXPECT_TRUE(img.white_box(0, 540, 839, 599));    // no tick labels, no axis title
    EXPECT_TRUE(img.white_box(0, 0, 90, 599));

    c.show_axis[1] = 0;
    EXPECT_FALSE(render(c).any(469, 100, 470, 110, [](const rgba& p) { return p.r < 255; }));

    // A logarithmic axis holds no 0: no zero line crosses it, whatever its
    // limits say.
    c.show_axis[1] = 1;
    c.scale[0] = c.scale[1] = 1;
    const image log = render(c);
    ASSERT_TRUE(log.surface);
    EXPECT_TRUE(log.white_box(465, 100, 475, 200));
    EXPECT_TRUE(log.white_box(600, 260, 700, 270));
}

// Bars of points at the frame's edges, and bars shifted by their slot, end
// at the frame.
TEST(ShowCurve, BarsAreClippedToTheFrame) {
    curve own = make_curve({0, 320, 640}, {200, 200, 200});
    curve extra = own;
    inner_frame(own);  // frame from x 100 to 740
    own.aspect = 1;
    show_blue_bars_of(own);
    const plot_sources src{"P", [&](const extraset&) { return plot_set{&extra, "P"}; }};
    const image img = render(own, src);
    ASSERT_TRUE(img.surface);
    auto bar = [](const rgba& p) { return p.r != p.g || p.g != p.b; };
    // q = 160: the curve's bars reach 160 to either side of their points,
    // the extra set's 320 to the right.
    EXPECT_TRUE(img.any(102, 400, 260, 420, bar));
    EXPECT_TRUE(img.any(580, 400, 738, 420, bar));
    EXPECT_FALSE(img.any(0, 300, 98, 500, bar));
    EXPECT_FALSE(img.any(742, 300, 839, 500, bar));
}

// Axis limits no drawing can map (read from a project file, say): the plot
// is still drawn to its end with its frame, and a logarithmic axis whose
// minimum is 0 or below still shows the positive data.
struct axes_case {
    const char* what;
    int xscale, yscale;
    double xmin, xmax, ymin, ymax;
    bool curve_shown;
};

TEST(ShowCurve, DegenerateAxesStillDrawTheFrameAndEnd) {
    const axes_case cases[] = {
        {"zero x span", 0, 0, 5, 5, 0, 10, false},
        {"zero y span at 0", 0, 0, 0, 10, 0, 0, false},
        {"minimum above maximum: a reversed axis", 0, 0, 10, 0, 0, 10, true},
        {"not a number", 0, 0, nan, 10, 0, nan, false},
        {"infinite limits", 0, 0, -inf, inf, 0, 10, false},
        {"limits whose span overflows", 0, 0, -1e308, 1e308, 0, 10, false},
        {"log x from 0", 1, 0, 0, 10, 0, 10, true},
        {"log x below 0", 1, 0, -5, 10, 0, 10, true},
        {"log y wholly below 0: one decade from 1", 0, 1, 0, 10, -5, -1, true},
        {"log on both, zero spans: the decades around them", 1, 1, 3, 3, 2, 2, true},
    };
    for (const axes_case& k : cases) {
        SCOPED_TRACE(k.what);
        curve c = make_curve({1, 2, 4, 8}, {1, 3, 5, 7});
        c.autoscale[0] = c.autoscale[1] = 0;
        c.scale[0] = k.xscale;
        c.scale[1] = k.yscale;
        c.axmin[0] = k.xmin;
        c.axmax[0] = k.xmax;
        c.axmin[1] = k.ymin;
        c.axmax[1] = k.ymax;
        c.majt[0] = c.majt[1] = 1;
        c.mint[0] = c.mint[1] = 2;
        const image img = render(c);
        ASSERT_TRUE(img.surface) << "the drawing ended in an error";
        EXPECT_TRUE(img.dark(100, 60));
        EXPECT_TRUE(img.dark(620, 530));
        const bool red = img.any(101, 0, 839, 528, [](const rgba& p) { return p.r > 200 && p.g < 100; });
        EXPECT_EQ(red, k.curve_shown);
    }
}

struct frame_case {
    int type;
    bool top, bottom, left, right;
};

TEST(ShowFrame, EachTypeDrawsItsSides) {
    const frame_case cases[] = {
        {0, true, true, true, true},    {1, false, true, true, true},
        {2, false, true, true, false},  {3, false, true, false, true},
        {4, false, true, false, false}, {5, false, false, false, false},
    };
    const int size[2] = {200, 200};
    const double xf[2] = {0.1, 0.9};
    const double yf[2] = {0.9, 0.1};
    for (const frame_case& k : cases) {
        image img = new_image(200, 200);
        CairoRef cr(cairo_create(img.surface));
        show_frame(cr, k.type, 1, size, 2.0, xf, yf, {0, 0, 0, 0});
        cairo_surface_flush(img.surface);
        EXPECT_EQ(img.at(100, 20).a == 255, k.top) << k.type;
        EXPECT_EQ(img.at(100, 180).a == 255, k.bottom) << k.type;
        EXPECT_EQ(img.at(20, 100).a == 255, k.left) << k.type;
        EXPECT_EQ(img.at(180, 100).a == 255, k.right) << k.type;
    }
}

TEST(ShowCurve, TicksLabelsAndTitlesTakeTheFrameColor) {
    curve c = make_curve({300, 400}, {99.5, 99.5});
    pixel_axes(c);
    c.x_axis_title = "r [Å]";
    c.y_axis_title = "G(r)";
    c.frame_color = {0, 0, 40000, 0};
    const image img = render(c);
    // Major x tick at column 200 reaching 10 pixels into the frame.
    EXPECT_GT(img.at(200, 525).g, img.at(200, 525).r + 50);
    // Everything below the frame (labels, title) is green or white.
    bool drawn = false;
    bool other = false;
    for (int y = 540; y < 600; ++y)
        for (int x = 60; x < 840; ++x) {
            const rgba p = img.at(x, y);
            if (p.r == 255 && p.g == 255 && p.b == 255) continue;
            drawn = true;
            if (p.g <= p.r || p.r != p.b) other = true;
        }
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(other);
}

TEST(ShowCurve, TickLocationAndDirection) {
    curve c = make_curve({300, 400}, {99.5, 99.5});
    pixel_axes(c);
    c.ticks_io[0] = 1;  // out: below the lower edge
    image img = render(c);
    EXPECT_TRUE(img.dark(200, 536));
    EXPECT_TRUE(img.white(200, 525));

    // No ticks and no labels, but grid lines all the same.
    c.ticks_pos[0] = c.ticks_pos[1] = 3;
    c.labels_pos[0] = c.labels_pos[1] = 3;
    c.grid[0] = 1;
    img = render(c);
    EXPECT_TRUE(img.white_box(190, 532, 210, 599));  // no tick, no label below x = 100
    EXPECT_TRUE(img.white_box(0, 0, 97, 520));       // nothing left of the frame
    EXPECT_TRUE(img.any(199, 100, 200, 300, [](const rgba& p) { return p.r < 255; }));
}

TEST(ShowCurve, LogarithmicAxes) {
    // x from 1 to 1000 over the frame: 1.5 lies at log10(1.5) / 3 of it,
    // 100 two thirds of the way.
    curve c = make_curve({1.5, 100}, {300, 300});
    pixel_axes(c);
    c.scale[0] = 1;
    c.axmin[0] = 1.5;
    c.axmax[0] = 150;
    image img = render(c);
    ASSERT_TRUE(img.surface);
    EXPECT_TRUE(img.red_near(143, 230));
    EXPECT_TRUE(img.red_near(592, 230));
    EXPECT_TRUE(img.white_box(130, 225, 140, 235));
    EXPECT_TRUE(img.white_box(598, 225, 640, 235));

    // A minimum of 0 (and points at or below 0) on a logarithmic y axis.
    curve z = make_curve({0, 1, 2, 3, 4}, {0, 10, 50, -5, 100});
    z.scale[1] = 1;
    img = render(z);
    ASSERT_TRUE(img.surface);
    EXPECT_TRUE(img.any(101, 0, 839, 520, [](const rgba& p) { return p.r > 200 && p.g < 100; }));
}

TEST(ShowCurve, LegendListsTheCurveThenEachShownExtraSet) {
    curve own = make_curve({0, 700}, {10, 10}, "S(q)");
    curve extra = make_curve({0, 700}, {20, 20}, "S(q)");
    pixel_axes(own);
    own.show_legend = 1;
    own.show_legend_box = 1;
    own.extrasets = {{0, {model::project_index{0}, 1, 0}, {1.0, 1, 0, 0, 10.0, 1, {0, 0, 65535, 0}}},
                     {1, {model::project_index{1}, 1, 0}, {2.0, 1, 0, 0, 10.0, 1, {0, 0, 0, 65535}}}};
    own.extras_shown = 1;
    const plot_sources src{"A", [&](const extraset& e) {
                               return e.at.project.value == 1 ? plot_set{&extra, "B"} : plot_set{};
                           }};
    const image img = render(own, src);
    // Sample lines from lx - 5 to lx + 20 (lx = 546, ly = 90): the curve's in
    // red, the shown extra set's in blue one text line lower; the green set is
    // not shown.
    EXPECT_TRUE(img.red_near(555, 90));
    auto blue = [](const rgba& p) { return p.b > 200 && p.r < 60 && p.g < 60; };
    auto green = [](const rgba& p) { return p.g > 150 && p.r < 60 && p.b < 60; };
    EXPECT_FALSE(img.any(545, 80, 562, 100, blue));
    EXPECT_TRUE(img.any(545, 100, 562, 125, blue));
    EXPECT_FALSE(img.any(0, 0, 839, 599, green));
    // The box: its left side 25 pixels left of the anchor.
    EXPECT_TRUE(img.dark(521, 95));
    EXPECT_TRUE(img.white(515, 95));
}

TEST(ShowCurve, TitleAtItsFractionOfThePlot) {
    curve c = make_curve({300, 400}, {99.5, 99.5});
    pixel_axes(c);
    c.title = "Project N° 0 - G(r)";
    EXPECT_TRUE(render(c).white_box(336, 30, 500, 50));
    c.show_title = 1;
    const image img = render(c);
    EXPECT_FALSE(img.white_box(336, 30, 500, 50));
    EXPECT_TRUE(img.white_box(200, 30, 330, 50));
}

TEST(ShowCurve, LeavesTheContextAsItFoundIt) {
    curve c = make_curve({0, 1}, {0, 1});
    image img = new_image(840, 600);
    CairoRef cr(cairo_create(img.surface));
    cairo_set_line_width(cr, 7);
    cairo_set_source_rgb(cr, 0, 1, 0);
    const int resol[2] = {840, 600};
    c.draw_to = 2;
    show_curve(cr, resol, 1.0, c, {});
    EXPECT_EQ(c.draw_to, 0);
    EXPECT_DOUBLE_EQ(cairo_get_line_width(cr), 7);
    double r = 1, g = 0, b = 1, a = 0;
    cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);
    EXPECT_DOUBLE_EQ(g, 1);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
}

}  // namespace

namespace {

// Many points per pixel column: a damped oscillation with noise (a fixed
// sequence) in the frame of pixel_axes, and a few excursions beyond it.
curve dense_curve(int n, double noise_px = 30) {
    std::vector<double> x(n);
    std::vector<double> y(n);
    unsigned r = 12345;
    for (int i = 0; i < n; ++i) {
        r = r * 1103515245u + 12345u;
        const double noise = static_cast<double>((r >> 8) % 1000) / 1000.0 - 0.5;
        x[i] = 5 + 730.0 * i / (n - 1);
        y[i] = 265 + 200 * std::sin(x[i] / 20) * std::exp(-x[i] / 400) + noise_px * noise;
        if (i % 2003 == 0) y[i] = 600;  // above the frame
    }
    curve c = make_curve(x, y);
    pixel_axes(c);
    c.show_frame = 0;
    c.show_axis[0] = c.show_axis[1] = 0;
    return c;
}

// The same points as the plot draws them without merging any: one path
// through every point, with the plot's joins, cut to the frame where it
// leaves it.
image every_segment(const curve& c, int w = 840, int h = 600) {
    image img = new_image(w, h);
    CairoRef cr(cairo_create(img.surface));
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_rectangle(cr, 100, 0, 740, 530);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_set_line_width(cr, c.thickness);
    cairo_set_line_join(cr, c.thickness > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_BEVEL);
    for (int i = 0; i < c.ndata; ++i) cairo_line_to(cr, 100 + c.data[0][i], 530 - c.data[1][i]);
    cairo_stroke(cr);
    cairo_surface_flush(img.surface);
    return img;
}

}  // namespace

// Points sharing a pixel column are merged before stroking; the picture
// stays that of every segment drawn. (The noise keeps the segments of the
// reference long enough for cairo to draw them faithfully: strokes of
// thousands of collinear tiny segments lose a fifth of their ink.)
TEST(ShowCurve, MergedPointsDrawTheSamePicture) {
    // Strips a pixel column; the worst channel difference and the share of
    // painted pixels allowed to differ. One strip (a column's first, lowest,
    // highest and last point) is coarser, still the same band of ink.
    struct Merge { double strips; int worst; int painted_per_mille; };
    for (const Merge m : {Merge{16, 40, 5}, Merge{1, 255, 40}})
        for (double noise : {1.0, 30.0})
            for (double thickness : {1.0, 2.5}) {
                SCOPED_TRACE(testing::Message() << m.strips << " strips, noise " << noise
                                                << ", thickness " << thickness);
                curve c = dense_curve(60000, noise);
                c.thickness = thickness;
                plot_sources src;
                src.column_strips = m.strips;
                const image merged = render(c, src);
                const image full = every_segment(c);
                ASSERT_TRUE(merged.surface);
                int worst = 0;
                int painted[2] = {0, 0};
                for (int y = 0; y < 600; ++y)
                    for (int x = 0; x < 840; ++x) {
                        const rgba a = merged.at(x, y);
                        const rgba b = full.at(x, y);
                        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g),
                                          std::abs(a.b - b.b)});
                        painted[0] += a.g < 250;
                        painted[1] += b.g < 250;
                    }
                // Antialiasing shades differ by a few levels at most.
                EXPECT_LE(worst, m.worst);
                EXPECT_NEAR(painted[0], painted[1], painted[1] * m.painted_per_mille / 1000);
                EXPECT_GT(painted[1], 10000);
            }
}

namespace {

// The band y ± sigma behind a red line at y = 200 (row 330) from x = 100 to
// 500 (columns 200 to 600), sigma 20: rows 310 to 350 pink where it is drawn.
struct band_case {
    const char* what;
    bool band;
    std::vector<double> sigma;
    bool drawn;
};

bool pink(const image& img, int x, int y) {
    const rgba p = img.at(x, y);
    return p.r == 255 && p.g > 120 && p.g < 230 && p.g == p.b;
}

}  // namespace

TEST(ShowCurve, SigmaBandIsFilledBehindTheLineWhenAskedAndKnown) {
    const std::vector<double> x = {100, 150, 200, 250, 300, 350, 400, 450, 500};
    const std::vector<double> sigma(x.size(), 20.0);
    const band_case cases[] = {
        {"band with sigma", true, sigma, true},
        {"no band asked", false, sigma, false},
        {"band without sigma", true, {}, false},
        {"sigma of other points", true, std::vector<double>(4, 20.0), false},
    };
    for (const band_case& k : cases) {
        curve c = make_curve(x, std::vector<double>(x.size(), 200.0));
        inner_frame(c);
        c.sigma_band = k.band;
        c.sigma = k.sigma;
        const image img = render(c);
        ASSERT_TRUE(img.surface) << k.what;
        EXPECT_TRUE(img.red_near(400, 330)) << k.what;  // the line stays on top
        EXPECT_EQ(pink(img, 400, 315), k.drawn) << k.what;
        EXPECT_EQ(pink(img, 300, 345), k.drawn) << k.what;
        EXPECT_TRUE(img.white(400, 305)) << k.what;  // beyond y + sigma
        EXPECT_TRUE(img.white(400, 355)) << k.what;
        EXPECT_TRUE(img.white(150, 320)) << k.what;  // before the first point
    }
}

// A point whose sigma is not a number breaks the band around it; on a
// logarithmic axis, a lower bound at 0 or below breaks it too.
TEST(ShowCurve, SigmaBandBreaksWhereABoundCannotBeDrawn) {
    const std::vector<double> x = {100, 150, 200, 250, 300, 350, 400, 450, 500};
    curve c = make_curve(x, std::vector<double>(x.size(), 200.0));
    inner_frame(c);
    c.sigma_band = 1;
    c.sigma.assign(x.size(), 20.0);
    c.sigma[4] = std::numeric_limits<double>::quiet_NaN();  // x = 300, column 400
    const image img = render(c);
    EXPECT_TRUE(pink(img, 220, 315));
    EXPECT_TRUE(img.white(400, 315));
    EXPECT_TRUE(pink(img, 580, 315));

    // y = 10 on a logarithmic axis from 1 to 1000 (row 353); y - sigma = 5
    // on row 406.
    curve l = make_curve({100, 200, 300, 400, 500}, {10, 10, 10, 10, 10});
    pixel_axes(l);
    l.scale[1] = 1;
    l.axmin[1] = 1;
    l.axmax[1] = 1000;
    l.sigma_band = 1;
    l.sigma = {5, 5, 20, 5, 5};  // the third lower bound is -10
    const image log_img = render(l);
    EXPECT_TRUE(pink(log_img, 250, 380));
    EXPECT_TRUE(log_img.white(400, 380));
    EXPECT_TRUE(pink(log_img, 550, 380));
}

// An extra set's band is drawn when its own curve asks for it, in the colour
// the set is drawn in, behind every line: a blue set at y = 300 (row 230)
// with sigma 20 over the red curve's plot; a second set without the band
// asked at y = 100 (row 430) gets none.
TEST(ShowCurve, ExtraSetsBringTheirOwnSigmaBand) {
    const std::vector<double> x = {100, 200, 300, 400, 500};
    curve own = make_curve(x, std::vector<double>(x.size(), 200.0));
    inner_frame(own);
    curve banded = make_curve(x, std::vector<double>(x.size(), 300.0));
    banded.sigma_band = 1;
    banded.sigma.assign(x.size(), 20.0);
    curve plain = make_curve(x, std::vector<double>(x.size(), 100.0));
    plain.sigma.assign(x.size(), 20.0);
    // thick, dash, glyph, aspect, gsize, gfreq, color
    own.extrasets = {{1, {model::project_index{1}, 3, 2}, {1.0, 1, 0, 0, 10.0, 1, {0, 0, 0, 65535}}},
                     {1, {model::project_index{2}, 3, 2}, {1.0, 1, 0, 0, 10.0, 1, {0, 0, 0, 65535}}}};
    own.extras_shown = 1;
    const plot_sources src{"A", [&](const extraset& e) {
                               return plot_set{e.at.project.value == 1 ? &banded : &plain, "B"};
                           }};
    const image img = render(own, src);
    ASSERT_TRUE(img.surface);
    auto light_blue = [&](int x, int y) {
        const rgba p = img.at(x, y);
        return p.b == 255 && p.r > 120 && p.r < 230 && p.r == p.g;
    };
    EXPECT_TRUE(light_blue(400, 215));
    EXPECT_TRUE(light_blue(300, 245));
    EXPECT_TRUE(img.white(400, 205));  // beyond y + sigma
    EXPECT_FALSE(pink(img, 400, 215));  // not in the curve's own colour
    EXPECT_TRUE(img.white(400, 415));   // the set without the band asked
    EXPECT_TRUE(img.red_near(400, 330));
}
