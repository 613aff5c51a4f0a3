// The weights of the spline over its knot values against the spline itself:
// the value at u of the spline through the unit vector of knot k is the
// weight of knot k at u.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/numerics.h"
#include "analysis/spline_weights.h"

namespace {

std::vector<double> uneven_knots(int n) {
    std::vector<double> x;
    double at = 0.3;
    for (int i = 0; i < n; ++i) {
        x.push_back(at);
        at += 0.5 + 0.4 * std::sin(1.7 * i) * std::sin(1.7 * i);
    }
    return x;
}

// Points below, on, between and beyond the knots.
std::vector<double> evaluation_points(const std::vector<double>& x) {
    std::vector<double> u = {x.front() - 0.7, x.front()};
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        u.push_back(x[i] + 0.31 * (x[i + 1] - x[i]));
        u.push_back(x[i + 1]);
    }
    u.push_back(x.back() + 0.4);
    return u;
}

TEST(SplineWeights, AreTheSplineThroughEachUnitVector) {
    struct Case {
        int knots;
        std::size_t reach;
        bool left_out_small;  // the knots left out carry below 3^-reach of the largest
    };
    const Case cases[] = {{2, 10, true},  {3, 10, true},  {4, 10, true}, {5, 1, false},
                          {7, 10, true},  {60, 10, true}, {60, 3, true}};
    for (const Case& c : cases) {
        const std::vector<double> x = uneven_knots(c.knots);
        const SplineWeights weights(x);
        std::vector<Spline> cardinal;
        for (int k = 0; k < c.knots; ++k) {
            std::vector<double> unit(x.size(), 0.0);
            unit[k] = 1.0;
            cardinal.push_back(spline(c.knots, x.data(), unit.data()));
        }
        for (double u : evaluation_points(x)) {
            const std::string what =
                std::to_string(c.knots) + " knots, reach " + std::to_string(c.reach) + ", u " + std::to_string(u);
            const ErrorRow row = weights.at(u, c.reach);
            ASSERT_LE(row.first + row.weights.size(), x.size()) << what;
            std::size_t interval = 0;
            while (interval + 1 < x.size() && x[interval + 1] <= u) ++interval;
            EXPECT_EQ(row.first, interval > c.reach ? interval - c.reach : 0) << what;
            double largest = 0.0;
            for (const Spline& s : cardinal) largest = std::max(largest, std::fabs(seval(s, u)));
            for (std::size_t k = 0; k < x.size(); ++k) {
                const double want = seval(cardinal[k], u);
                if (k >= row.first && k < row.first + row.weights.size()) {
                    EXPECT_NEAR(row.weights[k - row.first], want, 1e-12 * largest) << what << " knot " << k;
                } else if (c.left_out_small && u >= x.front() && u <= x.back()) {
                    EXPECT_LT(std::fabs(want), std::pow(3.0, -static_cast<double>(c.reach)) * largest)
                        << what << " knot " << k;
                }
            }
        }
    }
}

}  // namespace

namespace {

// One scratch carried through points in ascending order (each a step or two
// on), with a jump of many knots, and back: the same rows as each point
// alone.
TEST(SplineWeights, OneScratchForManyPointsGivesTheRowsOfEachAlone) {
    const std::vector<double> x = uneven_knots(60);
    const SplineWeights weights(x);
    std::vector<double> u = evaluation_points(x);
    u.insert(u.end(), {x[3] + 0.1, x[50] + 0.2, x[10], x[0] - 1.0, x[59] + 1.0, x[20] + 0.5});
    SplineWeights::Scratch scratch;
    ErrorRow row;
    for (double at : u) {
        weights.fill(at, 10, row, scratch);
        const ErrorRow alone = weights.at(at, 10);
        EXPECT_EQ(row.first, alone.first) << "u " << at;
        EXPECT_EQ(row.weights, alone.weights) << "u " << at;
    }
}

}  // namespace
