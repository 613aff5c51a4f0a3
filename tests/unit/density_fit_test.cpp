// The Krogh-Moe/Norman constant and the joint low-r fit of density and
// constant: round trips through the model patterns of known density and
// constant, the measured silica glass, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "density_chain.h"
#include "analysis/density_fit.h"
#include "analysis/pdf.h"
#include "analysis/sum_rule.h"

namespace {

const double kModelRho = silica_glass_model().rho;

std::string first_line(const RecordingCallbacks& r) {
    return r.errors.empty() ? std::string("(no error)") : r.errors.front()[0];
}

// The measured silica glass (tests/data/sio2_glass), its background scaled by
// `scale`, up to the set-up artefact above 14.4 1/Angstrom.
MeasuredSet silica_glass_set(double scale) {
    const std::string dir = QUOL_SOURCE_DIR "/tests/data/sio2_glass/";
    return {"SiO2",
            dir + "SiO2.xy",
            dir + "SiO2_bkg.xy",
            {species_params(14, 1.0 / 3.0), species_params(8, 2.0 / 3.0)},
            0.3,
            scale,
            14.4,
            0.0662};
}

}  // namespace

// The model measured to Q = 15 and 20 with 1e5 counts at the high-angle end:
// the fitted density within 2 % and K within 0.5 % of the model's, with the
// Lorch function or exponential damping and the range read off the first peak
// or ending at 1 Angstrom; the sum-rule K within 1 % given the density.
TEST(DensityFit, RecoversModelDensityAndConstant) {
    struct Case {
        double q_max;
        Modification modification;
        double damping, r_min;  // r_min 0: read off the first peak
    } const cases[] = {{15.0, Modification::lorch, 0.0, 0.0},
                       {20.0, Modification::lorch, 0.0, 0.0},
                       {15.0, Modification::lorch, 0.0, 1.0},
                       {20.0, Modification::exponential, 0.005, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Qmax " + std::to_string(c.q_max) + " damping " + std::to_string(c.damping) +
                     " r_min " + std::to_string(c.r_min));
        const ChainInput in = model_chain(c.q_max, 1e5, 11);
        ASSERT_TRUE(in.errors.empty()) << in.errors.front();
        RecordingCallbacks record;
        DensityFitArgs args;
        args.normalisation = in.nm;
        args.transform.modification = c.modification;
        args.transform.damping = c.damping;
        args.r_min = c.r_min;
        const std::optional<DensityFit> fit = fit_density(args, record);
        ASSERT_TRUE(fit) << first_line(record);
        EXPECT_NEAR(fit->rho / kModelRho, 1.0, 0.02);
        EXPECT_NEAR(fit->k / in.k, 1.0, 0.005);
        // Errors of the fit: not zero, and not larger than the tolerance
        // (termination ripples are not independent, so they are lower bounds).
        EXPECT_GT(fit->rho_error, 0.0);
        EXPECT_LT(fit->rho_error, 0.02 * fit->rho);
        EXPECT_GT(fit->k_error, 0.0);
        EXPECT_LT(fit->k_error, 0.005 * fit->k);
        EXPECT_NEAR(fit->first_peak, 1.61, 0.03);
        const double r_min = c.r_min > 0.0 ? c.r_min
                                            : fit->first_peak - kFitEndClearance * M_PI /
                                                                    in.nm.q.back();
        EXPECT_NEAR(fit->r_min, r_min, 0.0101);
        // The curve over the range: G(r) against -4 pi rho r, and the rms of
        // their difference.
        ASSERT_FALSE(fit->r.empty());
        EXPECT_NEAR(fit->r.front(), args.r0, 1e-9);
        EXPECT_DOUBLE_EQ(fit->r.back(), fit->r_min);
        double rss = 0.0;
        for (std::size_t j = 0; j < fit->r.size(); ++j) {
            EXPECT_DOUBLE_EQ(fit->line[j], -4.0 * M_PI * fit->rho * fit->r[j]);
            rss += (fit->g[j] - fit->line[j]) * (fit->g[j] - fit->line[j]);
        }
        EXPECT_NEAR(std::sqrt(rss / fit->r.size()), fit->rms_residual, 1e-12);

        if (c.r_min > 0.0) continue;
        const std::optional<double> k = krogh_moe_constant(in.nm, kModelRho, 0.0, record);
        ASSERT_TRUE(k) << first_line(record);
        EXPECT_NEAR(*k / in.k, 1.0, 0.01);
    }
}

