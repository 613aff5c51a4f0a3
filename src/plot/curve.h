// The curve record: one result of a calculation together with every property
// that says how it is drawn in its own plot window.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

// A curve named by {project, calculation id, curve id}. As an identity the
// first member is the project's id; as an index triple it is the project's
// index in the project array.
struct curve_triple {
    int p = 0;
    int r = 0;
    int c = 0;
};

// Handler data of one column of a curve's data table.
struct cell_id {
    int p = 0;
    int r = 0;
    int c = 0;
    int column = 0;
};

// One entry of a curve's extra-set table: a curve that may be drawn in the
// same plot, and whether it is.
struct extraset {
    int shown = 0;
    int p = 0;  // project index
    int r = 0;  // calculation id
    int c = 0;  // curve id
};

// Pointer state of a curve window.
struct mouse_state {
    int press_x = 0;
    int press_y = 0;
    guint32 press_time = 0;
    int pressed = 0;
    const curve_triple* id = nullptr;
};

// Fields come in the order of the record's description; pairs are indexed by
// axis (0 = x, 1 = y). A value-initialised record is the zero-filled record
// that exists before `initcurve` first runs on it.
struct curve {
    int ndata = 0;
    std::vector<double> data[2];  // x and y values, ndata each
    double cmin[2] = {};
    double cmax[2] = {};
    GtkWidget* plot = nullptr;
    GtkWidget* button = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* pos_label = nullptr;
    int wsize[2] = {};
    GtkWidget* data_table = nullptr;
    cell_id cell_ids[2] = {};
    GdkColor backc = {};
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
    GdkColor legend_color = {};
    int show_legend_box = 0;
    int legend_box_dash = 0;
    GdkColor legend_box_color = {};
    double legend_box_thickness = 0.0;
    std::string title;
    int show_title = 0;
    int default_title = 0;
    double title_pos[2] = {};
    std::string title_font;
    GdkColor title_color = {};
    int show_frame = 0;
    int frame_type = 0;
    int frame_dash = 0;
    double frame_thickness = 0.0;
    GdkColor frame_color = {};
    double frame_pos[2][2] = {};  // [0] x min, x max; [1] y min (lower edge), y max
    GdkColor datac = {};
    double thickness = 0.0;
    int dash = 0;
    int glyph = 0;
    double gsize = 0.0;
    int gfreq = 0;
    int extras_shown = 0;
    int extras_total = 0;
    std::vector<extraset> extrasets;
    std::vector<double> extrathick;
    std::vector<int> extradash;
    std::vector<int> extraglyph;
    std::vector<int> extraspect;
    std::vector<double> extragsize;
    std::vector<int> extragfreq;
    std::vector<GdkColor> extracolor;
    int extras_nproj = 0;
    std::vector<int> extras_projid;
    std::string cfile;  // empty: not saved yet
    int cstart = 0;
    int cend = 0;
    mouse_state mouse;
};

// Restores every drawing default and leaves the curve without points. xmin
// and xmax are the x range of the curve's calculation, the default x range.
void initcurve(curve& c, double xmin, double xmax);

// The default title of an axis (0 x, 1 y) of curve `cid` of calculation
// `calc`, in a project whose data files have format `data_format`
// (0 angle 2θ, 1 q, -1 none). The y axis is titled with the curve's name.
std::string default_title(int axis, int calc, int cid, int data_format,
                          const std::string& curve_name);
