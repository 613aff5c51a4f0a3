// Where tick labels land in a whole plot: long labels grow away from the
// frame, and no label crosses the frame or leaves the image.
#include "plot_image.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Frame color only (the frame and the labels are black, the curve red).
bool ink(const rgba& p) { return p.r == p.g && p.g == p.b && p.r < 250; }

constexpr int margin = 100;

// The plot of c, w x h, drawn 100 pixels in from every side of a larger
// image: whatever leaves the plot's image shows in the margin.
image render_in_margin(curve& c, int w = 840, int h = 600) {
    image img = new_image(w + 2 * margin, h + 2 * margin);
    CairoRef cr(cairo_create(img.surface));
    cairo_translate(cr, margin, margin);
    const int resol[2] = {w, h};
    show_curve(cr, resol, 1.0, c, {});
    cairo_surface_flush(img.surface);
    return img;
}

// Nothing of the w x h plot drawn by render_in_margin lies outside it.
bool ink_outside(const image& img, int w, int h) {
    return img.any(0, 0, w + 2 * margin - 1, margin - 1, ink) ||
           img.any(0, h + margin, w + 2 * margin - 1, h + 2 * margin - 1, ink) ||
           img.any(0, margin, margin - 1, h + margin - 1, ink) ||
           img.any(w + margin, margin, w + 2 * margin - 1, h + margin - 1, ink);
}

// A curve of raw counts: labels up to "150000.0" on y, the last x label at
// the image's right edge (the frame reaches it), the top y label at its
// upper edge; no ticks.
curve counts_curve() {
    curve c = make_curve({1, 15, 29}, {20000, 90000, 140000});
    c.autoscale[0] = c.autoscale[1] = 0;
    c.axmin[0] = 0;
    c.axmax[0] = 30.01;
    c.majt[0] = 10;
    c.axmin[1] = 0;
    c.axmax[1] = 150001;
    c.majt[1] = 50000;
    c.ticks_pos[0] = c.ticks_pos[1] = 3;
    c.frame_pos[0][1] = 1.0;
    return c;
}

bool ink_in(const image& img, int x0, int y0, int x1, int y1) {
    return img.any(x0 + margin, y0 + margin, x1 + margin, y1 + margin, ink);
}

struct placement_case {
    const char* what;
    int frame_type;
    double right, top;  // frame fractions
    int labels_pos;
};

TEST(TickLabels, NeverCrossTheFrameNorLeaveTheImage) {
    const placement_case cases[] = {
        {"default frame, labels on the normal side", 2, 1.0, 0.0, 0},
        {"inner closed frame, labels on both sides", 0, 740.0 / 840, 60.0 / 600, 2},
        {"labels wider than the space left of the frame", 2, 1.0, 0.0, 0},  // "150000.000"
    };
    for (const placement_case& k : cases) {
        SCOPED_TRACE(k.what);
        curve c = counts_curve();
        c.frame_type = k.frame_type;
        c.frame_pos[0][1] = k.right;
        c.frame_pos[1][1] = k.top;
        c.labels_pos[0] = c.labels_pos[1] = k.labels_pos;
        if (k.what[0] == 'l') c.labels_digit[1] = 3;
        const image img = render_in_margin(c);
        const int x_max = static_cast<int>(840 * k.right);
        const int y_max = static_cast<int>(600 * k.top);
        EXPECT_FALSE(ink_outside(img, 840, 600));
        // Nothing inside the frame but the curve.
        EXPECT_FALSE(ink_in(img, 102, y_max + 2, x_max - 2, 527));
        // The labels are there: the top y label at the image's upper edge,
        // the last x label at its right edge (or at the inner frame's).
        EXPECT_TRUE(ink_in(img, 0, y_max, 98, y_max + 20));
        EXPECT_TRUE(ink_in(img, x_max - 30, 540, x_max - 1, 570));
        EXPECT_TRUE(ink_in(img, 0, 500, 98, 540));
    }
}

