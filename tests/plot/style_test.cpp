// Dash patterns and glyph shapes.
#include "plot/dashes.h"
#include "plot/glyphs.h"
#include "plot_image.h"

#include <gtest/gtest.h>

namespace {

// Each line style index from 0 to ndash-1 maps to one dash pattern, and the assert ties the
// table's size to ndash. Indices just past either end, 11 and -1, give an empty pattern instead of
// reading outside the table.
TEST(Selectdash, PatternsOfTheElevenLineStyles) {
    const std::vector<std::vector<double>> patterns = {
        {0, 0}, {1, 0}, {5, 2.5}, {4, 6}, {2, 5}, {10, 5}, {10, 10},
        {4, 1, 4}, {10, 2.5, 10}, {10, 5, 2}, {1}};
    ASSERT_EQ(patterns.size(), static_cast<size_t>(ndash));
    for (int i = 0; i < ndash; ++i) EXPECT_EQ(selectdash(i), patterns[i]) << i;
    EXPECT_TRUE(selectdash(11).empty());
    EXPECT_TRUE(selectdash(-1).empty());
}

TEST(SetDash, PatternsWithoutGapsAreSolidAndNeverBreakTheContext) {
    image img = new_image(10, 10);
    CairoRef cr(cairo_create(img.surface));
    // These are the dash counts cairo reports after set_dash(cr, i). Patterns 0 and 1 have no gap,
    // so they count 0 (solid), and so does the out-of-range index 11. Pattern 10, {1}, counts 1,
    // and the others count 2 or 3.
    const int counts[] = {0, 0, 2, 2, 2, 2, 2, 3, 3, 3, 1, 0};
    for (int i = 0; i <= ndash; ++i) {
        set_dash(cr, i);
        EXPECT_EQ(cairo_get_dash_count(cr), counts[i]) << i;
        // The status must stay successful for every index, including the gapless ones.
        EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS) << i;
    }
}

TEST(DrawPoly, ReturnsToItsFirstVertex) {
    image img = new_image(10, 10);
    CairoRef cr(cairo_create(img.surface));
    draw_poly(cr, 5, 5, 3, 3, 4.0);
    cairo_path_t* path = cairo_copy_path(cr);
    ASSERT_EQ(path->status, CAIRO_STATUS_SUCCESS);
    const cairo_path_data_t* d = path->data;
    const int last = path->num_data - 2;  // header and point of the last element
    EXPECT_EQ(d[0].header.type, CAIRO_PATH_MOVE_TO);
    EXPECT_NEAR(d[1].point.x, 5, 1e-9);  // first vertex straight below the centre
    EXPECT_NEAR(d[1].point.y, 8, 1e-9);
    // The last element's point equals the first vertex, so the path ends back where it started.
    EXPECT_NEAR(d[last + 1].point.x, d[1].point.x, 1e-9);
    EXPECT_NEAR(d[last + 1].point.y, d[1].point.y, 1e-9);
    cairo_path_destroy(path);
}

// Where a glyph of size 20 at (50, 50) paints: a pixel (dx, dy) from the
// centre that is inside the shape and one that is outside.
struct glyph_case {
    // The glyph index given to draw_glyph.
    int index;
    int in_dx, in_dy;
    int out_dx, out_dy;
};

