/*
 * Turns a frame's position, given as fractions of the image size, into pixel bounds, and strokes a
 * frame outline in the dash, colour and width that prep_frame sets.
 */
#include "plot/color.h"
#include "plot/dashes.h"
#include "plot/render.h"

frame_geometry preplot(const int resol[2], const double frame_pos[2][2]) {
    frame_geometry f;
    f.x_min = resol[0] * frame_pos[0][0];
    f.x_max = resol[0] * frame_pos[0][1];
    // Both y lines reduce to resol[1] times the fraction: with the heat map's 0.88 and 0.06 on a
    // 600-pixel-high image, y_min is 528, y_max 36 and YDRAW −492, so y_min is the lower edge on
    // screen and YDRAW is negative.
    f.y_max = resol[1] - resol[1] * (1 - frame_pos[1][1]);
    f.y_min = resol[1] - resol[1] * (1 - frame_pos[1][0]);
    f.XDRAW = f.x_max - f.x_min;
    f.YDRAW = f.y_max - f.y_min;
    return f;
}

void prep_frame(cairo_t* cr, int dash, double width, const model::color& color) {
    set_dash(cr, dash);
    set_color(cr, color);
    cairo_set_line_width(cr, width);
}

void show_frame(cairo_t* cr, int frame_type, int dash, const int size[2], double width,
                const double xf[2], const double yf[2], const model::color& color) {
    prep_frame(cr, dash, width, color);
    const double xl = size[0] * xf[0];
    const double xr = size[0] * xf[1];
    const double yb = size[1] * yf[0];
    const double yt = size[1] * yf[1];
    // Clears any pending path so only the outline is stroked; a frame_type outside 0 to 4 adds
    // nothing, and the stroke then draws nothing.
    cairo_new_path(cr);
    switch (frame_type) {
    case 0:  // closed
        cairo_move_to(cr, xl, yt);
        cairo_line_to(cr, xr, yt);
        cairo_line_to(cr, xr, yb);
        cairo_line_to(cr, xl, yb);
        cairo_line_to(cr, xl, yt);
        break;
    case 1:  // top open
        cairo_move_to(cr, xl, yt);
        cairo_line_to(cr, xl, yb);
        cairo_line_to(cr, xr, yb);
        cairo_line_to(cr, xr, yt);
        break;
    case 2:  // right open
        cairo_move_to(cr, xl, yt);
        cairo_line_to(cr, xl, yb);
        cairo_line_to(cr, xr, yb);
        break;
    case 3:  // left open
        cairo_move_to(cr, xr, yt);
        cairo_line_to(cr, xr, yb);
        cairo_line_to(cr, xl, yb);
        break;
    case 4:  // open
        cairo_move_to(cr, xl, yb);
        cairo_line_to(cr, xr, yb);
        break;
    default: break;
    }
    cairo_stroke(cr);
}
