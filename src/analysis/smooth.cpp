#include <algorithm>

#include "analysis/numerics.h"

namespace {

// Savitzky-Golay least-squares smoothing with the symmetric integer weights
// w[0..width-1] and their divisor. Every output point reads the unsmoothed
// input only; the half-width points at each end, or all points of an input
// shorter than the filter, are copied.
template <int width>
void smooth(int k, const double* y, double* s, const int (&w)[width], double divisor) {
    constexpr int half = width / 2;
    std::copy(y, y + k, s);
    for (int i = half; i < k - half; ++i) {
        double sum = 0.0;
        for (int j = 0; j < width; ++j) sum += w[j] * y[i - half + j];
        s[i] = sum / divisor;
    }
}

const int kWeights5[] = {-3, 12, 17, 12, -3};
const int kWeights7[] = {-2, 3, 6, 7, 6, 3, -2};
const int kWeights9[] = {-21, 14, 39, 54, 59, 54, 39, 14, -21};

}  // namespace

SmoothingFilter savitzky_golay(int width) {
    switch (width) {
    case 5:
        return {5, kWeights5, 35.0};
    case 7:
        return {7, kWeights7, 21.0};
    case 9:
        return {9, kWeights9, 231.0};
    default:
        return {};
    }
}

void smooth5(int k, const double* y, double* s) {
    smooth(k, y, s, kWeights5, 35.0);
}

void smooth7(int k, const double* y, double* s) {
    smooth(k, y, s, kWeights7, 21.0);
}

void smooth9(int k, const double* y, double* s) {
    smooth(k, y, s, kWeights9, 231.0);
}
