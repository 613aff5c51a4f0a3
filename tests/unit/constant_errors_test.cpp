// The counting errors of the constants found by the sum rule and the low-r
// fit, and of the fitted density: their derivatives with respect to the
// corrected intensity against finite differences, and the standard
// deviations propagated from one measurement of the model against the spread
// of many.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "density_chain.h"
#include "analysis/correction_errors.h"
#include "analysis/density_fit.h"
#include "analysis/raw_sigma.h"
#include "analysis/sum_rule.h"

namespace {

const double kModelRho = silica_glass_model().rho;

struct Method {
    const char* what;
    bool fit;
    Modification modification;
    double damping, q_max;
    double r_min = 1.0;  // a fixed range: the derivatives hold it
};

const Method kMethods[] = {
    {"sum rule", false, Modification::none, 0.0, 0.0},
    {"sum rule to 16", false, Modification::none, 0.0, 16.0},
    {"fit, Lorch", true, Modification::lorch, 0.0, 0.0},
    {"fit, damping 0.005 to 16", true, Modification::exponential, 0.005, 16.0},
    {"fit, no window", true, Modification::none, 0.0, 0.0},
};

// The measured silica glass (tests/data/sio2_glass) up to its set-up artefact:
// its Q range begins at 0.92 1/Angstrom, so that the region below is filled
// from the first point.
ChainInput measured_silica() {
    const std::string dir = QUOL_SOURCE_DIR "/tests/data/sio2_glass/";
    return measured_chain({"SiO2", dir + "SiO2.xy", dir + "SiO2_bkg.xy",
                           {species_params(14, 1.0 / 3.0), species_params(8, 2.0 / 3.0)},
                           0.3, 1.0, 14.4, 0.0662});
}

DensityFitArgs fit_args(const NmArgs& nm, const Method& m) {
    DensityFitArgs a;
    a.normalisation = nm;
    a.transform.modification = m.modification;
    a.transform.damping = m.damping;
    a.transform.q_max = m.q_max;
    a.r_min = m.r_min;
    return a;
}

// K and rho of the method (rho: the model's for the sum rule).
std::optional<std::pair<double, double>> solve(const NmArgs& nm, const Method& m) {
    RecordingCallbacks record;
    if (!m.fit) {
        const std::optional<double> k = krogh_moe_constant(nm, kModelRho, m.q_max, record);
        if (!k) return std::nullopt;
        return std::make_pair(*k, kModelRho);
    }
    const std::optional<DensityFit> f = fit_density(fit_args(nm, m), record);
    if (!f) return std::nullopt;
    return std::make_pair(f->k, f->rho);
}

DensityFitDerivatives derivatives(const NmArgs& nm, const Method& m) {
    const std::optional<std::pair<double, double>> x = solve(nm, m);
    if (!m.fit) return {krogh_moe_derivatives(nm, x->first, m.q_max), {}};
    RecordingCallbacks record;
    return fit_derivatives(fit_args(nm, m), *fit_density(fit_args(nm, m), record));
}

double spread(const std::vector<double>& v) {
    double mean = 0.0, s = 0.0;
    for (double x : v) mean += x / static_cast<double>(v.size());
    for (double x : v) s += (x - mean) * (x - mean);
    return std::sqrt(s / static_cast<double>(v.size() - 1));
}

}  // namespace