// Labels as short as "0.0" keep their anchors: a y label starts 50 pixels
// left of the frame, an x label 10 pixels left of its tick; "10.0" is
// centred where "0.0" would be.
TEST(TickLabels, ShortLabelsKeepTheirAnchors) {
    curve c = counts_curve();
    c.axmax[1] = 4;
    c.majt[1] = 1;
    c.data[1] = {1, 2, 3};
    const image img = render_in_margin(c);
    // y label "1.0" at row 530 - 132.5 - 10: starts at column 50.
    EXPECT_FALSE(ink_in(img, 40, 385, 49, 410));
    EXPECT_TRUE(ink_in(img, 50, 385, 54, 410));
    // x label "0.0" below column 100: starts at column 90.
    EXPECT_FALSE(ink_in(img, 82, 545, 89, 570));
    EXPECT_TRUE(ink_in(img, 90, 545, 95, 570));
    // x label "10.0" below column 346.6 is centred where "0.0" would be,
    // which would start at 336.6: the ink of "0.0" at column 100 gives its
    // width.
    auto ink_span = [&](int x0, int x1, int& left, int& right) {
        left = right = -1;
        for (int x = x0; x <= x1; ++x)
            if (ink_in(img, x, 545, x, 570)) {
                if (left < 0) left = x;
                right = x;
            }
    };
    int l0 = 0, r0 = 0, l10 = 0, r10 = 0;
    ink_span(85, 130, l0, r0);
    ink_span(320, 380, l10, r10);
    EXPECT_LT(l10, 336);
    EXPECT_NEAR((l10 + r10) / 2.0, 336.6 + (l0 + r0) / 2.0 - 90, 2);
}

// A label longer than the short one grows away from the frame: its right
// end stays where "0.00" would end.
TEST(TickLabels, LongYLabelsEndWhereAFourCharacterLabelEnds) {
    curve c = counts_curve();
    const image img = render_in_margin(c);
    auto right_end = [&](int y0, int y1) {
        for (int x = 97; x >= 0; --x)
            if (ink_in(img, x, y0, x, y1)) return x;
        return -1;
    };
    // Rows of the labels "50000.0" and "100000.0" (ticks at rows 353.3 and 176.7).
    const int end_50000 = right_end(340, 362);
    const int end_100000 = right_end(163, 186);
    EXPECT_GT(end_50000, 50 + 20);
    EXPECT_LE(end_50000, 96);
    EXPECT_NEAR(end_50000, end_100000, 1);
}

// Runs of columns with ink in rows y0..y1 of the plot, apart where at
// least four columns are blank (more than between the glyphs of a label):
// the texts of one row of labels.
std::vector<std::pair<int, int>> ink_runs(const image& img, int y0, int y1, int w) {
    std::vector<std::pair<int, int>> runs;
    int blank = 4;
    for (int x = 0; x < w; ++x) {
        if (!ink_in(img, x, y0, x, y1)) {
            ++blank;
            continue;
        }
        if (blank >= 4) runs.push_back({x, x});
        runs.back().second = x;
        blank = 0;
    }
    return runs;
}

// Width in pixels of a text in the labels' default font.
double text_width(const std::string& text) {
    image img = new_image(10, 10);
    CairoRef cr(cairo_create(img.surface));
    GRef<PangoLayout> layout(pango_cairo_create_layout(cr));
    PangoFontDescription* font = pango_font_description_from_string("Sans 12");
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    return w;
}

struct crowd_case {
    const char* what;
    int scale;
    double xmin, xmax, majt;
    const char* widest;  // the widest label
    size_t fewest;      // labels at least shown
};

