#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "../../bench/gr_reference.h"
#include "analysis/numerics.h"
#include "analysis/pdf.h"
#include "recording_callbacks.h"
#include "analysis/tables.h"

namespace {

const double kRho0 = 0.0662;  // silica, atoms per cubic Angstrom

// A glass-like pair distribution: two neighbour shells and a smooth rise to 1,
// nothing below 1.2 Angstrom, so that G(r) = -4 pi rho0 r there.
double model_g(double r) {
    auto peak = [r](double at, double height, double sigma) {
        return height * std::exp(-(r - at) * (r - at) / (2.0 * sigma * sigma));
    };
    return peak(1.61, 6.0, 0.12) + peak(2.63, 2.0, 0.15) +
           0.5 * (1.0 + std::erf((r - 3.2) / (std::sqrt(2.0) * 0.3)));
}

double model_big_g(double r) { return 4.0 * M_PI * kRho0 * r * (model_g(r) - 1.0); }

// Q[S(Q)-1] = integral of G(r) sin(Qr) dr (Simpson's rule; G vanishes
// beyond 7 Angstrom), on Q = 0, 0.02, ... 30.
CdArgs forward_model() {
    const int intervals = 3500;
    const double h = 7.0 / intervals;
    std::vector<double> weighted(intervals + 1);
    for (int k = 0; k <= intervals; ++k) {
        const double simpson = (k == 0 || k == intervals) ? 1.0 : (k % 2 ? 4.0 : 2.0);
        weighted[k] = simpson * h / 3.0 * model_big_g(k * h);
    }
    CdArgs a;
    for (int i = 0; i <= 1500; ++i) {
        const double q = i * 0.02;
        double f = 0.0;
        for (int k = 0; k <= intervals; ++k) f += weighted[k] * std::sin(q * k * h);
        a.q.push_back(q);
        a.f.push_back(f);
    }
    a.rmax = 10.0;
    a.dr = 0.01;
    a.density_choice = 1;
    return a;
}

const CdArgs& model_input() {
    static const CdArgs a = forward_model();
    return a;
}

// Damped shells: a Q[S(Q)-1] with the size and decay of a real one.
std::vector<double> shells(const std::vector<double>& q) {
    std::vector<double> f;
    for (const double x : q)
        f.push_back(2.4 * std::exp(-0.5 * 0.0025 * x * x) * std::sin(1.61 * x) +
                    1.8 * std::exp(-0.5 * 0.0081 * x * x) * std::sin(2.63 * x));
    return f;
}

const RecordedCurve& run(const CdArgs& a, RecordingCallbacks& rec) {
    EXPECT_EQ(cd(a, rec), 1);
    return rec.curve(3, 1);
}

float slope_density(const RecordedCurve& big_g, int points) {
    const LineFit line = linfit(big_g.x.data(), big_g.y.data(), points);
    return -static_cast<float>(line.b) / static_cast<float>(kFourPi);
}

}  // namespace

// The transform of a known G(r) comes back as that G(r), and its initial
// slope as the density.
TEST(Cd, RecoversKnownPairDistribution) {
    RecordingCallbacks rec;
    const RecordedCurve& big_g = run(model_input(), rec);
    ASSERT_EQ(big_g.x.size(), 999u);
    for (size_t j = 0; j < big_g.x.size(); ++j)
        EXPECT_NEAR(big_g.y[j], model_big_g(big_g.x[j]), 0.006) << "r=" << big_g.x[j];
    ASSERT_EQ(rec.densities.size(), 1u);
    EXPECT_NEAR(rec.densities[0], kRho0, 1e-3 * kRho0);
    const RecordedCurve& g = rec.curve(3, 3);
    for (const double r : {1.61, 2.0, 2.63, 4.0, 8.0}) {
        const size_t j = static_cast<size_t>(std::lround(r / 0.01));
        EXPECT_NEAR(g.y[j], model_g(g.x[j]), 0.005) << "r=" << g.x[j];
    }
}

// Counts are truncated quotients of the stored doubles with a 64-bit
// mantissa; the density fit takes (r_j, G(r_j)) for r_j <= 1 Angstrom, within
// the computed distances.
TEST(Cd, DistanceAndFitCounts) {
    struct Case {
        double rmax, dr;
        size_t points;
        int fit;
    };
    const Case cases[] = {{10.0, 0.01, 999, 100}, {10.005, 0.01, 1000, 100},
                          {4.0, 0.1, 39, 10},     {0.5, 0.01, 49, 49},
                          {0.03, 0.01, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rmax);
        CdArgs a = model_input();
        a.rmax = c.rmax;
        a.dr = c.dr;
        RecordingCallbacks rec;
        const RecordedCurve& big_g = run(a, rec);
        ASSERT_EQ(big_g.x.size(), c.points);
        EXPECT_EQ(big_g.x[0], 0.0);
        EXPECT_EQ(big_g.y[0], 0.0);
        EXPECT_NEAR(big_g.x.back(), (c.points - 1) * c.dr, 1e-12);
        ASSERT_EQ(rec.densities.size(), 1u);
        EXPECT_EQ(rec.densities[0], slope_density(big_g, c.fit));
    }
    // The fit count matters: G(r) bends beyond 1 Angstrom.
    RecordingCallbacks rec;
    const RecordedCurve& big_g = run(model_input(), rec);
    EXPECT_NE(slope_density(big_g, 130), slope_density(big_g, 100));
}

