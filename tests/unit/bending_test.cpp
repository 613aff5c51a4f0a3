#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/bending.h"
#include "recording_callbacks.h"

namespace {

// n abscissae from 0 by repeated addition of the step, as the data
// correction builds its grid.
std::vector<double> grid(int n, double step) {
    std::vector<double> x(n);
    for (int i = 1; i < n; ++i) x[i] = x[i - 1] + step;
    return x;
}

double cubic(double q) { return 0.002 * q * q * q - 0.05 * q * q + 0.3 * q - 1.0; }

ZdArgs cubic_input(int n, double step, double q_bend) {
    ZdArgs a;
    a.q_bend = q_bend;
    a.x = grid(n, step);
    for (const double q : a.x) a.y.push_back(cubic(q));
    return a;
}

const RecordedCurve& run(const ZdArgs& a, RecordingCallbacks& rec) {
    EXPECT_EQ(zd(a, rec), 1);
    EXPECT_TRUE(rec.errors.empty());
    return rec.curve(2, 1);
}

}  // namespace

TEST(Zd, DropsLastPoint) {
    const ZdArgs a = cubic_input(1001, 0.02, 12.0);
    RecordingCallbacks rec;
    const RecordedCurve& out = run(a, rec);
    ASSERT_EQ(out.x.size(), 1000u);
    EXPECT_EQ(out.x, std::vector<double>(a.x.begin(), a.x.end() - 1));
}

// A cubic is left as it is by the 5-point filter, so the correction alone
// shows: from the fit start on the cubic is removed, below it the data stay
// where they were and the step between the two stays in the result.
TEST(Zd, SubtractsCubicAboveBendingPointOnly) {
    const ZdArgs a = cubic_input(2001, 0.01, 10.0);  // fit from point 999, Q = 9.98
    RecordingCallbacks rec;
    const RecordedCurve& out = run(a, rec);
    for (size_t i = 0; i + 3 < 998; ++i) EXPECT_NEAR(out.y[i], a.y[i], 1e-12) << i;
    for (size_t i = 998 + 25; i < out.y.size(); ++i) EXPECT_NEAR(out.y[i], 0.0, 1e-8) << i;
    EXPECT_GT(std::fabs(out.y[990]), 0.1);  // the step at the bending point
}

// The fit is linear in the data: a cubic drift added from the fit start on
// leaves the result as it was without it.
TEST(Zd, RemovesCubicDrift) {
    ZdArgs clean;
    clean.q_bend = 12.01;
    clean.x = grid(1501, 0.02);
    for (const double q : clean.x) clean.y.push_back(q * std::sin(1.6 * q) * std::exp(-0.02 * q * q));
    ZdArgs drifted = clean;
    const size_t first = 599;  // trunc(12.01 / 0.02) = 600, 1-based
    for (size_t i = first; i < drifted.x.size(); ++i) {
        const double q = drifted.x[i];
        drifted.y[i] += 0.05 * (q - 12.0) * (q - 12.0) * (q - 20.0) / 64.0 + 0.3;
    }
    RecordingCallbacks rec1;
    const RecordedCurve expected = run(clean, rec1);
    RecordingCallbacks rec2;
    const RecordedCurve& out = run(drifted, rec2);
    for (size_t i = 0; i < out.y.size(); ++i) EXPECT_NEAR(out.y[i], expected.y[i], 1e-7) << i;
}

// Q_b = 10 over a step of 0.01 (stored just above 1/100) is 999.99...: the fit
// starts at point 999 (Q = 9.98), so a spike there moves the fitted cubic and
// shows far above, while one at Q = 9.97 stays outside the fit.
TEST(Zd, FitStartTruncatedInExtendedPrecision) {
    struct Case {
        size_t spike;
        bool in_fit;
    };
    for (const Case c : {Case{997, false}, Case{998, true}}) {
        SCOPED_TRACE(c.spike);
        ZdArgs a = cubic_input(2001, 0.01, 10.0);
        a.y[c.spike] += 1.0;
        RecordingCallbacks rec;
        const RecordedCurve& out = run(a, rec);
        const double far = std::fabs(out.y[1900]);
        if (c.in_fit)
            EXPECT_GT(far, 1e-5);
        else
            EXPECT_LT(far, 1e-8);
    }
}

// Fewer than 4 points to fit, or a bending point beyond the data, subtract
// nothing: the (cubic, hence unchanged) input without its last point comes
// back. Four points are enough.
TEST(Zd, ShortFitRangeSubtractsNothing) {
    const int n = 101;  // abscissae 0 .. 1 in steps of 0.01
    struct Case {
        double q_bend;
        int fit_points;  // n - 1 - k
    };
    for (const Case c : {Case{0.965, 4}, Case{0.975, 3}, Case{1.005, 0}, Case{5.0, -399}}) {
        SCOPED_TRACE(c.q_bend);
        const ZdArgs a = cubic_input(n, 0.01, c.q_bend);
        RecordingCallbacks rec;
        const RecordedCurve& out = run(a, rec);
        ASSERT_EQ(out.y.size(), 100u);
        if (c.fit_points >= 4)
            EXPECT_NEAR(out.y[98], 0.0, 1e-9);
        else
            for (size_t i = 0; i < out.y.size(); ++i) EXPECT_NEAR(out.y[i], a.y[i], 1e-12) << i;
    }
}

// The filter runs in place: each value uses the already smoothed values on its
// left. With 5 input points or fewer nothing is smoothed.
TEST(Zd, RunningSmoothing) {
    ZdArgs a;
    a.q_bend = 100.0;  // beyond the data: nothing subtracted
    a.x = grid(11, 0.1);
    a.y.assign(11, 0.0);
    a.y[4] = 35.0;
    RecordingCallbacks rec;
    const RecordedCurve& out = run(a, rec);
    EXPECT_DOUBLE_EQ(out.y[2], -3.0);
    EXPECT_DOUBLE_EQ(out.y[3], 384.0 / 35.0);
    EXPECT_EQ(out.y[0], 0.0);
    EXPECT_EQ(out.y[9], 0.0);

    for (const int n : {4, 5, 6}) {
        SCOPED_TRACE(n);
        ZdArgs s;
        s.q_bend = 100.0;
        s.x = grid(n, 0.1);
        s.y.assign(n, 0.0);
        s.y[2] = 35.0;
        RecordingCallbacks r;
        const RecordedCurve& o = run(s, r);
        EXPECT_EQ(o.y[2], n > 5 ? 17.0 : 35.0);
    }
}

TEST(Zd, RefusesUnusableInput) {
    struct Case {
        const char* what;
        std::vector<double> x;
        double q_bend;
    };
    const Case cases[] = {
        {"one point", {0.0}, 10.0},
        {"no point", {}, 10.0},
        {"first step beyond the bending point", {0.0, 12.0, 24.0, 36.0, 48.0, 60.0}, 10.0},
        {"repeated abscissa", {0.0, 0.0, 0.1, 0.2, 0.3, 0.4}, 10.0},
        {"decreasing abscissae", {0.5, 0.4, 0.3, 0.2, 0.1, 0.0}, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZdArgs a;
        a.q_bend = c.q_bend;
        a.x = c.x;
        a.y.assign(c.x.size(), 1.0);
        RecordingCallbacks rec;
        EXPECT_EQ(zd(a, rec), 0);
        ASSERT_EQ(rec.errors.size(), 1u);
        EXPECT_EQ(rec.errors[0].at(1), "Subroutine: zd ");
        EXPECT_TRUE(rec.curves.empty());
    }
}
