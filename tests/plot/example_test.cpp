// A plot as a user sees it: G(r) of one sample with the G(r) of a second
// sample added as an extra set, with title and legend, written as PNG.
#include "plot_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

struct peak {
    double r, height, width;
};

// A G(r)-like curve: no pairs below the first distance, then peaks on a
// density background, G(r) = 4 pi rho r (g(r) - 1).
curve g_of_r(const std::vector<peak>& peaks, double first, const std::string& name) {
    std::vector<double> x;
    std::vector<double> y;
    const double rho = 0.066;
    for (int i = 0; i <= 2000; ++i) {
        const double r = 0.005 * i;
        double g = 1;
        for (const peak& p : peaks)
            g += p.height * std::exp(-(r - p.r) * (r - p.r) / (2 * p.width * p.width));
        g /= 1 + std::exp(-(r - first) / 0.03);
        x.push_back(r);
        y.push_back(4 * M_PI * rho * r * (g - 1));
    }
    return make_curve(x, y, name);
}

TEST(PlotExample, GOfRWithAnExtraSetIsWrittenAsPng) {
    curve silica = g_of_r({{1.61, 5.5, 0.045}, {2.63, 1.6, 0.09}, {3.1, 0.9, 0.12},
                           {3.6, -0.35, 0.2}, {4.15, 0.35, 0.25}, {5.1, 0.2, 0.3}},
                          1.45, "G(r)");
    curve forsterite = g_of_r({{1.64, 3.0, 0.05}, {2.08, 2.4, 0.08}, {2.95, 1.0, 0.15},
                               {3.35, 0.6, 0.2}, {4.2, 0.3, 0.3}},
                              1.45, "G(r)");
    silica.x_axis_title = "r [Å]";
    silica.y_axis_title = "G(r)";
    silica.title = "Project N° 0 - G(r)";
    silica.show_title = 1;
    silica.show_legend = 1;
    silica.show_legend_box = 1;
    // thick, dash, glyph, aspect, gsize, gfreq, color
    silica.extrasets = {{1, {model::project_index{1}, 3, 1}, {1.0, 2, 13, 0, 4.0, 40, {0, 0, 0, 50000}}}};
    silica.extras_shown = 1;
    plot_sources src{"Project N° 0", [&](const extraset& e) {
                         return e.at.project.value == 1 ? plot_set{&forsterite, "Project N° 1"} : plot_set{};
                     }};

    const std::string file = ::testing::TempDir() + "plot-example.png";
    std::remove(file.c_str());
    silica.draw_to = 1;
    const int resol[2] = {840, 600};
    ASSERT_EQ(show_curve_file(silica, src, resol, 1.0, file), CAIRO_STATUS_SUCCESS);
    SurfaceRef png(cairo_image_surface_create_from_png(file.c_str()));
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 840);
    EXPECT_EQ(cairo_image_surface_get_height(png), 600);
    // The autoscaled y axis holds both curves.
    EXPECT_LT(silica.axmin[1], 0);
    EXPECT_GT(silica.axmax[1], 0);
}

}  // namespace
