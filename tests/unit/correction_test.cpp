#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "recording_callbacks.h"
#include "analysis/correction.h"
#include "scoped_locale.h"
#include "analysis/tables.h"

namespace {

class Correction : public ::testing::Test {
protected:
    // Runs a correction that must succeed and returns its one curve.
    RecordedCurve run(const DrArgs& args) {
        capture_.clear();
        EXPECT_EQ(dr(args, capture_), 1);
        EXPECT_TRUE(capture_.errors.empty());
        if (capture_.saves != 1 || !capture_.has(0, 3)) {
            ADD_FAILURE() << "expected one stored curve, (0, 3)";
            return {};
        }
        return capture_.curve(0, 3);
    }

    RecordingCallbacks capture_;
};

// A scan in degrees of `count` points from `first` with `step`, reflection
// geometry.
DrArgs angle_scan(double first, double step, int count) {
    DrArgs a;
    a.lambda = 1.5406;
    a.mu_sample = 0.5;
    for (int i = 0; i < count; ++i) {
        const double x = first + step * i;
        a.x.push_back(x);
        a.intensity.push_back(1000.0 + 200.0 * std::sin(x / 7.0));
    }
    return a;
}

// Settings under which the corrections leave the intensity as it is: no dead
// time, no polarisation factor, capillary absorption with mu = 0, nothing
// subtracted.
DrArgs neutral(DrArgs a) {
    a.geometry = 3;
    a.polarisation = 2;
    a.mu_sample = 0.0;
    a.dead_time = 0.0;
    a.mode = 0;
    return a;
}

TEST_F(Correction, TraceInFreeFormat) {
    DrArgs a;
    a.lambda = 1.5406;
    a.mu_sample = 0.5;
    a.mu_cell = 0.25;
    a.dead_time = 1e-6;
    a.geometry = 1;
    a.polarisation = 2;
    a.data_type = 1;
    a.compton = 1;
    a.smoothing = 0;
    a.mode = 1;
    a.x = {10.0, 10.5, 11.0};
    a.intensity = {1200.0, 1150.25, 1.0};
    a.background = {30.0, 31.5, 99.0};
    a.cell = {7.0, 8.0, 9.0};
    const std::string expected =
        " DLAMB= 1.5406\n DTEF1= 0.5\n DMU= 0.25\n DEAD1= 1e-06\n GEOM= 1.0\n MONO= 2.0\n"
        " QT= 1\n NDQ= 3\n COMPT= 1.0\n SMO= 0.0\n"
        " i= 1 , FT= 10.0\n i= 1 , RA= 1200.0\n i= 1 , RD= 0.0\n i= 1 , BA= 30.0\n"
        " i= 2 , FT= 10.5\n i= 2 , RA= 1150.25\n i= 2 , RD= 0.0\n i= 2 , BA= 31.5\n";
    std::ostringstream out;
    a.trace = &out;
    run(a);
    EXPECT_EQ(out.str(), expected);
    // Numbers keep their decimal point under a decimal-comma locale.
    ScopedLocale french("fr_FR.UTF-8");
    if (!french.active()) GTEST_SKIP() << "fr_FR.UTF-8 is not installed";
    std::ostringstream again;
    a.trace = &again;
    run(a);
    EXPECT_EQ(again.str(), expected);
}

TEST_F(Correction, LastRawPointIsNotUsed) {
    DrArgs a = angle_scan(10.0, 0.5, 40);
    a.mode = 3;
    a.background.assign(40, 20.0);
    a.cell.assign(40, 5.0);
    const RecordedCurve first = run(a);
    a.x.back() = 300.0;
    a.intensity.back() = -1e9;
    a.background.back() = 1e9;
    a.cell.back() = 1e9;
    const RecordedCurve second = run(a);
    EXPECT_EQ(first.x, second.x);
    EXPECT_EQ(first.y, second.y);
}

TEST(ExtendToZero, PrefixBelowTheFirstAngle) {
    const double deg = 1.0 / kDegPerRad;
    const float margin = 1e-5f;
    struct Case {
        const char* what;
        double first, step;
        int prefix;
    };
    const Case cases[] = {
        {"10 degrees in steps of 0.5", 10.0 * deg, 10.5 * deg - 10.0 * deg, 19},
        {"first angle one step", 0.01, 0.01, 0},
        {"first angle below one step", 0.005, 0.01, 0},
        {"within the margin above one step", 0.01 + 0.9 * margin, 0.01, 0},
        {"just beyond the margin", 0.01 + 1.1 * margin, 0.01, 1},
        {"1e-5 above one step (the margin is 1e-5 in single precision)", 0.01 + 1e-5, 0.01, 1},
        {"two steps", 0.02, 0.01, 1},
        {"far above with a small step", 1.0, 1e-5, 2000},
    };
    for (const Case& c : cases) {
        const std::vector<double> t = {c.first, c.first + c.step, c.first + 2 * c.step};
        const std::vector<double> intensity = {500.0, 520.0, 530.0};
        const ExtendedSet set = extend_to_zero(t, intensity);
        ASSERT_EQ(set.prefix, c.prefix) << c.what;
        ASSERT_EQ(set.two_theta.size(), 3u + c.prefix) << c.what;
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(set.two_theta[c.prefix + j], t[j]) << c.what;
            EXPECT_EQ(set.intensity[c.prefix + j], intensity[j]) << c.what;
        }
        if (c.prefix == 0) continue;
        // The origin, then the line through it and the first point.
        EXPECT_EQ(set.two_theta[0], 0.0) << c.what;
        EXPECT_EQ(set.intensity[0], 0.0) << c.what;
        for (int j = 1; j < c.prefix; ++j) {
            EXPECT_NEAR(set.two_theta[j], j * c.step, 1e-12) << c.what;
            EXPECT_NEAR(set.intensity[j], 500.0 * set.two_theta[j] / c.first, 1e-9) << c.what;
        }
        // The last prefix point lies more than one step and at most two steps
        // below the first angle, unless the count is capped.
        const double gap = c.first - set.two_theta[c.prefix - 1];
        if (c.prefix < 2000) {
            EXPECT_GT(gap, c.step) << c.what;
            EXPECT_LE(gap, 2 * c.step + margin) << c.what;
        }
    }
}

