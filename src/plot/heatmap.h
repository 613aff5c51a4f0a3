// Heat maps: curves of a series side by side as rows of color, x across and
// the series value upwards, with a color scale. Drawn with cairo and Pango
// into any context, like the plots of curves.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "plot/render.h"

// One row of a heat map: a curve (x ascending) at its place on the vertical axis.
struct heat_row {
    double value;
    const std::vector<double>* x;
    const std::vector<double>* y;
};

struct heat_titles {
    std::string x, y, scale;
};

// The values the colors span, from viridis(0) at lo to viridis(1) at hi.
struct heat_range {
    double lo, hi;
};

// From the 0.5th to the 99.5th percentile of the rows' finite values (at
// most a million of them, picked evenly), so that a few wild points (a
// truncation spike, one failed pattern) do not wash out the others; values
// beyond take the end colors. 0..1 without values, v±0.5 when all equal v.
heat_range heat_range_of(const std::vector<heat_row>& rows);

// The frame of the map in a picture of size[0] x size[1] pixels; the color
// scale stands right of it.
frame_geometry heat_frame(const int size[2]);

// Draws the map: each row's band reaches halfway to the rows next to it in
// value (a lone row spans its value ± 0.5); a pixel shows the row's curve
// linearly interpolated at the pixel's centre, and stays white outside the
// curve's x range. More rows than pixels: each pixel row shows the row its
// centre falls in.
void show_heat_map(cairo_t* cr, const int size[2], const std::vector<heat_row>& rows,
                   const heat_titles& titles);
