/*
 * Resets a curve record to its drawing defaults. initcurve clears the points and sets the x range
 * and window size, then calls the axis, legend-and-title and frame-and-line helpers. Fields none
 * of them touch keep their values, including the name, the axis titles, the y range and the
 * extra-set table.
 */
#include "model/curve.h"

namespace model {

namespace {

void init_axes(curve& c) {
    c.x_axis_defaut_title = 1;
    c.y_axis_defaut_title = 1;
    c.x_axis_title_pos[0] = -20;
    c.x_axis_title_pos[1] = 45;
    c.y_axis_title_pos[0] = 90;
    c.y_axis_title_pos[1] = -50;
    c.x_axis_title_font = "Sans 12";
    c.y_axis_title_font = "Sans 12";
    for (int a = 0; a < 2; ++a) {
        c.scale[a] = 0;
        c.autoscale[a] = 1;
        c.grid[a] = 0;
        c.show_axis[a] = 1;
        c.ticks_io[a] = 0;
        c.majt_size[a] = 10;
        c.mint_size[a] = 5;
        c.labels_digit[a] = 1;
        c.labels_font[a] = "Sans 12";
        c.labels_angle[a] = 0.0;
    }
    c.labels_shift_x[0] = 10;
    c.labels_shift_x[1] = 50;
    c.labels_shift_y[0] = 20;
    c.labels_shift_y[1] = 10;
}

void init_legend_and_title(curve& c) {
    c.show_legend = 0;
    c.legend_pos[0] = 0.65;
    c.legend_pos[1] = 0.15;
    c.legend_font = "Sans 10";
    c.legend_color = black;
    c.show_legend_box = 0;
    c.legend_box_dash = 1;
    c.legend_box_color = black;
    c.legend_box_thickness = 1.0;
    c.show_title = 0;
    c.default_title = 1;
    c.title_pos[0] = 0.4;
    c.title_pos[1] = 0.05;
    c.title_font = "Sans Bold 12";
    c.title_color = black;
}

void init_frame_and_line(curve& c) {
    c.show_frame = 1;
    c.frame_type = 2;
    c.frame_dash = 1;
    c.frame_thickness = 1.0;
    c.frame_color = black;
    // Room left and right of the frame for the y labels and title, and for
    // half the label of a tick at the x axis maximum.
    c.frame_pos[0][0] = 100.0 / 840.0;
    c.frame_pos[0][1] = 800.0 / 840.0;
    c.frame_pos[1][0] = 530.0 / 600.0;
    c.frame_pos[1][1] = 0.0;
    c.datac = red;
    c.thickness = 1.0;
    c.dash = 1;
    c.glyph = 0;
    c.gsize = 5.0;
    c.gfreq = 1;
    c.extras_shown = 0;
}

}  // namespace

void initcurve(curve& c, double xmin, double xmax) {
    c.ndata = 0;
    c.data[0].clear();
    c.data[1].clear();
    // Only the x range is reset; cmin[1] and cmax[1] keep their earlier values.
    c.cmin[0] = xmin;
    c.cmax[0] = xmax;
    c.wsize[0] = 840;
    c.wsize[1] = 600;
    c.backc = white;
    c.draw_to = 0;
    c.aspect = 0;
    c.extras_init = 1;
    init_axes(c);
    init_legend_and_title(c);
    init_frame_and_line(c);
    c.cfile.clear();
    // 0 marks the drawing properties as defaults again, so a project file no longer keeps this
    // curve's style.
    c.styled = 0;
}

}  // namespace model