double q_of_degrees(double two_theta, double lambda) {
    return kFourPi * std::sin(two_theta / kDegPerRad / 2.0) / lambda;
}

TEST_F(Correction, GridFromZeroOrFromTheFirstPoint) {
    // With a prefix the grid starts at Q = 0 and steps by the Q of the first
    // angle step, rounded to 0.001.
    const RecordedCurve prefixed = run(angle_scan(10.0, 0.5, 200));
    const double dq = std::round(1000.0 * q_of_degrees(0.5, 1.5406)) / 1000.0;
    EXPECT_EQ(dq, 0.036);
    ASSERT_GT(prefixed.x.size(), 2u);
    EXPECT_EQ(prefixed.x[0], 0.0);
    EXPECT_EQ(prefixed.x[1], dq);
    EXPECT_EQ(prefixed.y[0], 0.0);
    const double last = q_of_degrees(10.0 + 0.5 * 198, 1.5406);
    EXPECT_EQ(prefixed.x.size(), static_cast<std::size_t>(std::lround(last / dq)) + 1);
    EXPECT_NEAR(prefixed.x.back(), last, dq / 2);
    // Starting at one step: no prefix, the grid starts at the first point.
    const RecordedCurve direct = run(neutral(angle_scan(0.5, 0.5, 200)));
    EXPECT_DOUBLE_EQ(direct.x[0], q_of_degrees(0.5, 1.5406));
    EXPECT_DOUBLE_EQ(direct.y[0], 1000.0 + 200.0 * std::sin(0.5 / 7.0));
}

// Q data on a 0.01 grid starting at one step: no prefix, and the output grid
// falls on the data points, so the output shows the smoothed values.
DrArgs q_scan(const std::vector<double>& intensity) {
    DrArgs a;
    a.lambda = 0.7107;
    a.data_type = 2;
    for (std::size_t i = 0; i < intensity.size(); ++i) a.x.push_back(0.01 * (i + 1));
    a.intensity = intensity;
    return neutral(a);
}

