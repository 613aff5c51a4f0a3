// Coordination numbers and propagated counting errors on the forward model:
// the silica glass structure pushed through the inverse of every correction
// with counting noise, then through the chain (correction with background,
// smoothing and the spline onto the Q grid, normalisation, bending, G(r)).
// The first shell must come back with the model's coordination, and the
// propagated standard deviations must match the spread of many noise
// realisations of the same pattern.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <tuple>
#include <vector>

#include "analysis/bending.h"
#include "analysis/bending_errors.h"
#include "analysis/coordination.h"
#include "analysis/correction.h"
#include "analysis/correction_errors.h"
#include "analysis/model_pattern.h"
#include "analysis/normalisation.h"
#include "analysis/normalisation_errors.h"
#include "analysis/pdf.h"
#include "analysis/pdf_errors.h"
#include "analysis/peak_position.h"
#include "analysis/raw_sigma.h"
#include "recording_callbacks.h"
#include "analysis/structure_model.h"
#include "analysis/tables.h"
#include "analysis/xray_weights.h"
#include "analysis/peaks.h"
#include "model/errorchain.h"
#include "model/firstpeaks.h"

namespace {

const PatternSetup kSetup;

struct ChainInputs {
    DrArgs dr;
    NmArgs nm;
    ZdArgs zd;
    CdArgs cd;
    double k = 0.0;
    std::vector<double> r, big_g, g, s;
};

std::vector<SpeciesParams> silica_species() {
    return {species_params(14, 1.0 / 3.0, 0.072, 0.071), species_params(8, 2.0 / 3.0, 0.008, 0.006)};
}

// One measurement of the model with the noise of `seed`, through the chain;
// with `bend`, the bending correction from 12 1/Angstrom on (which the model,
// free of any slope to correct, does not need: it takes part of the Si-O
// oscillation away with the cubic and raises the first shell by 3 %).
ChainInputs run_chain(std::uint32_t seed, bool bend) {
    CountingNoise noise(seed);
    const ModelPattern p = model_pattern(silica_glass_model(), kSetup, noise);
    ChainInputs c;
    RecordingCallbacks record;
    c.dr.lambda = kSetup.lambda;
    c.dr.mu_sample = kSetup.mu_t;
    c.dr.dead_time = kSetup.dead_time;
    c.dr.geometry = 1;
    c.dr.polarisation = 1;
    c.dr.data_type = 1;
    c.dr.smoothing = 1;
    c.dr.mode = 1;
    c.dr.x = p.two_theta;
    c.dr.intensity = p.raw;
    c.dr.background = p.background;
    EXPECT_EQ(dr(c.dr, record), 1);
    c.nm.species = silica_species();
    c.nm.q = record.curve(0, 3).x;
    c.nm.intensity = record.curve(0, 3).y;
    c.nm.lambda = kSetup.lambda;
    c.nm.q_limit = 10.0;
    EXPECT_EQ(nm(c.nm, record), 1);
    c.k = record.constants.at(0);
    c.s = record.curve(1, 2).y;
    c.zd.q_bend = 12.0;
    c.zd.x = record.curve(1, 1).x;
    c.zd.y = record.curve(1, 1).y;
    if (bend) {
        EXPECT_EQ(zd(c.zd, record), 1);
    }
    const RecordedCurve& f = record.curve(bend ? 2 : 1, 1);
    c.cd.q = f.x;
    c.cd.f = f.y;
    c.cd.rmax = 6.0;
    c.cd.dr = 0.01;
    c.cd.damping = 0.003;
    c.cd.rho_exp = silica_glass_model().rho;
    EXPECT_EQ(cd(c.cd, record), 1);
    c.r = record.curve(3, 1).x;
    c.big_g = record.curve(3, 1).y;
    c.g = record.curve(3, 2).y;
    return c;
}

// The weights over g(r) turned into weights over G(r), as cd forms g.
std::vector<double> over_big_g(const ChainInputs& c, std::vector<double> w) {
    const double rho = c.cd.rho_exp;
    for (std::size_t j = 0; j < w.size(); ++j) w[j] = c.r[j] > 0.0 ? w[j] / (kFourPi * rho * c.r[j]) : 0.0;
    return w;
}

// The highest g(r) within five steps of G's first peak.
std::size_t g_peak_index(const ChainInputs& c) {
    const std::size_t near = *first_peak_index(c.big_g);
    std::size_t best = near;
    for (std::size_t j = near - 5; j <= near + 5; ++j)
        if (c.g[j] > c.g[best]) best = j;
    return best;
}

double mean(const std::vector<double>& v) {
    double s = 0.0;
    for (double x : v) s += x;
    return s / static_cast<double>(v.size());
}

double spread(const std::vector<double>& v) {
    const double m = mean(v);
    double s = 0.0;
    for (double x : v) s += (x - m) * (x - m);
    return std::sqrt(s / static_cast<double>(v.size() - 1));
}

TEST(ChainErrors, FirstShellGivesTheModelsCoordination) {
    const ChainInputs c = run_chain(1, false);
    const std::optional<ShellLimits> shell = default_shell(c.r, c.big_g);
    ASSERT_TRUE(shell);
    // Between the foot of the Si-O peak and the minimum before O-O.
    EXPECT_GT(shell->r1, 1.25);
    EXPECT_LT(shell->r1, 1.45);
    EXPECT_GT(shell->r2, 1.85);
    EXPECT_LT(shell->r2, 2.2);
    for (WeightFormFactors choice : {WeightFormFactors::zero_q, WeightFormFactors::measured_range}) {
        const double weight = xray_pair_weight(c.nm.species, 0, 1, choice, c.nm.q);
        const double n_si_o = shell_area(c.r, c.big_g, c.cd.rho_exp, *shell) / weight;
        EXPECT_NEAR(n_si_o, 4.0, 0.08);  // 2 % of the model's 4
    }
}

TEST(ChainErrors, PropagatedErrorsMatchTheSpreadOfRepeatedMeasurements) {
    const ChainInputs c = run_chain(1, true);
    const double weight = xray_pair_weight(c.nm.species, 0, 1, WeightFormFactors::zero_q);
    const std::optional<ShellLimits> shell = default_shell(c.r, c.big_g);
    ASSERT_TRUE(shell);

    // Propagation from this one measurement.
    RawErrors sigma;
    sigma.intensity = count_rate_sigma(c.dr.intensity, kSetup.count_time);
    sigma.background = count_rate_sigma(c.dr.background, kSetup.count_time);
    const LinearErrors corrected = dr_errors(c.dr, sigma, c.nm.q);
    const NormalisedErrors normalised = nm_errors(c.nm, c.k, corrected);
    const LinearErrors bent = zd_errors(c.zd, normalised.f);
    const PairErrors pair = cd_errors(c.cd, c.r, c.big_g, c.cd.rho_exp, bent);
    const std::vector<double> s_sigma = point_sigma(normalised.s);
    const double n_sigma =
        transform_sigma(c.cd, c.r, bent, shell_weights(c.r, *shell)) / weight;
    const std::size_t peak = g_peak_index(c);
    const double peak_sigma =
        transform_sigma(c.cd, c.r, bent, over_big_g(c, parabola_peak(c.r, c.g, peak).weights));

    // Monte-Carlo: the same pattern measured again with other noise.
    const std::size_t s_points[] = {100, 400, 700, 1000};  // Q = 1.5 .. 15 1/Angstrom
    const std::size_t g_points[] = {100, 161, 300, 450};   // r = 1, 1.61, 3, 4.5 Angstrom
    std::vector<std::vector<double>> s_values(4), g_values(4);
    std::vector<double> n_values, peak_values;
    for (std::uint32_t seed = 2; seed < 202; ++seed) {
        const ChainInputs m = run_chain(seed, true);
        for (int t = 0; t < 4; ++t) s_values[t].push_back(m.s[s_points[t]]);
        for (int t = 0; t < 4; ++t) g_values[t].push_back(m.big_g[g_points[t]]);
        n_values.push_back(shell_area(m.r, m.big_g, m.cd.rho_exp, *shell) / weight);
        peak_values.push_back(parabola_peak(m.r, m.g, g_peak_index(m)).position);
    }
    const auto expect_within_20_percent = [](double propagated, const std::vector<double>& v,
                                             const char* what) {
        const double observed = spread(v);
        EXPECT_GT(propagated, 0.8 * observed) << what;
        EXPECT_LT(propagated, 1.2 * observed) << what;
        std::printf("%-14s propagated %.4g  Monte-Carlo %.4g  ratio %.3f\n", what, propagated,
                    observed, propagated / observed);
    };
    for (int t = 0; t < 4; ++t) expect_within_20_percent(s_sigma[s_points[t]], s_values[t], "S(Q)");
    for (int t = 0; t < 4; ++t) expect_within_20_percent(pair.big_g[g_points[t]], g_values[t], "G(r)");
    expect_within_20_percent(n_sigma, n_values, "N(Si-O)");
    expect_within_20_percent(peak_sigma, peak_values, "first peak");
}

// The first peaks as the summary, the tool boxes and the reports give them
// (the vertex of the parabola through the points above half the peak), with
// their errors from the project-level chain that quol-batch and the desktop
// program run: against the spread of 200 measurements.
TEST(ChainErrors, ShownPeakPositionsMatchTheSpreadOfRepeatedMeasurements) {
    const ChainInputs c = run_chain(1, true);
    model::ErrorChain chain({true, SigmaSource::count_rate, kSetup.count_time}, c.dr.intensity, {});
    chain.corrected(c.dr, {}, {}, c.nm.q);
    chain.normalised(c.nm, c.k);
    chain.bent(c.zd);
    chain.transformed(c.cd, c.r, c.big_g, c.cd.rho_exp);
    const std::optional<model::peak_value> sq = model::sq_peak_on(c.nm.q, c.s, &chain);
    const std::optional<model::peak_value> gr = model::gr_peak_on(c.r, c.big_g, &chain);
    ASSERT_TRUE(sq && sq->error && gr && gr->error);
    std::vector<double> sq_values, gr_values;
    for (std::uint32_t seed = 2; seed < 202; ++seed) {
        const ChainInputs m = run_chain(seed, true);
        sq_values.push_back(*sq_first_peak(m.nm.q, m.s));
        gr_values.push_back(*gr_first_peak(m.r, m.big_g));
    }
    for (const auto& [what, propagated, observed] :
         {std::tuple{"S(Q) first peak", *sq->error, spread(sq_values)},
          std::tuple{"G(r) first peak", *gr->error, spread(gr_values)}}) {
        std::printf("%-14s propagated %.4g  Monte-Carlo %.4g  ratio %.3f\n", what, propagated, observed,
                    propagated / observed);
        EXPECT_GT(propagated, 0.8 * observed) << what;
        EXPECT_LT(propagated, 1.2 * observed) << what;
    }
}

}  // namespace
