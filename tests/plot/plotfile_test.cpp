// Plots written as PNG, PDF and SVG files.
#include "plot_image.h"
#include "../support/file_contents.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Deletes any file left from an earlier run first, so the checks see only what this call wrote,
// then sets the format in draw_to and returns show_curve_file's cairo status.
cairo_status_t write(curve& c, int format, const std::string& file, int w = 300, int h = 200,
                     double alpha = 1.0) {
    std::remove(file.c_str());
    c.draw_to = format;
    const int resol[2] = {w, h};
    return show_curve_file(c, {}, resol, alpha, file);
}

struct format_case {
    int format;
    const char* name;  // written as it is, extension or not
    // The bytes the file must begin with; rfind(start, 0) is 0 only when the contents start with
    // them, and npos otherwise.
    const char* start;
};

TEST(ShowCurveFile, WritesEachFormatUnderTheGivenName) {
    const format_case cases[] = {
        {1, "plot.png", "\x89PNG"}, {2, "plot.pdf", "%PDF"}, {3, "plot", "<?xml"}};
    for (const format_case& k : cases) {
        curve c = make_curve({0, 1, 2}, {0, 1, 0});
        const std::string file = ::testing::TempDir() + k.name;
        ASSERT_EQ(write(c, k.format, file), CAIRO_STATUS_SUCCESS) << k.name;
        // show_curve_file hands draw_to back as 0 once the file is written.
        EXPECT_EQ(c.draw_to, 0);
        EXPECT_EQ(file_contents(file).rfind(k.start, 0), 0u) << k.name;
    }
}

TEST(ShowCurveFile, PngHasTheSizeAndATransparentBackgroundWhenAsked) {
    curve c = make_curve({0, 740}, {264.5, 264.5});
    pixel_axes(c);
    const std::string file = ::testing::TempDir() + "transparent.png";
    // Alpha 0.0 asks for a transparent background; pixel_axes maps y 264.5 to row 265.5, so row
    // 265 lies under the curve.
    ASSERT_EQ(write(c, 1, file, 840, 600, 0.0), CAIRO_STATUS_SUCCESS);
    image img{SurfaceRef(cairo_image_surface_create_from_png(file.c_str()))};
    ASSERT_EQ(cairo_surface_status(img.surface), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(img.surface), 840);
    EXPECT_EQ(cairo_image_surface_get_height(img.surface), 600);
    EXPECT_EQ(img.at(700, 100).a, 0);    // background only
    EXPECT_EQ(img.at(400, 265).a, 255);  // the curve
    EXPECT_EQ(img.at(400, 265).r, 255);
    EXPECT_GT(img.at(100, 300).a, 0);    // the frame
}

TEST(ShowCurveFile, FailuresAreReturned) {
    curve c = make_curve({0, 1}, {0, 1});
    for (int format = 1; format <= 3; ++format)
        EXPECT_NE(write(c, format, "/nonexistent-directory/plot"), CAIRO_STATUS_SUCCESS)
            << format;
    // Format 0 names no file format, so the call gives CAIRO_STATUS_INVALID_FORMAT.
    EXPECT_EQ(write(c, 0, ::testing::TempDir() + "screen"), CAIRO_STATUS_INVALID_FORMAT);
    EXPECT_EQ(write(c, 1, ::testing::TempDir() + "empty.png", 0, 600), CAIRO_STATUS_INVALID_SIZE);
    // After each failure above, draw_to is still reset to 0.
    EXPECT_EQ(c.draw_to, 0);
}

}  // namespace