TEST_F(Correction, QDataRoundTripAndSmoothingLevels) {
    std::vector<double> impulse(41, 100.0);
    impulse[20] = 331.0;
    struct Case {
        int level;
        std::vector<double> weights;
        double divisor;
    };
    const Case cases[] = {{0, {1}, 1},
                          {4, {1}, 1},
                          {1, {-3, 12, 17, 12, -3}, 35},
                          {2, {-21, 14, 39, 54, 59, 54, 39, 14, -21}, 231},
                          {3, {-2, 3, 6, 7, 6, 3, -2}, 21}};
    for (const Case& c : cases) {
        DrArgs a = q_scan(impulse);
        a.smoothing = c.level;
        const RecordedCurve out = run(a);
        // The grid is the data abscissae, converted to angles and back. Its
        // size counts the steps from 0 to the last Q; without a prefix the
        // last of them would lie one step beyond the data and is dropped.
        ASSERT_EQ(out.x.size(), 40u) << c.level;
        for (int i = 0; i < 40; ++i) EXPECT_NEAR(out.x[i], a.x[i], 1e-12) << c.level;
        const int half = static_cast<int>(c.weights.size()) / 2;
        for (int i = 0; i < 40; ++i) {
            const int j = i - 20 + half;
            const double bump = j >= 0 && j <= 2 * half ? 231.0 * c.weights[j] / c.divisor : 0.0;
            EXPECT_NEAR(out.y[i], 100.0 + bump, 1e-9) << "level " << c.level << " i=" << i;
        }
    }
}

TEST_F(Correction, GridStepFromSinglePrecisionQ) {
    // First step 0.0025: in single precision 1000*q2 - 1000*q1 is just below
    // 2.5, so the step rounds to 0.002 (not 0.003).
    DrArgs a;
    a.lambda = 1.0;
    a.data_type = 2;
    for (int i = 1; i <= 400; ++i) a.x.push_back(0.0025 * i);
    a.intensity.assign(400, 10.0);
    const RecordedCurve out = run(neutral(a));
    ASSERT_GT(out.x.size(), 2u);
    EXPECT_NEAR(out.x[1] - out.x[0], 0.002, 1e-15);
    // The grid from 0.0025 in steps of 0.002 ends at the last Q used,
    // 0.9975: 498 points of the 500 the step count gives.
    EXPECT_EQ(out.x.size(), 498u);
    EXPECT_LE(out.x.back(), 0.0025 * 399);
}

TEST_F(Correction, ModeSelectsTheSubtractedSets) {
    DrArgs a = angle_scan(5.0, 0.25, 120);
    a.mu_sample = 0.3;
    a.mu_cell = 0.1;
    a.geometry = 2;
    const std::vector<double> background(120, 40.0), cell(120, 15.0);
    const std::vector<double> unused = {1e6};  // too short, but never read
    for (int mode = 0; mode <= 3; ++mode) {
        const bool b = mode == 1 || mode == 3, c = mode == 2 || mode == 3;
        a.mode = mode;
        a.background = background;
        a.cell = cell;
        const RecordedCurve loaded = run(a);
        // Sets the mode leaves out make no difference...
        a.background = b ? background : unused;
        a.cell = c ? cell : unused;
        const RecordedCurve replaced = run(a);
        EXPECT_EQ(loaded.y, replaced.y) << mode;
        // ...and the ones it uses do.
        a.background = b ? std::vector<double>(120, 0.0) : unused;
        a.cell = c ? std::vector<double>(120, 0.0) : unused;
        const RecordedCurve zeroed = run(a);
        EXPECT_EQ(loaded.y == zeroed.y, mode == 0) << mode;
    }
}

