// A peak's position refined by the parabola through the highest point and its
// two neighbours, with the weights that carry the errors of the three values
// to it (first order).
#pragma once

#include <cstddef>
#include <vector>

struct PeakPosition {
    double position = 0.0;
    // d position / d y_j over the curve's points (nonzero at the three used).
    std::vector<double> weights;
};

// The vertex of the parabola through (x_(i-1), y_(i-1)), (x_i, y_i),
// (x_(i+1), y_(i+1)); 0 < i < size - 1. A flat or undefined parabola gives x_i
// and zero weights.
PeakPosition parabola_peak(const std::vector<double>& x, const std::vector<double>& y,
                           std::size_t i);