// Each derivative against the central difference of a re-run with one
// intensity moved: at the first point (from which the region below it is
// filled on the measured glass), in the body and near the end of the pattern.
TEST(ConstantErrors, DerivativesAreThoseOfTheMethods) {
    const struct {
        const char* what;
        ChainInput in;
        std::vector<Method> methods;
    } inputs[] = {
        {"model", model_chain(20.0, 1e5, 3), {std::begin(kMethods), std::end(kMethods)}},
        {"measured silica", measured_silica(),
         {kMethods[0], {"fit, damping 0.005", true, Modification::exponential, 0.005, 0.0, 1.3}}},
    };
    for (const auto& input : inputs) {
        ASSERT_TRUE(input.in.errors.empty()) << input.in.errors.front();
        const NmArgs& nm = input.in.nm;
        const std::size_t n = nm.q.size();
        std::size_t first = 0;
        while (nm.q[first] == 0.0 || nm.intensity[first] == 0.0) ++first;
        for (const Method& m : input.methods) {
            SCOPED_TRACE(std::string(input.what) + ", " + m.what);
            ASSERT_TRUE(solve(nm, m));
            const DensityFitDerivatives d = derivatives(nm, m);
            ASSERT_EQ(d.k.size(), n);
            ASSERT_EQ(d.rho.size(), m.fit ? n : 0u);
            double largest = 0.0, largest_rho = 0.0;
            for (double v : d.k) largest = std::max(largest, std::fabs(v));
            for (double v : d.rho) largest_rho = std::max(largest_rho, std::fabs(v));
            ASSERT_GT(largest, 0.0);
            for (std::size_t i : {first, first + 37, n / 3, 2 * n / 3, n - 3}) {
                SCOPED_TRACE("point " + std::to_string(i));
                const double h = 1e-4 * std::fabs(nm.intensity[i]);
                NmArgs up = nm, down = nm;
                up.intensity[i] += h;
                down.intensity[i] -= h;
                const auto hi = solve(up, m), lo = solve(down, m);
                ASSERT_TRUE(hi && lo);
                EXPECT_NEAR((hi->first - lo->first) / (2 * h), d.k[i], 1e-4 * largest);
                if (m.fit) {
                    EXPECT_NEAR((hi->second - lo->second) / (2 * h), d.rho[i], 1e-4 * largest_rho);
                }
            }
            // Above the upper Q limit the data take no part.
            if (m.q_max > 0.0 && nm.q[n - 3] > m.q_max) {
                EXPECT_EQ(d.k[n - 3], 0.0);
            }
        }
    }
}

// The model measured to Q = 20 with 1e5 counts at the high-angle end, 150
// times with other noise: the spread of K and rho against the standard
// deviations propagated from the first measurement's counting errors through
// the correction and the derivatives, within 20 %.
TEST(ConstantErrors, PropagatedErrorsMatchTheSpreadOfRepeatedMeasurements) {
    const ChainInput first = model_chain(20.0, 1e5, 1);
    ASSERT_TRUE(first.errors.empty()) << first.errors.front();
    RawErrors sigma;
    sigma.intensity = count_rate_sigma(first.raw.intensity, first.seconds);
    sigma.background = count_rate_sigma(first.raw.background, first.seconds);
    const LinearErrors corrected = dr_errors(first.raw, sigma, first.nm.q);
    const auto sigma_of = [&](const std::vector<double>& dk) {
        return std::sqrt(source_variance_of(corrected, source_weights(corrected, dk)));
    };
    const Method methods[] = {kMethods[0], kMethods[2], kMethods[3]};
    std::vector<std::vector<double>> k(3), rho(3);
    for (std::uint32_t seed = 2; seed < 152; ++seed) {
        const ChainInput in = model_chain(20.0, 1e5, seed);
        for (int t = 0; t < 3; ++t) {
            const auto x = solve(in.nm, methods[t]);
            ASSERT_TRUE(x) << methods[t].what << " seed " << seed;
            k[t].push_back(x->first);
            rho[t].push_back(x->second);
        }
    }
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(methods[t].what);
        const DensityFitDerivatives d = derivatives(first.nm, methods[t]);
        const struct {
            const char* what;
            double propagated, observed;
        } checks[] = {{"K", sigma_of(d.k), spread(k[t])},
                      {"rho", methods[t].fit ? sigma_of(d.rho) : 0.0, spread(rho[t])}};
        for (const auto& c : checks) {
            if (!methods[t].fit && c.what[0] == 'r') continue;  // the sum rule's density is given
            std::printf("%-26s %-4s propagated %.4g  Monte-Carlo %.4g  ratio %.3f\n", methods[t].what,
                        c.what, c.propagated, c.observed, c.propagated / c.observed);
            EXPECT_GT(c.propagated, 0.8 * c.observed) << c.what;
            EXPECT_LT(c.propagated, 1.2 * c.observed) << c.what;
        }
    }
}