// A smooth true intensity, and the background and cell count rates as smooth
// functions of the angle.
double true_intensity(double q) {
    return 1000.0 + 300.0 * std::exp(-(q - 2.0) * (q - 2.0) / 0.5) + 20.0 * q;
}
double background_rate(double two_theta) { return 50.0 + 10.0 * std::cos(two_theta); }
double cell_rate(double two_theta) { return 30.0 + 5.0 * two_theta; }

// What the detector counts at 2theta for the true intensity: absorption,
// polarisation, the attenuated background and cell added, dead time.
struct Measurement {
    double sample, background, cell;
};
Measurement measure(const DrArgs& a, double two_theta) {
    const double theta = two_theta / 2.0;
    const double mu = a.mu_sample;
    double absorption = 1.0;
    if (a.geometry == 1) absorption = 1.0 / (1.0 - std::exp(-2.0 * mu / std::sin(theta)));
    if (a.geometry == 2) absorption = std::cos(theta) * std::exp(-(1.0 - 1.0 / std::cos(theta)) * mu);
    if (a.geometry == 3) {
        // The capillary lets exp(-0.8488 m)(...) of the scattered beam out.
        const double c = std::cos(theta);
        absorption = 1.0 / (std::exp(-0.8488 * mu) * (1.0 + 0.1397 * mu * mu - 0.125 * mu * mu * c * c));
    }
    double rate = true_intensity(kFourPi * std::sin(theta) / a.lambda) / absorption;
    if (a.polarisation == 1) rate *= (1.0 + std::cos(two_theta) * std::cos(two_theta)) / 2.0;
    const bool with_b = a.mode == 1 || a.mode == 3, with_c = a.mode == 2 || a.mode == 3;
    const double b = background_rate(two_theta), c = cell_rate(two_theta);
    if (with_b)
        rate += a.geometry == 1 ? b : b * std::exp(-(mu + a.mu_cell) / std::cos(theta));
    if (with_c)
        rate += c * std::exp(a.geometry == 1 ? -2.0 * mu / std::sin(theta) : -mu / std::cos(theta));
    const auto counted = [&](double r) { return r / (1.0 + a.dead_time * r); };
    return {counted(rate), counted(b), counted(c)};
}

TEST_F(Correction, RecoversTheTrueIntensity) {
    for (int data_type = 1; data_type <= 2; ++data_type)
        for (int geometry = 1; geometry <= 3; ++geometry)
            for (int polarisation = 1; polarisation <= 2; ++polarisation)
                for (int mode = 0; mode <= 3; ++mode) {
                    DrArgs a;
                    a.lambda = 0.7107;
                    a.mu_sample = 0.3;
                    a.mu_cell = 0.1;
                    a.dead_time = 2e-6;
                    a.geometry = geometry;
                    a.polarisation = polarisation;
                    a.data_type = data_type;
                    a.mode = mode;
                    // 5 to 120 degrees, or Q from 0.6 to 14 off the output grid,
                    // plus one unused point.
                    const int count = data_type == 1 ? 2302 : 3118;
                    for (int i = 0; i < count; ++i) {
                        const double x = data_type == 1 ? 5.0 + 0.05 * i : 0.6 + 0.0043 * i;
                        const double t = data_type == 1 ? x / kDegPerRad
                                                        : 2.0 * std::asin(a.lambda * x / kFourPi);
                        const Measurement m = measure(a, t);
                        a.x.push_back(x);
                        a.intensity.push_back(i + 1 < count ? m.sample : 1e9);
                        a.background.push_back(m.background);
                        a.cell.push_back(m.cell);
                    }
                    const RecordedCurve out = run(a);
                    const double first = data_type == 1 ? q_of_degrees(5.0, a.lambda) : 0.6;
                    const double last = data_type == 1 ? q_of_degrees(5.0 + 0.05 * (count - 2), a.lambda)
                                                       : 0.6 + 0.0043 * (count - 2);
                    double worst = 0.0;
                    int checked = 0;
                    for (std::size_t i = 0; i < out.x.size(); ++i) {
                        if (out.x[i] < first + 0.1 || out.x[i] > last) continue;
                        worst = std::max(worst, std::fabs(out.y[i] / true_intensity(out.x[i]) - 1.0));
                        ++checked;
                    }
                    EXPECT_GT(checked, 1000);
                    EXPECT_LT(worst, 1e-9) << "data type " << data_type << " geometry " << geometry
                                           << " polarisation " << polarisation << " mode " << mode;
                }
}

