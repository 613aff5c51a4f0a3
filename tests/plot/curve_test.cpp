// Defaults of a curve record and the default axis titles.
#include "plot/curve.h"

#include <gtest/gtest.h>

namespace {

// Channels are compared as integers on a 0 to 65535 scale, the range of the values checked here.
bool same(const model::color& a, int r, int g, int b) {
    return a.red == r && a.green == g && a.blue == b;
}

TEST(Initcurve, NewCurveGetsTheDrawingDefaults) {
    curve c;
    // The two numbers become the x range cmin[0] and cmax[0], checked at the end.
    initcurve(c, 0.5, 12.0);
    EXPECT_EQ(c.wsize[0], 840);
    EXPECT_EQ(c.wsize[1], 600);
    EXPECT_TRUE(same(c.backc, 65535, 65535, 65535));
    EXPECT_TRUE(same(c.datac, 65535, 0, 0));
    EXPECT_DOUBLE_EQ(c.thickness, 1.0);
    EXPECT_EQ(c.dash, 1);
    EXPECT_EQ(c.glyph, 0);
    EXPECT_EQ(c.gfreq, 1);
    EXPECT_EQ(c.frame_type, 2);  // left and lower sides only
    EXPECT_EQ(c.autoscale[0], 1);
    EXPECT_EQ(c.autoscale[1], 1);
    EXPECT_EQ(c.show_axis[0], 1);
    EXPECT_EQ(c.labels_digit[1], 1);
    EXPECT_EQ(c.labels_shift_x[0], 10);
    EXPECT_EQ(c.labels_shift_x[1], 50);
    EXPECT_EQ(c.labels_shift_y[0], 20);
    EXPECT_EQ(c.labels_shift_y[1], 10);
    EXPECT_EQ(c.x_axis_title_pos[0], -20);
    EXPECT_EQ(c.x_axis_title_pos[1], 45);
    EXPECT_EQ(c.y_axis_title_pos[0], 90);
    EXPECT_EQ(c.y_axis_title_pos[1], -50);
    EXPECT_EQ(c.title_font, "Sans Bold 12");
    EXPECT_EQ(c.legend_font, "Sans 10");
    // Frame positions are stored as fractions of the window size: 100 of 840 columns and 530 of
    // 600 rows.
    EXPECT_DOUBLE_EQ(c.frame_pos[0][0] * 840, 100);
    EXPECT_DOUBLE_EQ(c.frame_pos[1][0] * 600, 530);
    EXPECT_DOUBLE_EQ(c.cmin[0], 0.5);
    EXPECT_DOUBLE_EQ(c.cmax[0], 12.0);
    EXPECT_EQ(c.extras_init, 1);
    EXPECT_EQ(c.default_title, 1);
}

TEST(Initcurve, ReleasesPointsAndSavedFileButKeepsNamesAndRanges) {
    curve c;
    c.ndata = 2;
    c.data[0] = {1, 2};
    c.data[1] = {3, 4};
    c.cfile = "/tmp/gr.dat";
    c.name = "G(r)";
    c.title = "Project N° 0 - G(r)";
    c.axmin[1] = -2;
    c.majt[0] = 0.25;
    c.ticks_pos[0] = 3;
    c.cmin[1] = -1.5;
    // Points and the saved file are dropped, while names, titles, axis settings and cmin[1]
    // survive. cmin[0] and cmax[0] are reset from the arguments.
    initcurve(c, 0, 1);
    EXPECT_EQ(c.ndata, 0);
    EXPECT_TRUE(c.data[0].empty());
    EXPECT_TRUE(c.data[1].empty());
    EXPECT_TRUE(c.cfile.empty());
    EXPECT_EQ(c.name, "G(r)");
    EXPECT_EQ(c.title, "Project N° 0 - G(r)");
    EXPECT_DOUBLE_EQ(c.axmin[1], -2);
    EXPECT_DOUBLE_EQ(c.majt[0], 0.25);
    EXPECT_EQ(c.ticks_pos[0], 3);
    EXPECT_DOUBLE_EQ(c.cmin[1], -1.5);
}

struct title_case {
    int axis, calc, cid, format;
    const char* title;
};

// On axis 1 the given name is returned. On axis 0, calculation 0 with curve 0 or 2 and format 0
// gives 2θ, and curve 3 or a non-zero format gives q. Calculation 3 gives r for any curve but 0,
// which gives q.
TEST(DefaultTitle, DependsOnCalculationCurveAndDataFormat) {
    const title_case cases[] = {
        {0, 0, 0, 0, "2θ [deg]"}, {0, 0, 2, 0, "2θ [deg]"}, {0, 0, 3, 0, "q [Å-1]"},
        {0, 0, 0, 1, "q [Å-1]"},  {0, 0, 1, -1, "q [Å-1]"}, {0, 1, 0, 0, "q [Å-1]"},
        {0, 2, 1, 0, "q [Å-1]"},  {0, 3, 0, 0, "q [Å-1]"},  {0, 3, 1, 0, "r [Å]"},
        {0, 3, 3, 1, "r [Å]"},    {1, 3, 1, 0, "g(r)"},     {1, 0, 0, 0, "g(r)"},
    };
    // The four inputs are streamed so that a failure names its row of the table.
    for (const title_case& c : cases)
        EXPECT_EQ(default_title(c.axis, c.calc, c.cid, c.format, "g(r)"), c.title)
            << c.axis << " " << c.calc << " " << c.cid << " " << c.format;
}

}  // namespace
