// Drawing a whole plot of a curve with cairo and Pango: background, zero
// lines, frame and axes, the extra data sets, the curve, title and legend.
#pragma once

#include "model/workspace.h"
#include "plot/curve.h"

#include <cairo.h>

#include <functional>
#include <string>

// A data set drawn in a plot: the curve whose points are drawn and the name
// of its project, shown in the legend.
struct plot_set {
    const curve* data = nullptr;  // nullptr: the entry names no curve
    std::string project_name;
};

// What a drawing needs from outside the plotted curve's record.
struct plot_sources {
    std::string project_name;  // project of the plotted curve
    // Resolves an entry of the plotted curve's extra-set table.
    std::function<plot_set(const extraset&)> find_set;
    // A solid line merges its points whose x lie in the same strip of a
    // pixel column, this many strips a column: fewer draw faster but coarser.
    double column_strips = 16;
};

// The sources of a drawing of a curve of project p (index) of the workspace.
plot_sources sources_of(const model::workspace& w, int p);

// Pixel positions of the frame: x of its left and right edges, y of its lower
// (y_min) and upper (y_max) edges, y growing downwards.
struct frame_geometry {
    double x_min = 0;
    double x_max = 0;
    double y_min = 0;
    double y_max = 0;
    double XDRAW = 0;  // x_max - x_min
    double YDRAW = 0;  // y_max - y_min, negative
};

// The frame of a plot of resol[0] x resol[1] pixels with the curve's frame
// position fractions.
frame_geometry preplot(const int resol[2], const double frame_pos[2][2]);

// Makes the frame's dash, line width and color the current style.
void prep_frame(cairo_t* cr, int dash, double width, const model::color& color);

// Strokes the sides of a frame of type frame_type (0 closed, 1 top open,
// 2 right open, 3 left open, 4 open) on a surface of `size` pixels.
void show_frame(cairo_t* cr, int frame_type, int dash, const int size[2], double width,
                const double xf[2], const double yf[2], const model::color& color);

// Draws the plot of `c` on a target of resol[0] x resol[1] pixels, the
// background painted at opacity alpha. Autoscales the axes whose flag is set
// and consumes `draw_to`. The context's state is left as it was found.
void show_curve(cairo_t* cr, const int resol[2], double alpha, curve& c,
                const plot_sources& src);

// Draws the plot into `file` as PNG (draw_to 1), PDF (2) or SVG (3), resol
// pixels (points) large; the background opacity alpha applies to PNG and SVG.
// Returns the status of the file: CAIRO_STATUS_SUCCESS when it was written.
cairo_status_t show_curve_file(curve& c, const plot_sources& src, const int resol[2],
                               double alpha, const std::string& file);
