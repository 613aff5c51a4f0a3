// The curve record: one result of a calculation, as points, with every
// property that says how it is drawn. Windows, buttons and pointer state
// belong to the views, which find their curve by its identity.
#pragma once

#include <string>
#include <vector>

#include "model/color.h"
#include "model/curveid.h"

namespace model {

// How an extra set is drawn in the plot of the curve whose table holds it.
struct extra_style {
    double thick = 1.0;
    int dash = 1;
    int glyph = 0;
    int aspect = 0;  // 0 line, 1 bars
    double gsize = 10.0;
    int gfreq = 1;
    model::color color = black;
};

// One entry of a curve's extra-set table: a curve that may be drawn in the
// same plot, whether it is, and how.
struct extraset {
    int shown = 0;
    curve_index at;  // the curve drawn
    extra_style style;
};

// Fields in the order of the record's description; pairs are indexed by axis
// (0 = x, 1 = y). A value-initialised record is the zero-filled record that
// exists before `initcurve` first runs on it.
struct curve {
    int ndata = 0;
    std::vector<double> data[2];  // x and y values, ndata each
    // Standard uncertainty of each y (ndata values): as the data file gave
    // it, or propagated to a result from the raw points; empty when there is
    // none. A project file keeps a result's in its extension block.
    std::vector<double> sigma;
    double cmin[2] = {};
    double cmax[2] = {};
    int wsize[2] = {};  // plot width and height in pixels
    color backc;
    int draw_to = 0;  // 0 screen, 1 PNG, 2 PDF, 3 SVG
    int aspect = 0;   // 0 line plot, 1 bars
    int extras_init = 0;
    std::string name;
    double axmin[2] = {};
    double axmax[2] = {};
    int x_axis_defaut_title = 0;
    int y_axis_defaut_title = 0;
    std::string x_axis_title;
    std::string y_axis_title;
    int x_axis_title_pos[2] = {};  // horizontal, vertical offset in pixels
    int y_axis_title_pos[2] = {};
    std::string x_axis_title_font;
    std::string y_axis_title_font;
    int scale[2] = {};  // 0 linear, 1 logarithmic
    int autoscale[2] = {};
    int grid[2] = {};
    int show_axis[2] = {};
    double majt[2] = {};
    int mint[2] = {};
    int ticks_io[2] = {};   // 0 in, 1 out
    int ticks_pos[2] = {};  // 0 normal, 1 opposite, 2 both, 3 none
    int majt_size[2] = {};
    int mint_size[2] = {};
    int labels_pos[2] = {};
    int labels_digit[2] = {};
    std::string labels_font[2];
    double labels_angle[2] = {};
    int labels_shift_x[2] = {};
    int labels_shift_y[2] = {};
    int show_legend = 0;
    double legend_pos[2] = {};
    std::string legend_font;
    color legend_color;
    int show_legend_box = 0;
    int legend_box_dash = 0;
    color legend_box_color;
    double legend_box_thickness = 0.0;
    std::string title;
    int show_title = 0;
    int default_title = 0;
    double title_pos[2] = {};
    std::string title_font;
    color title_color;
    int show_frame = 0;
    int frame_type = 0;
    int frame_dash = 0;
    double frame_thickness = 0.0;
    color frame_color;
    double frame_pos[2][2] = {};  // [0] x min, x max; [1] y min (lower edge), y max
    color datac;
    double thickness = 0.0;
    int dash = 0;
    int glyph = 0;
    double gsize = 0.0;
    int gfreq = 0;
    int extras_shown = 0;
    int extras_total = 0;
    std::vector<extraset> extrasets;
    int extras_nproj = 0;
    std::vector<project_id> extras_projid;
    std::string cfile;  // empty: not saved yet
    int cstart = 0;
    int cend = 0;
    // 1 = the drawing properties are the user's, not the defaults: the curve
    // has had a window, its style was read from a file, or it was edited.
    // The project file keeps the style of such a curve.
    int styled = 0;
    // 1 = the band y ± sigma is drawn behind the line (when sigma has a value
    // per point). Kept in the extension block.
    int sigma_band = 0;
};

// Restores every drawing default and leaves the curve without points. xmin
// and xmax are the x range of the curve's calculation, the default x range.
void initcurve(curve& c, double xmin, double xmax);

}  // namespace model