// Labels that would run into each other are left out: each row of ink in
// the x labels' band is one label, with room between them.
TEST(TickLabels, NeighboursNeverTouch) {
    const crowd_case cases[] = {
        {"12 decades", 1, 1, 1e12, 1, "100000.0", 5},
        {"the last label kept inside the image", 0, 0, 3000.5, 250, "3000.0", 10},
        {"a zoomed-out axis", 0, -2000, 4000, 250, "-1000.0", 8},
    };
    for (const crowd_case& k : cases) {
        SCOPED_TRACE(k.what);
        curve c = counts_curve();
        c.frame_pos[0][1] = 1.0;
        c.scale[0] = k.scale;
        c.axmin[0] = k.xmin;
        c.axmax[0] = k.xmax;
        c.majt[0] = k.majt;
        const image img = render_in_margin(c);
        EXPECT_FALSE(ink_outside(img, 840, 600));
        const auto runs = ink_runs(img, 545, 575, 840);
        EXPECT_GE(runs.size(), k.fewest);
        for (const auto& [from, to] : runs)
            EXPECT_LE(to - from + 1, text_width(k.widest)) << "ink from " << from << " to " << to;
    }
}

// The titles stay inside the image however small the plot, and no tick
// label touches them: what lies in a title's box is the title alone.
TEST(AxisTitles, StayInsideTheImageAndApartFromTheLabels) {
    const int sizes[][2] = {{840, 600}, {840, 400}, {1600, 500}, {400, 300}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        curve c = counts_curve();
        c.x_axis_title = "r [Å]";
        c.y_axis_title = "G(r)";
        const image img = render_in_margin(c, w, h);
        EXPECT_FALSE(ink_outside(img, w, h));
        c.labels_pos[0] = c.labels_pos[1] = 3;  // no labels: the titles alone
        const image titles = render_in_margin(c, w, h);
        // The x title's ink below the frame, the y title's left of it.
        const int bottom = static_cast<int>(h * 530.0 / 600) + 2;
        const int left = static_cast<int>(w * 100.0 / 840) - 2;
        int x0 = w, x1 = -1, y0 = h, y1 = -1;
        for (int y = bottom; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (ink_in(titles, x, y, x, y)) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        ASSERT_GE(x1, x0) << "the x title is drawn";
        EXPECT_TRUE(ink_in(titles, 0, 0, left, h * 530 / 600)) << "the y title is drawn";
        for (int y = y0 - 1; y <= y1 + 1; ++y)
            for (int x = x0 - 1; x <= x1 + 1; ++x)
                ASSERT_EQ(ink_in(img, x, y, x, y), ink_in(titles, x, y, x, y)) << x << ", " << y;
    }
}

// The default frame leaves room right of it for the label of a tick at the
// x axis maximum: an axis to 10 shows "10.0" under the frame's end.
TEST(TickLabels, TheLastXLabelHasRoomRightOfTheFrame) {
    curve c = make_curve({0, 5, 10}, {1, 3, 2});
    const image img = render_in_margin(c);
    const int right = static_cast<int>(840 * c.frame_pos[0][1]);
    EXPECT_LT(right, 840);
    const auto runs = ink_runs(img, 545, 575, 840);
    ASSERT_FALSE(runs.empty());
    EXPECT_LT(runs.back().first, right);
    EXPECT_GT(runs.back().second, right);
    EXPECT_LE(runs.back().second - runs.back().first + 1, text_width("10.0"));
    EXPECT_FALSE(ink_outside(img, 840, 600));
}

// Axes of tiny spans, autoscaled: labelled major ticks on both.
TEST(TickLabels, TinySpansAreLabelled) {
    curve c = make_curve({1e-6, 4e-6, 1e-5}, {1e-305, 5e-301, 1e-300});
    const image img = render_in_margin(c);
    EXPECT_GE(ink_runs(img, 545, 575, 840).size(), 4u) << "x labels";
    int y_labels = 0;
    for (int y = 0, blank = 2; y < 530; ++y) {
        if (!ink_in(img, 0, y, 90, y)) {
            ++blank;
            continue;
        }
        if (blank >= 2) ++y_labels;
        blank = 0;
    }
    EXPECT_GE(y_labels, 4) << "y labels";
}

}  // namespace
