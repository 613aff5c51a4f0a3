// The errors of the corrected intensity on the Q grid (the result of dr),
// propagated from the raw points' sigma through every step of the correction.
#pragma once

#include <vector>

#include "analysis/correction.h"
#include "analysis/linear_errors.h"

struct RawErrors {
    std::vector<double> intensity;   // sigma of each raw point (count rate)
    std::vector<double> background;  // of the background set; empty: exact
    std::vector<double> cell;        // of the substrate/cell set; empty: exact
    bool estimated = false;          // a sigma came from the scatter estimate
};

// Linear and to first order: the dead-time correction, the attenuation and
// subtraction of the background and cell (each raw value a source of its
// own), polarisation and absorption factors at each point; the straight line
// below the first angle (a multiple of the first point); the smoothing filter
// and the cubic spline onto `grid` (the abscissae dr stored) as the linear
// operators they are, so that the correlations they make between neighbouring
// grid points are carried. A grid point takes the weights of the knots within
// 10 of its interval (spline_weights.h): the weights of a cubic spline fall by
// a factor of about 3.7 per knot, so those left out are below 1e-6 of the
// largest. `args` and the raw values must be those dr corrected successfully.
LinearErrors dr_errors(const DrArgs& args, const RawErrors& sigma, const std::vector<double>& grid);
