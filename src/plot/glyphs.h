// The glyphs that mark the points of a data set.
#pragma once

#include <cairo.h>
#include "model/color.h"

constexpr int nglyph = 37;  // glyphs 0 to 36; 0 means none

// Adds to the path a regular n-gon whose vertices lie at distance r from
// (x, y), the first at angle 2π/q (clockwise on the screen), returning to it.
void draw_poly(cairo_t* cr, double x, double y, double r, int n, double q);

// Draws glyph `index` of size s at (x, y) in `color`, with a solid line of
// width 1. The dash pattern and line width are restored afterwards and the
// color (opaque) is left as the current source.
void draw_glyph(cairo_t* cr, int index, double x, double y, double s, const model::color& color);
