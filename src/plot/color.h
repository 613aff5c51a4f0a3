// Colors of the curve record as cairo sources.
#pragma once

#include <cairo.h>

#include "model/color.h"

// Each 16-bit channel of `c` scaled to 0..1, at opacity `alpha`.
inline void set_color(cairo_t* cr, const model::color& c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, alpha);
}
