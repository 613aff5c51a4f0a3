// The perceptually uniform color map of the heat maps: dark blue through
// green to yellow, lightness rising evenly, readable in grey and by the
// color-blind.
#pragma once

struct map_color {
    double r, g, b;  // 0..1
};

// The color of t in 0..1 (values outside are clamped; NaN gives the color of 0).
map_color viridis(double t);
