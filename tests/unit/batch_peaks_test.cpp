#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "peaks.h"

namespace {

struct Sampled {
    std::vector<double> x, y;
};

Sampled sample(double from, double step, int n, const std::function<double(double)>& f) {
    Sampled s;
    for (int i = 0; i < n; ++i) {
        s.x.push_back(from + step * i);
        s.y.push_back(f(s.x.back()));
    }
    return s;
}

double gauss(double x, double centre, double width) {
    return std::exp(-(x - centre) * (x - centre) / (2.0 * width * width));
}

TEST(Peaks, TheVertexOfAParabolaIsExact) {
    // y = -3 (x - 1.234)^2 + 2 at unequal spacings.
    const auto y = [](double x) { return -3.0 * (x - 1.234) * (x - 1.234) + 2.0; };
    EXPECT_NEAR(parabola_vertex(1.0, y(1.0), 1.2, y(1.2), 1.5, y(1.5)), 1.234, 1e-12);
    EXPECT_NEAR(parabola_vertex(0.9, y(0.9), 1.3, y(1.3), 1.35, y(1.35)), 1.234, 1e-12);
}

// The position of the largest value of f on a grid 1000 times finer.
double fine_maximum(double from, double to, const std::function<double(double)>& f) {
    double best = from;
    for (double x = from; x <= to; x += 5e-5)
        if (f(x) > f(best)) best = x;
    return best;
}

// The refinement finds a peak between grid points, far closer than the step.
TEST(Peaks, StructureFactorTakesTheHighestMaximumBelow5) {
    const auto f = [](double q) {
        return 1.0 + 0.6 * gauss(q, 1.52, 0.2) + 0.9 * gauss(q, 2.973, 0.3) +
               3.0 * gauss(q, 6.0, 0.3) + 0.5 * std::exp(-q);
    };
    const Sampled s = sample(0.0, 0.05, 400, f);
    const std::optional<double> q = sq_first_peak(s.x, s.y);
    ASSERT_TRUE(q);
    EXPECT_NEAR(*q, fine_maximum(2.5, 3.5, f), 0.002);
    // Below 2: the lower maximum is the highest one there.
    EXPECT_NEAR(sq_first_peak(s.x, s.y, 2.0).value_or(0.0), fine_maximum(1.2, 1.8, f), 0.002);
    // A falling curve has no maximum.
    const Sampled falling = sample(0.0, 0.05, 100, [](double q) { return std::exp(-q); });
    EXPECT_FALSE(sq_first_peak(falling.x, falling.y));
}

TEST(Peaks, PairDistributionTakesTheFirstMaximumAfterTheRise) {
    // Ripples below 1 at small r (termination) must not count as peaks.
    const auto f = [](double r) {
        const double ripple = r < 1.2 ? 0.1 * std::sin(40.0 * r) * std::exp(-r) : 0.0;
        return 1.0 - std::exp(-std::pow(r / 1.4, 12)) + 4.0 * gauss(r, 1.613, 0.05) +
               2.0 * gauss(r, 2.63, 0.1) + ripple;
    };
    const Sampled g = sample(0.0, 0.01, 600, f);
    EXPECT_NEAR(gr_first_peak(g.x, g.y).value_or(0.0), fine_maximum(1.5, 1.8, f), 0.001);
    const Sampled flat = sample(0.0, 0.01, 100, [](double) { return 0.5; });
    EXPECT_FALSE(gr_first_peak(flat.x, flat.y));
}

}  // namespace
