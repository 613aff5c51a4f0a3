// The modification functions, the upper Q limit and the region below the
// first measured Q of the G(r) transform.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/gr_transform.h"
#include "analysis/normalisation.h"
#include "analysis/pdf.h"
#include "recording_callbacks.h"
#include "analysis/sum_rule.h"

namespace {

// Q[S(Q)-1] of one Gaussian shell of n neighbours at r1 (width sigma) on
// Q = q0, q0 + dq, ... q_end.
struct Shell {
    double r1, sigma, n;
};
void shell_data(const Shell& s, double q0, double dq, double q_end, std::vector<double>& q,
                std::vector<double>& f) {
    for (int i = 0; q0 + i * dq <= q_end + 1e-9; ++i) {
        const double x = q0 + i * dq;
        q.push_back(x);
        f.push_back(s.n * std::exp(-0.5 * x * x * s.sigma * s.sigma) * std::sin(x * s.r1) / s.r1);
    }
}

struct Peak {
    double at, height, width;  // position, height, full width at half height
};
Peak peak_of(const std::vector<double>& r, const std::vector<double>& g) {
    std::size_t top = 0;
    for (std::size_t j = 1; j < g.size(); ++j)
        if (g[j] > g[top]) top = j;
    std::size_t lo = top, hi = top;
    while (lo > 0 && g[lo] > 0.5 * g[top]) --lo;
    while (hi + 1 < g.size() && g[hi] > 0.5 * g[top]) ++hi;
    return {r[top], g[top], r[hi] - r[lo]};
}

std::vector<double> distances(double step, double end) {
    std::vector<double> r;
    for (int j = 0; j * step <= end + 1e-9; ++j) r.push_back(j * step);
    return r;
}

}  // namespace

// Lorch's function lowers and broadens a peak but leaves it in place (an
// average over a box of width 2 pi / Qmax).
TEST(GrTransform, LorchLowersAndBroadensAPeakInPlace) {
    const Shell shells[] = {{1.61, 0.05, 4.0}, {2.5, 0.1, 12.0}, {3.2, 0.15, 8.0}};
    for (const Shell& s : shells)
        for (double q_max : {10.0, 20.0}) {
            SCOPED_TRACE("r1 " + std::to_string(s.r1) + " Qmax " + std::to_string(q_max));
            std::vector<double> q, f;
            shell_data(s, 0.0, 0.005, q_max, q, f);
            const std::vector<double> r = distances(0.002, 6.0);
            TransformSettings plain, lorch;
            plain.modification = Modification::none;
            lorch.modification = Modification::lorch;
            const std::vector<double> g0 = gr_transform(q, f, plain, r);
            const std::vector<double> g1 = gr_transform(q, f, lorch, r);
            const Peak p0 = peak_of(r, g0), p1 = peak_of(r, g1);
            EXPECT_NEAR(p1.at, s.r1, 0.004);
            EXPECT_LT(p1.height, 0.98 * p0.height);
            EXPECT_GT(p1.width, 1.02 * p0.width);
        }
}

// The exponential damping exp(-B Q^2) lowers and broadens a peak but leaves
// it in place. On a Gaussian shell of width sigma it acts as a wider shell:
// exp(-sigma^2 Q^2 / 2) exp(-B Q^2) = exp(-(sigma^2 + 2 B) Q^2 / 2), so the
// peak's full width at half height becomes 2.3548 sqrt(sigma^2 + 2 B) and its
// height falls by sigma / sqrt(sigma^2 + 2 B) (data to a Q where the shell
// has died out, so that the end of the data adds no ripples).
TEST(GrTransform, DampingLowersAndBroadensAPeakInPlace) {
    const Shell shells[] = {{1.61, 0.08, 4.0}, {2.5, 0.1, 12.0}, {3.2, 0.15, 8.0}};
    for (const Shell& s : shells)
        for (double b : {0.002, 0.01, 0.03}) {
            SCOPED_TRACE("r1 " + std::to_string(s.r1) + " B " + std::to_string(b));
            std::vector<double> q, f;
            shell_data(s, 0.0, 0.005, 40.0, q, f);
            const std::vector<double> r = distances(0.002, 6.0);
            TransformSettings plain, damped;
            plain.modification = Modification::none;
            damped.damping = b;
            const Peak p0 = peak_of(r, gr_transform(q, f, plain, r));
            const Peak p1 = peak_of(r, gr_transform(q, f, damped, r));
            const double wider = std::sqrt(s.sigma * s.sigma + 2 * b) / s.sigma;
            EXPECT_NEAR(p1.at, s.r1, 0.004);
            EXPECT_NEAR(p1.height / p0.height, 1 / wider, 0.01);
            EXPECT_NEAR(p1.width / p0.width, wider, 0.03 * wider);
        }
}

