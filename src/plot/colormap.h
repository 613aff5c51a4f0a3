// The perceptually uniform colour map of the heat maps: dark blue through
// green to yellow, lightness rising evenly, readable in grey and by the
// colour-blind.
#pragma once

struct map_colour {
    double r, g, b;  // 0..1
};

// The colour of t in 0..1 (values outside are clamped; NaN gives the colour of 0).
map_colour viridis(double t);