// Where the data cannot support the fit, it is refused with the reason.
TEST(DensityFit, RefusesWhatTheDataCannotSupport) {
    const ChainInput silica = model_chain(15.0, 1e5, 13);
    // S(Q) - 1 of opposite sign, so that G(r) rises at low r: K a' - b = b - K a.
    ChainInput rising = silica;
    LinearInK t;
    {
        RecordingCallbacks record;
        ASSERT_TRUE(linear_in_k(silica.nm, record, t));
    }
    for (std::size_t i = 0; i < t.q.size(); ++i)
        if (t.a[i] != 0.0) rising.nm.intensity[i] *= (2.0 * t.b[i] / silica.k - t.a[i]) / t.a[i];
    // The measured silica glass with 3 % too much background taken off.
    const ChainInput oversubtracted = measured_chain(silica_glass_set(1.03));
    struct Case {
        const char* why;
        const ChainInput& in;
        double r0, r_min, q_max;
    } const cases[] = {
        {"The fit range reaches the first peak of G(r): end it below", silica, 0.1, 2.0, 0.0},
        {"The fitted density is not above 0: G(r) does not fall at low r", rising, 0.1, 1.0, 0.0},
        {"The residual of the low-r fit is larger than the signal", oversubtracted, 0.1, 1.2,
         0.0},
        {"The fit range must hold at least three distances", silica, 0.1, 0.11, 0.0},
        {"The start of the fit range must be >= 0 and the distance step > 0", silica, -0.1, 1.0,
         0.0},
        {"At least two points up to the upper Q limit are needed", silica, 0.1, 1.0, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(c.in.errors.empty());
        RecordingCallbacks record;
        DensityFitArgs args;
        args.normalisation = c.in.nm;
        args.transform.modification = Modification::lorch;
        args.transform.q_max = c.q_max;
        args.r0 = c.r0;
        args.r_min = c.r_min;
        EXPECT_FALSE(fit_density(args, record));
        ASSERT_EQ(record.errors.size(), 1u);
        EXPECT_EQ(record.errors[0][0], c.why);
        EXPECT_EQ(record.errors[0][1], "Subroutine: fit_density");
    }
}

// The sum rule refuses a density it cannot use and a Q range without points.
TEST(KroghMoeConstant, RefusesWhatItCannotUse) {
    const ChainInput in = model_chain(15.0, 1e5, 14);
    struct Case {
        double rho, q_max;
        const char* why;
    } const cases[] = {
        {0.0, 0.0, "The sum rule needs a number density above 0"},
        {-0.05, 0.0, "The sum rule needs a number density above 0"},
        {NAN, 0.0, "The sum rule needs a number density above 0"},
        {0.0662, 1e-4, "At least two points up to the upper Q limit are needed"},
        // A density far above what the intensity holds: no positive K meets it.
        {1e6, 0.0, "The sum rule gives no positive normalisation constant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RecordingCallbacks record;
        EXPECT_FALSE(krogh_moe_constant(in.nm, c.rho, c.q_max, record));
        ASSERT_EQ(record.errors.size(), 1u);
        EXPECT_EQ(record.errors[0][0], c.why);
    }
}

// The measured silica glass with its background and the settings of its
// validation (exponential damping 0.005, data to 14.4 1/Angstrom), fitted up
// to 1.3 Angstrom: the density within 5 % of 0.0662, and g(r) computed with
// the fitted constant and density keeps the Si-O, O-O and Si-Si distances of
// the high-angle normalisation within 0.01 Angstrom.
TEST(DensityFit, MeasuredSilicaGlass) {
    const MeasuredSet set = silica_glass_set(1.0);
    const ChainInput in = measured_chain(set);
    ASSERT_TRUE(in.errors.empty()) << in.errors.front();
    RecordingCallbacks record;
    DensityFitArgs args;
    args.normalisation = in.nm;
    args.transform.damping = 0.005;
    args.r_min = 1.3;
    const std::optional<DensityFit> fit = fit_density(args, record);
    ASSERT_TRUE(fit) << first_line(record);
    EXPECT_NEAR(fit->rho / set.rho, 1.0, 0.05);

    // g(r) peaks of the fitted normalisation and of the high-angle one.
    auto peaks = [&](int method, double k, double rho) {
        RecordingCallbacks r;
        NmArgs sq = in.nm;
        sq.method = method;
        sq.k_user = k;
        sq.q_limit = 9.0;
        EXPECT_EQ(nm(sq, r), 1);
        CdArgs gr;
        gr.q = r.curve(1, 1).x;
        gr.f = r.curve(1, 1).y;
        gr.rmax = 10.0;
        gr.dr = 0.001;
        gr.damping = 0.005;
        gr.rho_exp = rho;
        EXPECT_EQ(cd(gr, r), 1);
        const RecordedCurve& g = r.curve(3, 2);
        std::vector<double> at;
        for (const auto& range : {std::pair{1.3, 2.0}, {2.3, 2.9}, {2.9, 3.4}}) {
            double best = -1e300, where = 0.0;
            for (std::size_t i = 0; i < g.x.size(); ++i)
                if (g.x[i] > range.first && g.x[i] < range.second && g.y[i] > best) {
                    best = g.y[i];
                    where = g.x[i];
                }
            at.push_back(where);
        }
        return at;
    };
    const std::vector<double> fitted = peaks(1, fit->k, fit->rho);
    const std::vector<double> high_angle = peaks(0, 0.0, set.rho);
    for (std::size_t i = 0; i < fitted.size(); ++i) EXPECT_NEAR(fitted[i], high_angle[i], 0.01);
}