// Points above the upper Q limit are left out: the transform equals that of
// the data cut there, for every modification function; and cd's default is
// the exponential damping of before.
TEST(GrTransform, UpperLimitLeavesOutTheDataAboveIt) {
    std::vector<double> q, f, q_cut, f_cut;
    shell_data({1.61, 0.05, 4.0}, 0.0, 0.01, 25.0, q, f);
    shell_data({1.61, 0.05, 4.0}, 0.0, 0.01, 15.0, q_cut, f_cut);
    for (Modification m : {Modification::exponential, Modification::lorch, Modification::none}) {
        RecordingCallbacks whole, cut;
        CdArgs a;
        a.q = q;
        a.f = f;
        a.rmax = 5.0;
        a.dr = 0.01;
        a.damping = 0.003;
        a.rho_exp = 0.0662;
        a.modification = m;
        a.q_max = 15.0;
        CdArgs b = a;
        b.q = q_cut;
        b.f = f_cut;
        b.q_max = 0.0;
        ASSERT_EQ(cd(a, whole), 1);
        ASSERT_EQ(cd(b, cut), 1);
        EXPECT_EQ(whole.curve(3, 1).y, cut.curve(3, 1).y);
        EXPECT_EQ(whole.curve(3, 2).y, cut.curve(3, 2).y);
    }
    // Fewer than two points up to the limit: refused.
    RecordingCallbacks record;
    CdArgs a;
    a.q = q;
    a.f = f;
    a.rmax = 5.0;
    a.dr = 0.01;
    a.q_max = 0.005;
    EXPECT_EQ(cd(a, record), 0);
    ASSERT_EQ(record.errors.size(), 1u);
    EXPECT_EQ(record.errors[0][0], "At least two points of Q[S(Q)-1] are needed");
}

// The region below the first measured Q, held at S(Q_1) - 1, gives what the
// points there would give: in the transform and in the sum rule.
TEST(GrTransform, RegionBelowTheFirstPointHeldAtItsValue) {
    const double dq = 0.01, q1 = 0.8;
    std::vector<double> q, f;
    shell_data({1.61, 0.05, 4.0}, q1, dq, 15.0, q, f);
    // The same with points on the grid from 0 up, S(Q) - 1 held at its first value.
    std::vector<double> q_all, f_all;
    for (int i = 0; i < 80; ++i) {
        q_all.push_back(i * dq);
        f_all.push_back(i * dq * f[0] / q[0]);
    }
    q_all.insert(q_all.end(), q.begin(), q.end());
    f_all.insert(f_all.end(), f.begin(), f.end());

    const std::vector<double> r = distances(0.05, 3.0);
    TransformSettings filled;
    filled.fill_low_q = true;
    const std::vector<double> g = gr_transform(q, f, filled, r);
    const std::vector<double> g_all = gr_transform(q_all, f_all, TransformSettings{}, r);
    for (std::size_t j = 0; j < r.size(); ++j) EXPECT_NEAR(g[j], g_all[j], 2e-4) << r[j];
    // Without the fill the difference is the size the fill must make up.
    const std::vector<double> g_plain = gr_transform(q, f, TransformSettings{}, r);
    EXPECT_GT(std::fabs(g_plain[20] - g_all[20]), 100 * 2e-4);

    // The sum rule: intensities that give these S(Q) for a constant K. With
    // Q[S-1] = K a - b and a = Q I / |<f>|^2, I = (Q[S-1] + b) / (K a1), where
    // a1 is a for I = 1.
    auto sum_rule_k = [](const std::vector<double>& qs, const std::vector<double>& fs) {
        NmArgs args;
        args.species = {species_params(14, 1.0 / 3.0), species_params(8, 2.0 / 3.0)};
        args.lambda = 0.3;
        args.q = qs;
        args.intensity.assign(qs.size(), 1.0);
        RecordingCallbacks record;
        LinearInK unit;
        EXPECT_TRUE(linear_in_k(args, record, unit));
        const double k = 0.02;
        for (std::size_t i = 0; i < qs.size(); ++i)
            args.intensity[i] = unit.a[i] == 0.0 ? 0.0 : (fs[i] + unit.b[i]) / (k * unit.a[i]);
        const std::optional<double> found = krogh_moe_constant(args, 0.0662, 0.0, record);
        EXPECT_TRUE(found);
        return found.value_or(0.0);
    };
    // Over a short range, where the region below the first point weighs.
    std::vector<double> q_short, f_short, q_short_all, f_short_all;
    shell_data({1.61, 0.05, 4.0}, 1.5, dq, 3.0, q_short, f_short);
    for (int i = 0; i < 150; ++i) {
        q_short_all.push_back(i * dq);
        f_short_all.push_back(i * dq * f_short[0] / q_short[0]);
    }
    q_short_all.insert(q_short_all.end(), q_short.begin(), q_short.end());
    f_short_all.insert(f_short_all.end(), f_short.begin(), f_short.end());
    EXPECT_NEAR(sum_rule_k(q_short, f_short) / sum_rule_k(q_short_all, f_short_all), 1.0, 1e-3);
}
