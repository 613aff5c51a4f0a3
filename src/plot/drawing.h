// The state of one drawing of a plot, shared by the parts that draw it.
#pragma once

#include "plot/render.h"
#include "plot/ticks.h"

#include <pango/pangocairo.h>

#include <string>
#include <vector>

// How the data of one axis become a fraction of the axis length.
struct axis_map {
    int scale = 0;      // 0 linear, 1 logarithmic
    double cxy = 0;     // axis minimum
    double span = 0;    // axis maximum - minimum
    log_scale log = {1, 0};

    double fraction(double v) const;
};

axis_map make_axis_map(const curve& c, int axis);

// The pixels a text covers, its sides parallel to the image's.
struct text_box {
    double x0, y0, x1, y1;
};

// A tick label or axis title where the drawing shows it: top-left corner,
// rotation, and the axis (0 x, 1 y) it belongs to.
struct placed_text {
    std::string text;
    double x, y, angle;
    int axis;
    bool title;
    text_box box;
};

struct drawing {
    cairo_t* cr = nullptr;
    PangoLayout* layout = nullptr;
    int resol[2] = {};
    frame_geometry fr;
    axis_map map[2];
    double column_strips = 16;  // see plot_sources
    std::vector<placed_text> texts;  // tick labels and axis titles (plan_texts)

    double px(double x) const { return fr.x_min + fr.XDRAW * map[0].fraction(x); }
    double py(double y) const { return fr.y_min + fr.YDRAW * map[1].fraction(y); }
};

// Number of points of a curve that have both coordinates.
int npoints(const curve& c);

// Text through the drawing's layout.
void set_font(PangoLayout* layout, const std::string& font);
// Sets the text and returns its width and height in pixels.
void layout_text(PangoLayout* layout, const std::string& text, double& w, double& h);
// Shows the layout with its top-left corner at (x, y), rotated by angle.
void show_layout_at(cairo_t* cr, PangoLayout* layout, double x, double y, double angle = 0.0);

// Frame, ticks, tick labels and axis titles.
void draw_frame(drawing& d, const curve& c);
// Ticks, grid lines and tick labels of one axis, in the current font.
void draw_axis(drawing& d, const curve& c, int axis);

// Sets the axis range, spacing and minor intervals of one axis from the
// points of the curve and of its shown extra sets.
void autoscale_axis(curve& c, int axis, const plot_sources& src);

// Style of one data set in a plot.
struct set_style {
    model::color color;
    int aspect;  // 0 line plot, 1 bars
    int dash;
    double thickness;
    int glyph;
    double gsize;
    int gfreq;
};

// Entries of the extra-set table.
size_t extra_entries(const curve& c);
set_style own_style(const curve& c);
set_style extra_style(const curve& c, size_t entry);

// The band y ± sigma of `set` filled faint in `st`'s colour, inside the
// frame: a line plot (in `st`) of a curve whose style asks for the band and
// whose sigma has a value per point. The band breaks where a bound cannot be
// drawn (not finite, or 0 or below on a logarithmic axis).
void draw_sigma_band(drawing& d, const curve& set, const set_style& st);
// Draws the points of `set` in the plot; bars of slot k of nshown extra sets.
void draw_curve(drawing& d, const curve& set, const set_style& st, int nshown, int k);

void show_title(drawing& d, const curve& c);
void show_legend(drawing& d, const curve& c, const plot_sources& src);
