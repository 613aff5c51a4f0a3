/*
 * Draws the markers of data points: kind_of turns a glyph number into a shape, a paint variant
 * and, for triangles, a direction; glyph_path adds the shape to the path and paint_path strokes
 * and fills it. draw_glyph wraps these in a solid line of width 1 and then puts the caller's dash
 * and width back.
 */
#include "plot/glyphs.h"

#include "plot/color.h"

#include <cmath>
#include <vector>

namespace {

enum class shape { cross, square, diamond, circle, triangle };

// How a closed shape is painted.
enum class variant {
    outline,      // stroked only
    filled,       // filled with the color
    translucent,  // stroked, then filled with the color at opacity 0.25
    pale,         // stroked, filled white, then with the color at opacity 0.25
    white         // stroked, then filled white
};

struct glyph_kind {
    shape form;
    variant paint;
    double divisor;  // of the first vertex angle 2π/divisor of a polygon
};

glyph_kind kind_of(int index) {
    constexpr variant first_order[] = {variant::filled, variant::translucent, variant::pale,
                                       variant::white, variant::outline};
    constexpr variant triangle_order[] = {variant::outline, variant::filled, variant::translucent,
                                          variant::pale, variant::white};
    // Triangles pointing right, down, left and up on the screen.
    constexpr double triangle_divisor[] = {1.0, 4.0, 2.0, 1.33333};
    // Glyph 1 is the cross; 2–6 are squares, 7–11 diamonds and 12–16 circles, each group painted
    // in first_order; 17–36 are triangles in groups of five, the group choosing the direction and
    // the place in it the paint: glyph 23 gives (23−17)/5 = 1, pointing down, and 6 % 5 = 1,
    // filled.
    if (index == 1) return {shape::cross, variant::outline, 1.0};
    if (index < 17) {
        constexpr shape forms[] = {shape::square, shape::diamond, shape::circle};
        return {forms[(index - 2) / 5], first_order[(index - 2) % 5], 1.0};
    }
    return {shape::triangle, triangle_order[(index - 17) % 5], triangle_divisor[(index - 17) / 5]};
}

void glyph_path(cairo_t* cr, const glyph_kind& k, double x, double y, double s) {
    const double h = s / 2;
    switch (k.form) {
    case shape::cross:
        cairo_move_to(cr, x - h, y - h);
        cairo_line_to(cr, x + h, y + h);
        cairo_move_to(cr, x - h, y + h);
        cairo_line_to(cr, x + h, y - h);
        break;
    case shape::square: cairo_rectangle(cr, x - h, y - h, s, s); break;
    case shape::diamond: draw_poly(cr, x, y, s, 4, k.divisor); break;
    case shape::circle:
        // Starts a new subpath so the arc is not joined by a line to any current point.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, s, 0, 2 * M_PI);
        break;
    case shape::triangle: draw_poly(cr, x, y, s, 3, k.divisor); break;
    }
}

void paint_path(cairo_t* cr, variant v, const model::color& color) {
    using model::white;
    switch (v) {
    case variant::outline: cairo_stroke(cr); return;
    case variant::filled: cairo_fill(cr); return;
    case variant::translucent:
        cairo_stroke_preserve(cr);
        set_color(cr, color, 0.25);
        break;
    // The opaque white fill under the 0.25 tint gives the same pale colour over any background.
    case variant::pale:
        cairo_stroke_preserve(cr);
        set_color(cr, white);
        cairo_fill_preserve(cr);
        set_color(cr, color, 0.25);
        break;
    case variant::white:
        cairo_stroke_preserve(cr);
        set_color(cr, white);
        break;
    }
    cairo_fill(cr);
}

}  // namespace

void draw_poly(cairo_t* cr, double x, double y, double r, int n, double q) {
    const double a0 = 2 * M_PI / q;
    cairo_move_to(cr, x + r * std::cos(a0), y + r * std::sin(a0));
    // The loop runs n + 1 times: i = 0 repeats the starting vertex and i = n returns to it,
    // closing the outline. With q = 1 the first vertex lies at angle 2π, straight right of (x, y);
    // with q = 4 at π/2, straight below on the screen.
    for (int i = 0; i <= n; ++i) {
        const double t = a0 + 2 * M_PI * i / n;
        cairo_line_to(cr, x + r * std::cos(t), y + r * std::sin(t));
    }
}

void draw_glyph(cairo_t* cr, int index, double x, double y, double s, const model::color& color) {
    if (index < 1 || index >= nglyph) return;
    std::vector<double> dashes(cairo_get_dash_count(cr));
    double offset = 0;
    cairo_get_dash(cr, dashes.data(), &offset);
    const double width = cairo_get_line_width(cr);

    const glyph_kind k = kind_of(index);
    // Drops any pending path, so painting the glyph paints none of the caller's path.
    cairo_new_path(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_width(cr, 1.0);
    set_color(cr, color);
    glyph_path(cr, k, x, y, s);
    paint_path(cr, k.paint, color);

    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), offset);
    cairo_set_line_width(cr, width);
    set_color(cr, color);
}