TEST_F(Correction, RefusesAndStoresNothing) {
    struct Case {
        const char* what;
        DrArgs args;
        std::vector<std::string> error;
    };
    DrArgs two = angle_scan(10.0, 0.5, 2);
    DrArgs short_background = angle_scan(10.0, 0.5, 10);
    short_background.mode = 1;
    short_background.background.assign(8, 1.0);
    DrArgs short_cell = short_background;
    short_cell.mode = 3;
    short_cell.background.assign(9, 1.0);
    short_cell.cell.assign(5, 1.0);
    DrArgs descending = angle_scan(60.0, -0.5, 20);
    const Case cases[] = {
        {"two raw points", two, {"Too few data points", "Subroutine: dr ", "At least 3 raw points are needed"}},
        {"background shorter than the points used", short_background,
         {"Too few background points", "Subroutine: dr ", "8 background points for 9 data points"}},
        {"cell shorter than the points used", short_cell,
         {"Too few substrate/cell points", "Subroutine: dr ",
          "5 substrate/cell points for 9 data points"}},
        {"descending angles", descending,
         {"Impossible to build the Q grid", "Subroutine: dr ", "Q values must increase and be finite"}},
    };
    for (const Case& c : cases) {
        capture_.clear();
        EXPECT_EQ(dr(c.args, capture_), 0) << c.what;
        EXPECT_EQ(capture_.saves, 0) << c.what;
        ASSERT_EQ(capture_.errors.size(), 1u) << c.what;
        EXPECT_EQ(capture_.errors[0], c.error) << c.what;
    }
    // Sets as long as the points used, or longer, are accepted.
    short_background.background.assign(9, 1.0);
    run(short_background);
    short_background.background.assign(30, 1.0);
    run(short_background);
}

// A scan in Q with neutral corrections whose intensity is true_intensity:
// `coarse` steps up to `switch_at`, then `fine` steps up to `last`.
DrArgs q_steps(double first, double coarse, double switch_at, double fine, double last) {
    DrArgs a;
    a.lambda = 0.7107;
    a.data_type = 2;
    for (double q = first; q <= last + 1e-9; q += q < switch_at - 1e-9 ? coarse : fine) {
        a.x.push_back(q);
        a.intensity.push_back(true_intensity(q));
    }
    return neutral(a);
}