// g(r) = 1 + G / (4 pi rho r) with the density of the run's choice, in single
// precision, 0 at r = 0; only that choice's curve is stored.
TEST(Cd, PairDistributionOfDensityChoice) {
    for (const int choice : {0, 1}) {
        SCOPED_TRACE(choice);
        CdArgs a = model_input();
        a.density_choice = choice;
        a.rho_exp = 0.07;
        RecordingCallbacks rec;
        const RecordedCurve& big_g = run(a, rec);
        EXPECT_FALSE(rec.has(3, choice == 1 ? 2 : 3));
        const RecordedCurve& g = rec.curve(3, choice == 1 ? 3 : 2);
        ASSERT_EQ(rec.densities.size(), 1u);
        const double rho = choice == 1 ? rec.densities[0] : 0.07;
        EXPECT_EQ(rec.densities[0], choice == 1 ? slope_density(big_g, 100) : 0.0);
        ASSERT_EQ(g.x, big_g.x);
        EXPECT_EQ(g.y[0], 0.0);
        for (size_t j = 1; j < g.x.size(); ++j) {
            const double expected = 1.0 + big_g.y[j] / (4.0 * M_PI * rho * g.x[j]);
            EXPECT_NEAR(g.y[j], expected, 1e-6 * std::max(1.0, std::fabs(expected))) << j;
            EXPECT_EQ(g.y[j], static_cast<float>(g.y[j]));  // single precision
        }
    }
}

// With no density to divide by, G(r) is kept and g(r) is not stored.
TEST(Cd, ZeroDensityStoresOnlyReducedFunction) {
    struct Case {
        const char* what;
        int choice;
        double rho_exp;
        double scale;  // of the input: 0 makes G, and its slope, exactly 0
    };
    const Case cases[] = {{"sample density 0", 0, 0.0, 1.0}, {"slope density 0", 1, 0.07, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CdArgs a = model_input();
        a.density_choice = c.choice;
        a.rho_exp = c.rho_exp;
        for (double& f : a.f) f *= c.scale;
        RecordingCallbacks rec;
        EXPECT_EQ(cd(a, rec), 1);
        EXPECT_TRUE(rec.has(3, 1));
        EXPECT_FALSE(rec.has(3, 2));
        EXPECT_FALSE(rec.has(3, 3));
        ASSERT_EQ(rec.errors.size(), 1u);
        EXPECT_EQ(rec.errors[0].size(), 3u);
        ASSERT_EQ(rec.densities.size(), 1u);
        EXPECT_EQ(rec.densities[0], 0.0);
    }
}

// The last input point never enters the transform.
TEST(Cd, LastInputPointUnused) {
    CdArgs a = model_input();
    RecordingCallbacks rec1;
    const RecordedCurve first = run(a, rec1);
    a.f.back() = 1e6;
    a.q.back() = 77.0;
    RecordingCallbacks rec2;
    EXPECT_EQ(run(a, rec2).y, first.y);
}

// The fast transform agrees with the direct sum of library sines to 1e-9 of
// max |G|, on grids the program meets: built by repeated addition, from
// decimal multiples, read at single precision, with one displaced point, and
// not equidistant at all.
TEST(Cd, AgreesWithDirectSum) {
    struct Case {
        const char* what;
        std::function<double(int)> q;
        double damping;
    };
    double sum = 0.0;
    std::vector<double> added;
    for (int i = 0; i < 3000; ++i, sum += 0.01) added.push_back(sum);
    const Case cases[] = {
        {"repeated addition", [&added](int i) { return added[i]; }, 0.0},
        {"decimal multiples, damped", [](int i) { return i * 0.01; }, 0.003},
        {"single precision", [](int i) { return double(float(0.9171 + i * 0.0342)); }, 0.0},
        {"one displaced point", [](int i) { return i * 0.01 + (i == 1700 ? 0.004 : 0.0); }, 0.0},
        {"not equidistant", [](int i) { return 0.01 * i + 0.003 * std::sin(i); }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CdArgs a;
        for (int i = 0; i < 3000; ++i) a.q.push_back(c.q(i));
        a.f = shells(a.q);
        a.rmax = 20.0;
        a.dr = 0.01;
        a.damping = c.damping;
        RecordingCallbacks rec;
        const RecordedCurve& big_g = run(a, rec);
        const std::vector<double> ref = gr_reference(a.q, a.f, a.damping, a.dr, 1999);
        ASSERT_EQ(big_g.y.size(), ref.size());
        double largest = 0.0;
        for (const double v : ref) largest = std::max(largest, std::fabs(v));
        for (size_t j = 0; j < ref.size(); ++j) EXPECT_NEAR(big_g.y[j], ref[j], 1e-9 * largest) << j;
    }
}

TEST(Cd, RefusesUnusableInput) {
    struct Case {
        const char* what;
        std::function<void(CdArgs&)> spoil;
        const char* line3;  // empty: not checked
    };
    const Case cases[] = {
        {"one point", [](CdArgs& a) { a.q.resize(1); a.f.resize(1); }, ""},
        {"one distance", [](CdArgs& a) { a.rmax = 0.015; }, ""},
        {"no distance", [](CdArgs& a) { a.rmax = 0.005; }, ""},
        {"zero step", [](CdArgs& a) { a.dr = 0.0; }, ""},
        {"more distances than memory holds", [](CdArgs& a) { a.rmax = 1e300; a.dr = 1.0; },
         "Needs more than 10^18 MB for 1.000e+300 distances"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CdArgs a = model_input();
        c.spoil(a);
        RecordingCallbacks rec;
        EXPECT_EQ(cd(a, rec), 0);
        ASSERT_EQ(rec.errors.size(), 1u);
        EXPECT_EQ(rec.errors[0].at(1), "Subroutine: cd ");
        if (*c.line3) {
            EXPECT_EQ(rec.errors[0].at(2).substr(0, std::strlen(c.line3)), c.line3);
        }
        EXPECT_TRUE(rec.curves.empty());
        EXPECT_TRUE(rec.densities.empty());
    }
}
