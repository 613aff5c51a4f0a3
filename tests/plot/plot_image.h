// Helpers of the drawing tests: curves with simple data, image surfaces and
// their pixels.
#pragma once

#include "plot/curve.h"
#include "plot/render.h"
#include "plot/ref.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

struct rgba {
    int r, g, b, a;
};

// A curve with the defaults of a new curve and the given points.
inline curve make_curve(const std::vector<double>& x, const std::vector<double>& y,
                        const std::string& name = "G(r)") {
    curve c;
    initcurve(c, x.empty() ? 0 : x.front(), x.empty() ? 0 : x.back());
    c.name = name;
    c.ndata = static_cast<int>(x.size());
    c.data[0] = x;
    c.data[1] = y;
    return c;
}

// Fixed axes and a frame reaching the right edge of an 840 x 600 image, on
// which x maps to pixel column 100 + x and y to pixel row 530 - y.
inline void pixel_axes(curve& c) {
    c.frame_pos[0][1] = 1.0;
    c.autoscale[0] = c.autoscale[1] = 0;
    c.axmin[0] = c.axmin[1] = 0;
    c.axmax[0] = 740;
    c.axmax[1] = 530;
    c.majt[0] = c.majt[1] = 100;
    c.mint[0] = c.mint[1] = 2;
}

struct image {
    SurfaceRef surface;

    // The pixel at (x, y); a position outside the image reads as {-1, ...}.
    rgba at(int x, int y) const {
        if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) ||
            y >= cairo_image_surface_get_height(surface))
            return {-1, -1, -1, -1};
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        std::uint32_t p = 0;
        std::copy(row + 4 * x, row + 4 * x + 4, reinterpret_cast<unsigned char*>(&p));
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                static_cast<int>(p & 255), static_cast<int>(p >> 24)};
    }
    bool white(int x, int y) const {
        const rgba p = at(x, y);
        return p.r == 255 && p.g == 255 && p.b == 255;
    }
    bool dark(int x, int y) const {
        const rgba p = at(x, y);
        return p.r < 160 && p.g < 160 && p.b < 160;
    }
    bool reddish(int x, int y) const {
        const rgba p = at(x, y);
        return p.r > 200 && p.g < 150 && p.b < 150;
    }
    // Whether some pixel of the box x0..x1, y0..y1 (inclusive) satisfies f.
    template <typename F>
    bool any(int x0, int y0, int x1, int y1, F f) const {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (f(at(x, y))) return true;
        return false;
    }
    // A pixel of the 3 x 3 box around (x, y) is red or a strong red tint
    // (a thin line covers a pixel only in part).
    bool red_near(int x, int y) const {
        return any(x - 1, y - 1, x + 1, y + 1, [](const rgba& p) {
            return p.r > 240 && p.g < 170 && std::abs(p.g - p.b) <= 2;
        });
    }
    bool white_box(int x0, int y0, int x1, int y1) const {
        return !any(x0, y0, x1, y1,
                    [](const rgba& p) { return p.r != 255 || p.g != 255 || p.b != 255; });
    }
};

inline image new_image(int w, int h) {
    return {SurfaceRef(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h))};
}

// Draws the plot of c on a new w x h image; the drawing must leave the
// context without error.
inline image render(curve& c, const plot_sources& src = {}, int w = 840, int h = 600,
                    double alpha = 1.0) {
    image img = new_image(w, h);
    CairoRef cr(cairo_create(img.surface));
    const int resol[2] = {w, h};
    show_curve(cr, resol, alpha, c, src);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) img.surface.reset();
    else cairo_surface_flush(img.surface);
    return img;
}
