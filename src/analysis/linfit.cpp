/*
 * Fits a least-squares straight line by summing x, x², y and xy over the points, building the 2×3
 * augmented normal equations from those sums and solving them with Gaussian elimination with
 * partial pivoting followed by back substitution.
 */
#include <cmath>
#include <utility>

#include "analysis/numerics.h"

std::vector<double> gauss(std::vector<double> a, int rows, int columns) {
    auto at = [&](int r, int c) -> double& { return a[static_cast<size_t>(r) * columns + c]; };
    for (int p = 0; p < rows; ++p) {
        int best = p;
        for (int r = p + 1; r < rows; ++r)
            if (std::fabs(at(r, p)) > std::fabs(at(best, p))) best = r;
        if (best != p)
            for (int c = 0; c < columns; ++c) std::swap(at(p, c), at(best, c));
        for (int r = p + 1; r < rows; ++r) {
            // Subtracting factor times the pivot row zeroes column p below the pivot; the loop
            // starts at column p because the columns to its left are already zero in both rows.
            const double factor = at(r, p) / at(p, p);
            for (int c = p; c < columns; ++c) at(r, c) -= factor * at(p, c);
        }
    }
    std::vector<double> solution(rows);
    for (int r = rows - 1; r >= 0; --r) {
        // The right-hand side is read from column `rows`, so `columns` must be rows + 1.
        double sum = at(r, rows);
        for (int c = r + 1; c < rows; ++c) sum -= at(r, c) * solution[c];
        solution[r] = sum / at(r, r);
    }
    return solution;
}

LineFit linfit(const double* x, const double* y, int k) {
    double sx = 0.0, sxx = 0.0, sy = 0.0, sxy = 0.0;
    for (int i = 0; i < k; ++i) {
        sx += x[i];
        sxx += x[i] * x[i];
        sy += y[i];
        sxy += x[i] * y[i];
    }
    // Normal equations [k sx | sy; sx sxx | sxy]: for the points (0,1) and (1,3), 2a + b = 4 and a
    // + b = 3 give a = 1 and b = 2.
    const std::vector<double> s = gauss({static_cast<double>(k), sx, sy, sx, sxx, sxy}, 2, 3);
    return {s[0], s[1]};
}