TEST(DrawGlyph, ShapesLieWhereTheyPoint) {
    // Example for the square: half the side is 10, so (8, 8) is inside and (12, 0) is outside. For
    // the diamond, |12| + |12| = 24 > 20 puts (12, 12) outside. For the circle, the distance from
    // the centre to (15, 15) is about 21.2 > 20, so it lies outside.
    const glyph_case cases[] = {
        {2, 8, 8, 12, 0},     // square of side 20
        {7, 17, 0, 12, 12},   // diamond, vertices 20 away on the axes
        {12, 0, 18, 15, 15},  // circle of radius 20
        {18, 17, 0, -14, 0},  // triangle pointing right
        {23, 0, 17, 0, -14},  // pointing down
        {28, -17, 0, 14, 0},  // pointing left
        {33, 0, -17, 0, 14},  // pointing up
    };
    const model::color blue = {0, 0, 0, 65535};
    for (const glyph_case& c : cases) {
        image img = new_image(100, 100);
        CairoRef cr(cairo_create(img.surface));
        draw_glyph(cr, c.index, 50, 50, 20, blue);
        // The surface must be flushed before its pixels are read through img.at.
        cairo_surface_flush(img.surface);
        EXPECT_EQ(img.at(50 + c.in_dx, 50 + c.in_dy).b, 255) << c.index;
        // Nothing is painted outside the shape, so that pixel keeps alpha 0.
        EXPECT_EQ(img.at(50 + c.out_dx, 50 + c.out_dy).a, 0) << c.index;
    }
}

struct variant_case {
    int index;
    rgba centre;  // on a white background
};

TEST(DrawGlyph, VariantsFillTheShapeDifferently) {
    const variant_case cases[] = {
        {2, {0, 0, 255, 255}},      // filled
        {3, {191, 191, 255, 255}},  // translucent
        {4, {191, 191, 255, 255}},  // pale: white, then translucent
        {5, {255, 255, 255, 255}},  // white
        {6, {255, 255, 255, 255}},  // outline only
        {16, {255, 255, 255, 255}}, {17, {255, 255, 255, 255}}, {36, {255, 255, 255, 255}},
    };
    const model::color blue = {0, 0, 0, 65535};
    for (const variant_case& c : cases) {
        image img = new_image(100, 100);
        CairoRef cr(cairo_create(img.surface));
        // A white background makes the translucent fills measurable: 255 - 0.25 * 255 gives about
        // 191 in red and green.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        draw_glyph(cr, c.index, 50, 50, 20, blue);
        cairo_surface_flush(img.surface);
        const rgba p = img.at(50, 50);
        EXPECT_NEAR(p.r, c.centre.r, 1) << c.index;
        EXPECT_NEAR(p.g, c.centre.g, 1) << c.index;
        // Blue mixed with white keeps blue at 255 in any proportion, so it is compared exactly,
        // while red and green allow 1 for rounding.
        EXPECT_EQ(p.b, c.centre.b) << c.index;
        EXPECT_EQ(img.at(50, 30).b, 255) << c.index;  // the outline (or fill) at the top
    }
}

// Dash pattern 5 and a width of 3.5 are set first, and both must read back unchanged after the
// glyph. The source must be left as the glyph's green at full alpha.
TEST(DrawGlyph, RestoresDashAndWidthAndLeavesTheColor) {
    image img = new_image(40, 40);
    CairoRef cr(cairo_create(img.surface));
    set_dash(cr, 5);
    cairo_set_line_width(cr, 3.5);
    const model::color green = {0, 0, 65535, 0};
    draw_glyph(cr, 13, 20, 20, 5, green);
    EXPECT_EQ(cairo_get_dash_count(cr), 2);
    EXPECT_DOUBLE_EQ(cairo_get_line_width(cr), 3.5);
    double r = 0, g = 0, b = 0, a = 0;
    cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);
    EXPECT_DOUBLE_EQ(g, 1.0);
    EXPECT_DOUBLE_EQ(a, 1.0);
}

TEST(DrawGlyph, NoneAndUnknownIndicesDrawNothing) {
    // Index 0, a negative index and nglyph, one past the last glyph, all leave the surface
    // transparent.
    const int indices[] = {0, -1, nglyph};
    for (int index : indices) {
        image img = new_image(20, 20);
        CairoRef cr(cairo_create(img.surface));
        draw_glyph(cr, index, 10, 10, 8, {0, 0, 0, 65535});
        cairo_surface_flush(img.surface);
        EXPECT_EQ(img.at(10, 10).a, 0) << index;
        EXPECT_EQ(img.at(13, 10).a, 0) << index;
    }
}

}  // namespace
