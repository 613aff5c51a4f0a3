#include <algorithm>

#include "numerics.h"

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

}  // namespace

void smooth5(int k, const double* y, double* s) {
    static const int w[] = {-3, 12, 17, 12, -3};
    smooth(k, y, s, w, 35.0);
}

void smooth7(int k, const double* y, double* s) {
    static const int w[] = {-2, 3, 6, 7, 6, 3, -2};
    smooth(k, y, s, w, 21.0);
}

void smooth9(int k, const double* y, double* s) {
    static const int w[] = {-21, 14, 39, 54, 59, 54, 39, 14, -21};
    smooth(k, y, s, w, 231.0);
}
