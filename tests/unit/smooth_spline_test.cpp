#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/numerics.h"

namespace {

struct Filter {
    const char* name;
    void (*apply)(int, const double*, double*);
    std::vector<int> weights;
    double divisor;
};

const Filter kFilters[] = {
    {"smooth5", smooth5, {-3, 12, 17, 12, -3}, 35.0},
    {"smooth7", smooth7, {-2, 3, 6, 7, 6, 3, -2}, 21.0},
    {"smooth9", smooth9, {-21, 14, 39, 54, 59, 54, 39, 14, -21}, 231.0},
};

std::vector<double> run(const Filter& f, const std::vector<double>& y) {
    std::vector<double> s(y.size(), -1.0);
    f.apply(static_cast<int>(y.size()), y.data(), s.data());
    return s;
}

TEST(Smoothing, ImpulseResponseIsTheWeightTable) {
    for (const Filter& f : kFilters) {
        const int width = static_cast<int>(f.weights.size());
        std::vector<double> y(25, 0.0);
        y[12] = 1.0;
        const std::vector<double> s = run(f, y);
        for (int i = 0; i < 25; ++i) {
            const int j = i - 12 + width / 2;
            const double want = j >= 0 && j < width ? f.weights[j] / f.divisor : 0.0;
            EXPECT_DOUBLE_EQ(s[i], want) << f.name << " i=" << i;
        }
    }
}

TEST(Smoothing, EndsAndShortInputsAreCopied) {
    for (const Filter& f : kFilters) {
        const int half = static_cast<int>(f.weights.size()) / 2;
        std::vector<double> y(20);
        for (int i = 0; i < 20; ++i) y[i] = std::sin(1.7 * i) * 100.0;
        const std::vector<double> s = run(f, y);
        for (int i = 0; i < 20; ++i) {
            if (i < half || i >= 20 - half)
                EXPECT_EQ(s[i], y[i]) << f.name << " i=" << i;
            else
                EXPECT_NE(s[i], y[i]) << f.name << " i=" << i;
        }
        // One point short of the filter width: a plain copy; at the width:
        // only the centre changes.
        std::vector<double> shorter(y.begin(), y.begin() + f.weights.size() - 1);
        EXPECT_EQ(run(f, shorter), shorter) << f.name;
        std::vector<double> exact(y.begin(), y.begin() + f.weights.size());
        const std::vector<double> once = run(f, exact);
        for (int i = 0; i < static_cast<int>(exact.size()); ++i)
            EXPECT_EQ(once[i] == exact[i], i != half) << f.name << " i=" << i;
    }
}

TEST(Smoothing, CubicsPassUnchanged) {
    // The least-squares weights fit a quadratic (and so a cubic, by symmetry).
    for (const Filter& f : kFilters) {
        std::vector<double> y(30);
        for (int i = 0; i < 30; ++i) {
            const double x = 0.1 * i - 1.0;
            y[i] = 2.0 - 3.0 * x + 0.5 * x * x + 4.0 * x * x * x;
        }
        const std::vector<double> s = run(f, y);
        for (int i = 0; i < 30; ++i) EXPECT_NEAR(s[i], y[i], 1e-12) << f.name << " i=" << i;
    }
}

double cubic(double x) { return 1.5 - 2.0 * x + 0.75 * x * x - 0.125 * x * x * x; }

TEST(Spline, ReproducesLowOrderPolynomials) {
    // n >= 4: the end conditions hold for the cubic itself, so the spline is
    // that cubic, including beyond both ends.
    const std::vector<std::vector<double>> knots = {
        {0.0, 1.0, 2.5, 3.0}, {-1.0, 0.0, 0.3, 1.7, 2.0}, {0, 0.1, 0.5, 0.6, 1.5, 2.2, 3.0, 3.1, 4.0}};
    for (const std::vector<double>& x : knots) {
        std::vector<double> y;
        for (double v : x) y.push_back(cubic(v));
        const Spline s = spline(static_cast<int>(x.size()), x.data(), y.data());
        for (double u = x.front() - 1.0; u <= x.back() + 1.0; u += 0.0625)
            EXPECT_NEAR(seval(s, u), cubic(u), 1e-12) << "n=" << x.size() << " u=" << u;
    }
    // n = 3: zero end terms give a constant second derivative: the parabola.
    const double x3[] = {1.0, 1.5, 3.0};
    const auto parabola = [](double x) { return 2.0 + x - 0.5 * x * x; };
    const double y3[] = {parabola(1.0), parabola(1.5), parabola(3.0)};
    const Spline s3 = spline(3, x3, y3);
    for (double u = 0.0; u <= 4.0; u += 0.125) EXPECT_NEAR(seval(s3, u), parabola(u), 1e-12) << u;
    // n = 2: the straight line; n < 2: nothing to evaluate.
    const double x2[] = {1.0, 3.0}, y2[] = {5.0, 1.0};
    const Spline s2 = spline(2, x2, y2);
    for (double u : {0.0, 1.0, 2.0, 3.0, 4.0}) EXPECT_DOUBLE_EQ(seval(s2, u), 7.0 - 2.0 * u) << u;
    EXPECT_TRUE(std::isnan(seval(spline(1, x2, y2), 1.0)));
}

// The spline built independently: per interval y + b d + c d^2 + e d^3, with
// interpolation, continuous first and second derivatives, and e at each end
// equal to the third divided difference of the four end points.
std::vector<double> reference_coefficients(const std::vector<double>& x,
                                           const std::vector<double>& y) {
    const int n = static_cast<int>(x.size());
    const int unknowns = 3 * (n - 1), columns = unknowns + 1;
    std::vector<double> a;
    const auto row = [&](std::vector<std::pair<int, double>> terms, double rhs) {
        std::vector<double> r(columns, 0.0);
        for (const auto& [column, value] : terms) r[column] = value;
        r[unknowns] = rhs;
        a.insert(a.end(), r.begin(), r.end());
    };
    for (int i = 0; i + 1 < n; ++i) {
        const double h = x[i + 1] - x[i];
        row({{3 * i, h}, {3 * i + 1, h * h}, {3 * i + 2, h * h * h}}, y[i + 1] - y[i]);
        if (i + 2 < n) {
            row({{3 * i, 1}, {3 * i + 1, 2 * h}, {3 * i + 2, 3 * h * h}, {3 * i + 3, -1}}, 0);
            row({{3 * i + 1, 2}, {3 * i + 2, 6 * h}, {3 * i + 4, -2}}, 0);
        }
    }
    const auto third_difference = [&](int k) {
        const auto d1 = [&](int i) { return (y[i + 1] - y[i]) / (x[i + 1] - x[i]); };
        const auto d2 = [&](int i) { return (d1(i + 1) - d1(i)) / (x[i + 2] - x[i]); };
        return (d2(k + 1) - d2(k)) / (x[k + 3] - x[k]);
    };
    row({{2, 1}}, third_difference(0));
    row({{unknowns - 1, 1}}, third_difference(n - 4));
    return gauss(a, unknowns, columns);
}

TEST(Spline, MatchesAnIndependentlyBuiltSpline) {
    const std::vector<double> x = {0.0, 0.4, 1.0, 1.3, 2.0, 2.2, 3.5, 4.0};
    std::vector<double> y;
    for (double v : x) y.push_back(std::exp(-v) * std::sin(3.0 * v) + 0.1 * v);
    const Spline s = spline(static_cast<int>(x.size()), x.data(), y.data());
    const std::vector<double> ref = reference_coefficients(x, y);
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        EXPECT_NEAR(s.b[i], ref[3 * i], 1e-10) << i;
        EXPECT_NEAR(s.c[i], ref[3 * i + 1], 1e-10) << i;
        EXPECT_NEAR(s.e[i], ref[3 * i + 2], 1e-10) << i;
        // Knots are hit exactly, whichever interval the lookup picks.
        EXPECT_EQ(seval(s, x[i]), y[i]) << i;
    }
    EXPECT_EQ(seval(s, x.back()), y.back());
    // Beyond the last knot the last interval's cubic goes on.
    const std::size_t k = x.size() - 2;
    for (double u : {4.0, 4.3, 5.0}) {
        const double d = u - x[k];
        EXPECT_NEAR(seval(s, u), y[k] + d * (ref[3 * k] + d * (ref[3 * k + 1] + d * ref[3 * k + 2])),
                    1e-10)
            << u;
    }
    // Below the first knot, the first interval's cubic.
    const double d = -0.5;
    EXPECT_NEAR(seval(s, x[0] + d), y[0] + d * (ref[0] + d * (ref[1] + d * ref[2])), 1e-10);
}

}  // namespace
