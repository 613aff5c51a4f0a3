// Drawing a whole plot compared with cairo stroking the same points alone.
// BM_show_curve/1000000 should stay within three times BM_show_curve/30000:
// points sharing a pixel column are merged before stroking.
#include "plot/curve.h"
#include "plot/render.h"
#include "plot/ref.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int width = 840;
constexpr int height = 600;
// Point count shared by BM_stroke_reference and the first BM_show_curve argument, so the two
// timings draw the same data.
constexpr int reference_points = 30000;

// A damped oscillation like a pair distribution function.
curve bench_curve(int npoints) {
    curve c;
    initcurve(c, 0, 30);
    c.name = "G(r)";
    c.title = "Project N° 0 - G(r)";
    c.x_axis_title = "r [Å]";
    c.y_axis_title = "G(r)";
    c.show_title = 1;
    c.show_legend = 1;
    c.ndata = npoints;
    for (int i = 0; i < npoints; ++i) {
        // r runs from 0 to 30 inclusive; npoints must be at least 2, since npoints - 1 is the
        // divisor.
        const double r = 30.0 * i / (npoints - 1);
        c.data[0].push_back(r);
        // The values stay inside the fixed -3.5 to 3.5 range that BM_stroke_reference maps onto
        // the surface.
        c.data[1].push_back(std::sin(4 * r) * std::exp(-r / 8) * 3 - 0.05 * r);
    }
    return c;
}

void BM_show_curve(benchmark::State& state) {
    SurfaceRef surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    curve c = bench_curve(static_cast<int>(state.range(0)));
    const plot_sources src{"Project N° 0", {}};
    const int resol[2] = {width, height};
    for (auto _ : state) {
        // A new context per iteration starts from cairo's default state, while every iteration
        // draws onto the same surface.
        CairoRef cr(cairo_create(surface));
        show_curve(cr, resol, 1.0, c, src);
    }
    cairo_surface_flush(surface);
}
BENCHMARK(BM_show_curve)->Arg(reference_points)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_stroke_reference(benchmark::State& state) {
    SurfaceRef surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    const curve c = bench_curve(reference_points);
    const double lo = -3.5;
    const double hi = 3.5;
    for (auto _ : state) {
        CairoRef cr(cairo_create(surface));
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_set_line_width(cr, 1.0);
        for (int i = 0; i < reference_points; ++i) {
            // Maps r from 0 to 30 onto x from 100 to 840, and y from lo to hi onto 530 to 0; y = 0
            // lands at 530 - 530 * 3.5 / 7 = 265.
            const double x = 100 + 740 * c.data[0][i] / 30;
            const double y = 530 - 530 * (c.data[1][i] - lo) / (hi - lo);
            // With no current point, cairo treats the first line_to as a move_to, so the path
            // needs no separate start.
            cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
}
BENCHMARK(BM_stroke_reference)->Unit(benchmark::kMillisecond);

}  // namespace
