// Line styles: the numbered dash patterns of curves, frames and legend boxes.
#pragma once

#include <cairo.h>

#include <vector>

constexpr int ndash = 11;  // line styles 0 to 10; 0 means no line

// The dash pattern of a line style, lengths in pixels, used with offset 0.
// An unknown index gives the empty pattern (solid).
std::vector<double> selectdash(int index);

// Whether the line style draws a solid line (no gaps).
bool solid_dash(int index);

// Makes the pattern of `index` the current dash of `cr`. A pattern without
// gaps (or without dashes) is applied as a solid line.
void set_dash(cairo_t* cr, int index);