TEST_F(Correction, GridEndsAtTheLastQUsed) {
    struct Case {
        const char* what;
        DrArgs args;
        double dq;
    };
    const Case cases[] = {
        {"coarse then fine", q_steps(0.05, 0.05, 5.0, 0.005, 8.0), 0.05},
        {"evenly stepped", q_steps(0.05, 0.05, 99.0, 0.05, 8.0), 0.05},
        {"fine data: the finest step", q_steps(0.0004, 0.0004, 99.0, 0.0004, 3.0), 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordedCurve out = run(c.args);
        // The last raw point is not used.
        const double q_last = c.args.x[c.args.x.size() - 2];
        ASSERT_GT(out.x.size(), 100u);
        EXPECT_NEAR(out.x[1] - out.x[0], c.dq, 1e-12);
        EXPECT_LE(out.x.back(), q_last);
        EXPECT_GT(out.x.back(), q_last - c.dq);
        // The grid is built by repeated addition from the first point.
        double u = out.x[0];
        for (std::size_t i = 0; i < out.x.size(); ++i, u += c.dq) ASSERT_EQ(out.x[i], u) << i;
        double worst = 0.0;
        for (std::size_t i = 0; i < out.x.size(); ++i)
            worst = std::max(worst, std::fabs(out.y[i] / true_intensity(out.x[i]) - 1.0));
        EXPECT_LT(worst, 1e-4);
    }
}

TEST_F(Correction, FineAngleScanTakesTheFinestStep) {
    // 0.003 degrees at 0.7107 Angstrom is a Q step below 0.0005 1/Angstrom.
    DrArgs a = angle_scan(0.003, 0.003, 4000);
    a.lambda = 0.7107;
    const RecordedCurve out = run(neutral(a));
    EXPECT_NEAR(out.x[1] - out.x[0], 0.001, 1e-12);
    EXPECT_LE(out.x.back(), q_of_degrees(0.003 * 3999, 0.7107));
    for (std::size_t i = 0; i < out.x.size(); ++i) {
        const double two_theta = 2.0 * std::asin(0.7107 * out.x[i] / kFourPi) * kDegPerRad;
        EXPECT_NEAR(out.y[i], 1000.0 + 200.0 * std::sin(two_theta / 7.0), 1e-6) << i;
    }
}

TEST_F(Correction, NonFiniteResultIsRefusedWithItsCause) {
    struct Case {
        const char* what;
        std::function<void(DrArgs&)> spoil;
        const char* cause;
    };
    const Case cases[] = {
        {"reflection without absorption", [](DrArgs& a) { a.geometry = 1; a.mu_sample = 0.0; },
         "Cause: the absorption correction at 2theta = 5.000000"},
        {"capillary with mu*R 1e300", [](DrArgs& a) { a.geometry = 3; a.mu_sample = 1e300; },
         "Cause: the absorption correction at 2theta = 5.000000"},
        {"transmission with mu*t 1e300", [](DrArgs& a) { a.geometry = 2; a.mu_sample = 1e300; },
         "Cause: the absorption correction at 2theta = 5.000000"},
        {"dead time of exactly one over the rate",
         [](DrArgs& a) {
             a.intensity[3] = 1024.0;
             a.dead_time = 1.0 / 1024.0;
         },
         "Cause: the dead time correction at 2theta = 5.750000"},
        {"Q beyond 4 pi / lambda",
         [](DrArgs& a) {
             a.data_type = 2;
             for (double& x : a.x) x = 8.0 + x / 100.0;
         },
         "Cause: no scattering angle at Q = 8.157500 (Q beyond 4 pi / lambda)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrArgs a = neutral(angle_scan(5.0, 0.25, 120));
        a.mode = 1;
        a.background.assign(120, 10.0);
        c.spoil(a);
        capture_.clear();
        EXPECT_EQ(dr(a, capture_), 0);
        EXPECT_EQ(capture_.saves, 0);
        const std::vector<std::string> error = {
            "Data correction: the result is not finite (NaN or infinity)", "Subroutine: dr ",
            c.cause};
        ASSERT_EQ(capture_.errors.size(), 1u);
        EXPECT_EQ(capture_.errors[0], error);
    }
}

}  // namespace

namespace {

// A smooth background for the sets below.
double smooth_background(double two_theta) { return 50.0 + 10.0 * std::cos(two_theta / 9.0); }

// The sample scan with the background given by its abscissae `bx`.
DrArgs with_background(const std::vector<double>& bx) {
    DrArgs a = angle_scan(10.0, 0.5, 61);
    a.mode = 1;
    a.background_x = bx;
    for (double x : bx) a.background.push_back(smooth_background(x));
    return a;
}

std::vector<double> grid(double first, double step, int count) {
    std::vector<double> x;
    for (int i = 0; i < count; ++i) x.push_back(first + step * i);
    return x;
}

}  // namespace

// A background on the sample's own abscissae is subtracted as before, point
// by point and bit for bit; one shifted, thinned or longer is interpolated
// onto them; one that does not reach the sample's ends is refused.
TEST_F(Correction, BackgroundsOnOtherAbscissaeAreInterpolated) {
    const RecordedCurve by_index = run(with_background(grid(10.0, 0.5, 61)));
    DrArgs without_abscissae = with_background(grid(10.0, 0.5, 61));
    without_abscissae.background_x.clear();
    EXPECT_EQ(run(without_abscissae).y, by_index.y);
    DrArgs nearly = with_background(grid(10.0, 0.5, 61));
    for (double& x : nearly.background_x) x *= 1.0 + 5e-10;
    EXPECT_EQ(run(nearly).y, by_index.y) << "within 1e-9 relative: the same abscissae";

    const std::vector<double> shifted = grid(9.8, 0.5, 63), thinned = grid(10.0, 1.0, 31),
                              fine = grid(9.0, 0.1, 320);
    for (const std::vector<double>* bx : {&shifted, &thinned, &fine}) {
        const RecordedCurve c = run(with_background(*bx));
        ASSERT_EQ(c.y.size(), by_index.y.size());
        double worst = 0.0;
        for (std::size_t i = 0; i < c.y.size(); ++i)
            worst = std::max(worst, std::fabs(c.y[i] - by_index.y[i]) / std::fabs(by_index.y[i]));
        EXPECT_LT(worst, 1e-4) << "from " << bx->front() << " step " << (*bx)[1] - (*bx)[0];
    }

    const struct {
        std::vector<double> bx;
        std::string error;
    } refused[] = {
        {grid(10.5, 0.5, 61), "The background does not cover 2\u03b8 from 10.000000 to 39.500000"},
        {grid(9.0, 0.5, 60), "The background does not cover 2\u03b8 from 10.000000 to 39.500000"},
        {{10.0, 12.0, 11.0, 40.0}, "The background abscissae must increase"},
    };
    for (const auto& k : refused) {
        capture_.clear();
        EXPECT_EQ(dr(with_background(k.bx), capture_), 0);
        ASSERT_EQ(capture_.errors.size(), 1u);
        EXPECT_EQ(capture_.errors[0][0], k.error);
        EXPECT_FALSE(capture_.has(0, 3));
    }
}

// The share of the beam scattered at 2theta that leaves a cylinder of radius 1
// with attenuation mu, averaged over its cross-section: the beam enters along
// x, the scattered ray leaves at 2theta in the same plane.
double cylinder_transmission(double mu, double two_theta) {
    const int n = 500;
    const double dx = std::cos(two_theta), dy = std::sin(two_theta);
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = -1.0 + (i + 0.5) * 2.0 / n, y = -1.0 + (j + 0.5) * 2.0 / n;
            const double r2 = x * x + y * y;
            if (r2 >= 1.0) continue;
            const double in = x + std::sqrt(1.0 - y * y);
            const double along = x * dx + y * dy;
            const double out = -along + std::sqrt(along * along - r2 + 1.0);
            sum += std::exp(-mu * (in + out));
            ++count;
        }
    return sum / count;
}

