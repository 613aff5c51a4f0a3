// Where tick labels land in a whole plot: long labels grow away from the
// frame, and no label crosses the frame or leaves the image.
#include "plot_image.h"

#include <gtest/gtest.h>

namespace {

// Frame colour only (the frame and the labels are black, the curve red).
bool ink(const rgba& p) { return p.r == p.g && p.g == p.b && p.r < 250; }

constexpr int margin = 100;

// The plot of c, 840 x 600, drawn 100 pixels in from every side of a larger
// image: whatever leaves the plot's image shows in the margin.
image render_in_margin(curve& c) {
    image img = new_image(840 + 2 * margin, 600 + 2 * margin);
    CairoRef cr(cairo_create(img.surface));
    cairo_translate(cr, margin, margin);
    const int resol[2] = {840, 600};
    show_curve(cr, resol, 1.0, c, {});
    cairo_surface_flush(img.surface);
    return img;
}

// A curve of raw counts: labels up to "150000.0" on y, the last x label at
// the image's right edge, the top y label at its upper edge; no ticks.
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
        // Nothing outside the plot's 840 x 600 pixels.
        EXPECT_FALSE(ink_in(img, -margin, -margin, 840 + margin - 1, -1));
        EXPECT_FALSE(ink_in(img, -margin, 600, 840 + margin - 1, 600 + margin - 1));
        EXPECT_FALSE(ink_in(img, -margin, 0, -1, 599));
        EXPECT_FALSE(ink_in(img, 840, 0, 840 + margin - 1, 599));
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

}  // namespace
