// Heat maps and their color map: the colors of known values land in the
// right cells, the scale stands beside them, a few wild values do not set
// the color range.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plot/colormap.h"
#include "plot/heatmap.h"
#include "plot_image.h"

namespace {

// Within two levels of 255 of the color map's color at t.
void expect_color(const rgba& p, double t) {
    const map_color c = viridis(t);
    EXPECT_NEAR(p.r, c.r * 255, 2.5) << "t = " << t;
    EXPECT_NEAR(p.g, c.g * 255, 2.5) << "t = " << t;
    EXPECT_NEAR(p.b, c.b * 255, 2.5) << "t = " << t;
}

TEST(ColorMap, FollowsTheViridisTable) {
    // The colors of the published table at 0, 1/4, 1/2, 3/4 and 1, within 2 %.
    const struct {
        double t;
        int rgb[3];
    } anchors[] = {{0.0, {0x44, 0x01, 0x54}},  {0.25, {0x3b, 0x52, 0x8b}}, {0.5, {0x21, 0x91, 0x8c}},
                   {0.75, {0x5e, 0xc9, 0x62}}, {1.0, {0xfd, 0xe7, 0x25}}};
    for (const auto& a : anchors) {
        const map_color c = viridis(a.t);
        EXPECT_NEAR(c.r * 255, a.rgb[0], 5) << a.t;
        EXPECT_NEAR(c.g * 255, a.rgb[1], 5) << a.t;
        EXPECT_NEAR(c.b * 255, a.rgb[2], 5) << a.t;
    }
    // Perceptually uniform maps grow lighter all the way.
    double last = -1;
    for (int i = 0; i <= 20; ++i) {
        const map_color c = viridis(i / 20.0);
        const double luma = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
        EXPECT_GT(luma, last) << i;
        last = luma;
    }
    // Beyond the ends, the end colors.
    EXPECT_EQ(viridis(-3).g, viridis(0).g);
    EXPECT_EQ(viridis(7).r, viridis(1).r);
    EXPECT_EQ(viridis(NAN).b, viridis(0).b);
}

TEST(HeatMap, RangeIgnoresAFewWildValues) {
    std::vector<double> x(1000), plain(1000), spiked(1000);
    for (int i = 0; i < 1000; ++i) {
        x[i] = i;
        plain[i] = i / 999.0;
        spiked[i] = i / 999.0;
    }
    spiked[500] = 1e6;
    spiked[501] = NAN;
    const heat_range r = heat_range_of({{1, &x, &plain}, {2, &x, &spiked}});
    EXPECT_NEAR(r.lo, 0.005, 0.002);
    EXPECT_NEAR(r.hi, 0.995, 0.002);
    // Thousands of rows: the range from values picked evenly over all of them.
    std::vector<std::vector<double>> many(3000);
    std::vector<heat_row> long_series;
    for (std::size_t k = 0; k < many.size(); ++k) {
        many[k].assign(x.size(), k < 1500 ? 0.0 : 10.0);
        long_series.push_back({static_cast<double>(k), &x, &many[k]});
    }
    const heat_range l = heat_range_of(long_series);
    EXPECT_DOUBLE_EQ(l.lo, 0.0);
    EXPECT_DOUBLE_EQ(l.hi, 10.0);
    const std::vector<double> flat(1000, 3.0);
    const heat_range f = heat_range_of({{1, &x, &flat}});
    EXPECT_DOUBLE_EQ(f.lo, 2.5);
    EXPECT_DOUBLE_EQ(f.hi, 3.5);
}

// Rows y = value * x for x from 0 to 10 at the values 1, 2, 4, 5 (uneven
// steps), drawn on 900 x 600 pixels.
class HeatMapPicture : public ::testing::Test {
protected:
    static constexpr int kSize[2] = {900, 600};
    std::vector<double> x, xs;
    std::vector<std::vector<double>> y;
    std::vector<heat_row> rows;
    image picture;

    void SetUp() override {
        for (int i = 0; i <= 200; ++i) x.push_back(i * 0.05);
        for (int i = 0; i <= 100; ++i) xs.push_back(i * 0.05);  // the last row ends at 5
        const double values[] = {1, 2, 4, 5};
        for (double v : values) {
            std::vector<double> row;
            for (double t : (v == 5 ? xs : x)) row.push_back(v * t);
            y.push_back(row);
        }
        for (std::size_t k = 0; k < 4; ++k) rows.push_back({values[k], k == 3 ? &xs : &x, &y[k]});
        picture.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize[0], kSize[1]));
        CairoRef cr(cairo_create(picture.surface));
        show_heat_map(cr, kSize, rows, {"x", "value", "y"});
        cairo_surface_flush(picture.surface);
    }

    // The pixel at data (x, value): x from 0 to 10 across the frame, the
    // values' bands from 0.5 to 5.5 upwards.
    rgba at(double xv, double value) const {
        const frame_geometry f = heat_frame(kSize);
        const int w = static_cast<int>(std::lround(f.XDRAW));
        const int h = static_cast<int>(std::lround(-f.YDRAW));
        return picture.at(static_cast<int>(std::round(f.x_min) + std::floor(xv / 10 * w)),
                          static_cast<int>(std::round(f.y_max) + std::floor((5.5 - value) / 5 * h)));
    }
};

TEST_F(HeatMapPicture, EachCellShowsItsRowsValueInTheMapsColor) {
    const heat_range r = heat_range_of(rows);
    for (const auto& [value, xv] : {std::pair{1.0, 2.0}, {2.0, 7.3}, {4.0, 5.0}, {5.0, 4.0}}) {
        SCOPED_TRACE(testing::Message() << "row " << value << " at x = " << xv);
        // The color of the pixel's centre, a 1/w step of x from the chosen point at most.
        expect_color(at(xv, value), (value * xv - r.lo) / (r.hi - r.lo));
    }
    // Band edges lie halfway between values: 2.9 still belongs to row 2, 3.1 to row 4.
    expect_color(at(6.0, 2.9), (2 * 6.0 - r.lo) / (r.hi - r.lo));
    expect_color(at(6.0, 3.1), (4 * 6.0 - r.lo) / (r.hi - r.lo));
    // Beyond the end of row 5's curve the map stays white.
    const rgba beyond = at(8.0, 5.0);
    EXPECT_EQ(beyond.r + beyond.g + beyond.b, 3 * 255);
}

TEST_F(HeatMapPicture, TheColorScaleStandsRightOfTheFrame) {
    const frame_geometry f = heat_frame(kSize);
    const int bar = static_cast<int>(0.855 * kSize[0]);
    expect_color(picture.at(bar, static_cast<int>(f.y_max) + 2), 1.0);
    expect_color(picture.at(bar, static_cast<int>(f.y_min) - 2), 0.0);
    expect_color(picture.at(bar, static_cast<int>((f.y_min + f.y_max) / 2)), 0.5);
    // Its tick labels are written right of it.
    EXPECT_TRUE(picture.any(bar + 20, static_cast<int>(f.y_max), kSize[0] - 1,
                            static_cast<int>(f.y_min), [](const rgba& p) { return p.r < 100; }));
}

}  // namespace
