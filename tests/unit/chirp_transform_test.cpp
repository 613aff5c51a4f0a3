#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/chirp_transform.h"

namespace {

// The chirp z-transform against the sums written out, for grids that start
// off zero, grids of very different lengths and the long grids of a real
// transform (30000 Q points to 2000 distances).
TEST(ChirpTransform, MatchesTheDirectSums) {
    struct Grids {
        double q0, dq;
        std::size_t n;
        double r0, dr;
        std::size_t count;
    };
    const Grids cases[] = {
        {0.0, 0.1, 1, 0.0, 0.1, 1},
        {0.3, 0.05, 17, 0.0, 0.02, 5},
        {1.2, 0.001, 5, 0.7, 0.3, 40},
        {0.5, 0.01, 1500, 0.01, 0.01, 999},
        {0.001, 0.001, 30000, 0.0, 0.01, 2000},
    };
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (const Grids& g : cases) {
        std::vector<double> w(g.n);
        double total = 0.0;
        for (double& x : w) total += std::fabs(x = u(engine));
        const ChirpTransform t(g.q0, g.dq, g.n, g.r0, g.dr, g.count);
        const std::vector<double> s = t.sine(w.data()), c = t.cosine(w.data());
        ASSERT_EQ(s.size(), g.count);
        ASSERT_EQ(c.size(), g.count);
        for (std::size_t j = 0; j < g.count; j += 1 + g.count / 50) {
            const double r = g.r0 + static_cast<double>(j) * g.dr;
            double sine = 0.0, cosine = 0.0;
            for (std::size_t i = 0; i < g.n; ++i) {
                const double q = g.q0 + static_cast<double>(i) * g.dq;
                sine += w[i] * std::sin(r * q);
                cosine += w[i] * std::cos(r * q);
            }
            EXPECT_NEAR(s[j], sine, 1e-12 * total) << g.n << " points, r = " << r;
            EXPECT_NEAR(c[j], cosine, 1e-12 * total) << g.n << " points, r = " << r;
        }
    }
}

// Cosine sums over more points than the transform was made for, from another
// origin (the pair sums of the error propagation: twice the points, from 2 q0),
// and over fewer points: each block turned through the phase of its offset.
TEST(ChirpTransform, CosineOverPointsBeyondTheTransformMatchesTheDirectSums) {
    struct Case {
        std::size_t m;
        double origin;
    };
    const double q0 = 0.05, dq = 0.01, r0 = 0.0, dr = 0.02;
    const std::size_t n = 700, count = 300;
    const ChirpTransform t(q0, dq, n, r0, dr, count);
    std::mt19937 engine(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (const Case& c : {Case{2 * n - 1, 2.0 * q0}, Case{n, q0}, Case{250, 3.7}, Case{3 * n + 5, -1.0}}) {
        std::vector<double> w(c.m);
        double total = 0.0;
        for (double& x : w) total += std::fabs(x = u(engine));
        const std::vector<double> out = t.cosine(w.data(), c.m, c.origin);
        ASSERT_EQ(out.size(), count);
        for (std::size_t j = 0; j < count; j += 7) {
            const double r = r0 + static_cast<double>(j) * dr;
            double cosine = 0.0;
            for (std::size_t i = 0; i < c.m; ++i)
                cosine += w[i] * std::cos(r * (c.origin + static_cast<double>(i) * dq));
            EXPECT_NEAR(out[j], cosine, 1e-12 * total) << c.m << " points, r = " << r;
        }
    }
}

TEST(ChirpTransform, EquidistantAllowsOnlyTheTolerance) {
    const std::vector<double> even = {0.1, 0.2, 0.3, 0.4};
    std::vector<double> shifted = even;
    shifted[2] += 1e-6;
    EXPECT_TRUE(equidistant(even.data(), even.size(), 1e-12));
    EXPECT_FALSE(equidistant(shifted.data(), shifted.size(), 1e-7));
    EXPECT_TRUE(equidistant(shifted.data(), shifted.size(), 1e-5));
}

}  // namespace
