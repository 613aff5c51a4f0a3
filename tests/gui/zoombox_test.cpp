// The rectangle a zoom drag draws over the plot: its color and text tell
// the direction of the drag.
#include "curves/pointer.h"
#include "../plot/plot_image.h"

#include <gtest/gtest.h>

namespace {

struct box_case {
    const char* what;
    int x, y;          // the pointer; the press is at (200, 200)
    rgba tint;         // the color at opacity 0.05 over white
    int text_x, text_y;  // a point on the direction text's baseline
};

TEST(DrawZoomBox, ColorAndTextFollowTheDirection) {
    const box_case cases[] = {
        {"in (x) / out (y)", 300, 300, {255, 242, 255, 255}, 100, 196},
        {"in (x) / in (y)", 300, 100, {255, 242, 242, 255}, 100, 208},
        {"out (x) / out (y)", 100, 300, {242, 255, 242, 255}, 202, 196},
        {"out (x) / in (y)", 100, 100, {242, 242, 255, 255}, 202, 208},
    };
    for (const box_case& k : cases) {
        SCOPED_TRACE(k.what);
        image img = new_image(400, 400);
        CairoRef cr(cairo_create(img.surface));
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        draw_zoom_box(cr, 200, 200, k.x, k.y);
        cairo_surface_flush(img.surface);
        const rgba inside = img.at((200 + k.x) / 2, (200 + k.y) / 2);
        EXPECT_NEAR(inside.r, k.tint.r, 1);
        EXPECT_NEAR(inside.g, k.tint.g, 1);
        EXPECT_NEAR(inside.b, k.tint.b, 1);
        // The outline through the pointer's corner, in the full color.
        const rgba corner = img.at(k.x, (200 + k.y) / 2);
        EXPECT_LT(std::min({corner.r, corner.g, corner.b}), 200);
        EXPECT_TRUE(img.any(k.text_x, k.text_y - 6, k.text_x + 60, k.text_y,
                            [](const rgba& p) { return std::min({p.r, p.g, p.b}) < 150; }))
            << "the direction text";
    }
}

TEST(DrawZoomBox, NoTextOnASmallRectangle) {
    for (const auto& [x, y] : {std::pair{210, 300}, std::pair{300, 205}}) {
        image img = new_image(400, 400);
        CairoRef cr(cairo_create(img.surface));
        draw_zoom_box(cr, 200, 200, x, y);
        cairo_surface_flush(img.surface);
        EXPECT_FALSE(img.any(90, 180, 199, 199, [](const rgba& p) { return p.a > 0; })) << x << " " << y;
    }
}

}  // namespace
