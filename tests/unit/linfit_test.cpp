#include <gtest/gtest.h>

#include <cmath>

#include "analysis/numerics.h"

TEST(Linfit, RecoversExactLineAndLeastSquares) {
    const double x[] = {0.0, 1.0, 2.0, 3.0};
    const double y[] = {1.0, 3.0, 5.0, 7.0};
    const LineFit exact = linfit(x, y, 4);
    EXPECT_NEAR(exact.a, 1.0, 1e-12);
    EXPECT_NEAR(exact.b, 2.0, 1e-12);
    // Through the origin and one point: the line the correction extends with.
    const double x2[] = {0.0, 0.2};
    const double y2[] = {0.0, 5.0};
    const LineFit two = linfit(x2, y2, 2);
    EXPECT_NEAR(two.a, 0.0, 1e-12);
    EXPECT_NEAR(two.b, 25.0, 1e-12);
    // Symmetric scatter about y = x: least squares gives slope 1, intercept 0.
    const double x3[] = {-1.0, -1.0, 1.0, 1.0};
    const double y3[] = {-1.5, -0.5, 0.5, 1.5};
    const LineFit ls = linfit(x3, y3, 4);
    EXPECT_NEAR(ls.a, 0.0, 1e-12);
    EXPECT_NEAR(ls.b, 1.0, 1e-12);
}

TEST(Gauss, PivotsOnLargestMagnitude) {
    // A zero leading entry needs the row swap to be solvable at all.
    const std::vector<double> s = gauss({0, 2, 1, 4,  //
                                         1, 1, 1, 6,  //
                                         2, 1, 3, 13},
                                        3, 4);
    EXPECT_NEAR(s[0], 3.0, 1e-12);
    EXPECT_NEAR(s[1], 1.0, 1e-12);
    EXPECT_NEAR(s[2], 2.0, 1e-12);
    const double A[3][4] = {{0, 2, 1, 4}, {1, 1, 1, 6}, {2, 1, 3, 13}};
    for (const auto& row : A) EXPECT_NEAR(row[0] * s[0] + row[1] * s[1] + row[2] * s[2], row[3], 1e-12);
}
