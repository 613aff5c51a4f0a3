// The first peaks of S(Q) and G(r) as the summary of a series and the
// reports give them: on a measured silica pattern they sit where the
// literature puts them, and over a series made from that pattern shifted by
// known amounts, with counting noise, they follow the shifts.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/correction.h"
#include "analysis/datafile.h"
#include "analysis/normalisation.h"
#include "analysis/numerics.h"
#include "analysis/pdf.h"
#include "analysis/peaks.h"
#include "recording_callbacks.h"

namespace {

const std::string kData = QUOL_SOURCE_DIR "/tests/data/sio2_glass/";

struct Curves {
    std::vector<double> q, s, r, g;  // S(Q) and G(r)
};

void read_up_to_artefact(const std::string& name, std::vector<double>& x, std::vector<double>& y) {
    RecordingCallbacks record;
    ASSERT_EQ(read_data_file(kData + name, x, y, record), 500) << name;
    size_t keep = 0;
    while (keep < x.size() && x[keep] <= 14.4) ++keep;  // a set-up artefact above
    x.resize(keep);
    y.resize(keep);
}

// S(Q) and G(r) of the measured silica glass, as in the validation of the chain.
const Curves& measured() {
    static const Curves c = [] {
        Curves out;
        RecordingCallbacks record;
        DrArgs raw;
        std::vector<double> background_q;
        read_up_to_artefact("SiO2.xy", raw.x, raw.intensity);
        read_up_to_artefact("SiO2_bkg.xy", background_q, raw.background);
        raw.lambda = 0.3;
        raw.geometry = 2;
        raw.polarisation = 2;
        raw.data_type = 2;
        raw.mode = 1;
        EXPECT_EQ(dr(raw, record), 1);
        NmArgs sq;
        sq.species = {species_params(14, 1.0 / 3.0), species_params(8, 2.0 / 3.0)};
        sq.q = record.curve(0, 3).x;
        sq.intensity = record.curve(0, 3).y;
        sq.lambda = raw.lambda;
        sq.q_limit = 9.0;
        EXPECT_EQ(nm(sq, record), 1);
        CdArgs gr;
        gr.q = record.curve(1, 1).x;
        gr.f = record.curve(1, 1).y;
        gr.rmax = 10.0;
        gr.dr = 0.01;
        gr.damping = 0.005;
        gr.rho_exp = 0.0662;
        EXPECT_EQ(cd(gr, record), 1);
        out.q = record.curve(1, 2).x;
        out.s = record.curve(1, 2).y;
        out.r = record.curve(3, 1).x;
        out.g = record.curve(3, 1).y;
        return out;
    }();
    return c;
}

// The curve moved by `shift` along x on its own grid (y(x - shift), by the
// spline through it), each value with relative Gaussian noise.
std::vector<double> shifted(const std::vector<double>& x, const std::vector<double>& y, double shift,
                            double noise, std::mt19937& random) {
    const Spline s = spline(static_cast<int>(x.size()), x.data(), y.data());
    std::normal_distribution<double> unit(0.0, 1.0);
    std::vector<double> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = seval(s, x[i] - shift) * (1.0 + noise * unit(random));
    return out;
}

}  // namespace

TEST(Peaks, MeasuredSilicaGivesTheFirstSharpPeakAndSiO) {
    const Curves& c = measured();
    ASSERT_FALSE(c.s.empty());
    EXPECT_NEAR(sq_first_peak(c.q, c.s).value_or(0.0), 1.52, 0.03);
    EXPECT_NEAR(gr_first_peak(c.r, c.g).value_or(0.0), 1.61, 0.02);
}

// 0.3 % noise on every point: the positions follow the shifts within 0.005.
TEST(Peaks, FollowShiftsOfOneMeasuredPatternThroughNoise) {
    const Curves& c = measured();
    ASSERT_FALSE(c.s.empty());
    const double sq0 = sq_first_peak(c.q, c.s).value_or(0.0);
    const double gr0 = gr_first_peak(c.r, c.g).value_or(0.0);
    std::mt19937 random(19);
    for (double shift : {-0.06, -0.031, -0.012, 0.0, 0.007, 0.023, 0.05}) {
        for (int repeat = 0; repeat < 5; ++repeat) {
            const std::vector<double> s = shifted(c.q, c.s, shift, 0.003, random);
            const std::vector<double> g = shifted(c.r, c.g, shift, 0.003, random);
            EXPECT_NEAR(sq_first_peak(c.q, s).value_or(0.0) - sq0, shift, 0.005) << shift;
            EXPECT_NEAR(gr_first_peak(c.r, g).value_or(0.0) - gr0, shift, 0.005) << shift;
        }
    }
}

TEST(Peaks, DefinitionsOnModelCurves) {
    const auto grid = [](double from, double step, int n) {
        std::vector<double> x(n);
        for (int i = 0; i < n; ++i) x[i] = from + step * i;
        return x;
    };
    const auto gauss = [](double x, double centre, double width) {
        return std::exp(-(x - centre) * (x - centre) / (2.0 * width * width));
    };
    // S(Q): a first peak above the threshold wins over a higher later one;
    // one below it (0.3 above 1, the threshold at 1.5) does not count.
    const std::vector<double> q = grid(0.2, 0.02, 600);
    std::vector<double> s(q.size()), low(q.size()), falling(q.size());
    for (size_t i = 0; i < q.size(); ++i) {
        s[i] = 1.0 + 0.8 * gauss(q[i], 1.517, 0.2) + gauss(q[i], 3.0, 0.4);
        low[i] = 1.0 + 0.3 * gauss(q[i], 1.517, 0.2) + gauss(q[i], 3.0, 0.4);
        falling[i] = 0.9 * std::exp(-q[i]);
    }
    EXPECT_NEAR(sq_first_peak(q, s).value_or(0.0), 1.517, 0.002);
    EXPECT_NEAR(sq_first_peak(q, low).value_or(0.0), 3.0, 0.002);
    EXPECT_FALSE(sq_first_peak(q, falling));
    // G(r): ripples below 0.5 Angstrom and a small peak below half the
    // largest one are passed over.
    const std::vector<double> r = grid(0.0, 0.01, 600);
    std::vector<double> g(r.size());
    for (size_t i = 0; i < r.size(); ++i)
        g[i] = 20.0 * std::sin(30.0 * r[i]) * std::exp(-8.0 * r[i]) + 1.5 * gauss(r[i], 1.0, 0.05) +
               4.0 * gauss(r[i], 1.613, 0.05) + 3.0 * gauss(r[i], 2.63, 0.08);
    EXPECT_NEAR(gr_first_peak(r, g).value_or(0.0), 1.613, 0.001);
    EXPECT_FALSE(gr_first_peak(r, std::vector<double>(r.size(), -1.0)));
}

TEST(Peaks, FittedVertexOfAParabolaIsExact) {
    const auto y = [](double x) { return -3.0 * (x - 1.234) * (x - 1.234) + 2.0; };
    const std::vector<double> x = {1.0, 1.1, 1.2, 1.35, 1.5};
    std::vector<double> v;
    for (double xi : x) v.push_back(y(xi));
    EXPECT_NEAR(fitted_vertex(x, v, 0, 4).value_or(0.0), 1.234, 1e-10);
    EXPECT_NEAR(fitted_vertex(x, v, 1, 3).value_or(0.0), 1.234, 1e-10);
    EXPECT_FALSE(fitted_vertex(x, v, 0, 1)) << "two points";
    for (double& yi : v) yi = -yi;
    EXPECT_FALSE(fitted_vertex(x, v, 0, 4)) << "opens upwards";
}