TEST(CapillaryAbsorption, FollowsTheCylinderIntegral) {
    // m is mu times the diameter: mu = m / 2 for the unit radius.
    for (double m : {0.1, 0.3, 1.0})
        for (double degrees : {5.0, 30.0, 60.0, 90.0, 150.0}) {
            const double two_theta = degrees / kDegPerRad;
            const double exact = cylinder_transmission(m / 2.0, two_theta);
            EXPECT_NEAR(capillary_transmission(m, two_theta / 2.0) / exact, 1.0, 5e-3) << m << " " << degrees;
        }
}

// The correction divides by the transmission: a thicker capillary gives
// more corrected intensity, and less at high angle than at low angle.
TEST_F(Correction, TheCapillaryCorrectionRaisesTheIntensity) {
    DrArgs a;
    a.lambda = 0.7107;
    a.mu_sample = 1.0;
    a.geometry = 3;
    a.polarisation = 2;
    a.data_type = 1;
    for (int i = 0; i < 200; ++i) {
        a.x.push_back(5.0 + 0.5 * i);
        a.intensity.push_back(100.0);
    }
    const RecordedCurve thick = run(a);
    a.mu_sample = 0.0;
    const RecordedCurve none = run(a);
    ASSERT_EQ(thick.y.size(), none.y.size());
    const std::size_t last = thick.y.size() - 2;
    EXPECT_GT(thick.y[last / 2] / none.y[last / 2], 2.0);
    EXPECT_GT(thick.y[1] / none.y[1], thick.y[last] / none.y[last]);
}
