#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "analysis/normalisation.h"
#include "recording_callbacks.h"
#include "analysis/tables.h"

namespace {

// The scattering of a composition computed from the physics, independently of
// the routine: complex form factors f0 + f' + i f'', Compton scattering with
// the Breit-Dirac factor.
struct Model {
    double f2 = 0.0;       // <|f|^2>
    double mean2 = 0.0;    // |<f>|^2
    double compton = 0.0;  // incoherent scattering seen in the data
};

Model scattering_of(const std::vector<SpeciesParams>& sp, double q, double lambda, int compton,
                    double exponent) {
    const double s = q / (4.0 * M_PI);
    Model m;
    std::complex<double> mean = 0.0;
    for (const SpeciesParams& p : sp) {
        double f0 = p[14];
        for (int g = 0; g < 5; ++g) f0 += p[4 + g] * std::exp(-p[9 + g] * s * s);
        const std::complex<double> f(f0 + p[2], p[3]);
        m.f2 += p[1] * std::norm(f);
        mean += p[1] * f;
        const double z = p[0];
        const double k = std::pow(0.01422 * z, 3) - std::pow(0.01543 * z, 2) + 0.00436 * z +
                         1.187 / z + 0.1075;
        const double x = std::pow(k * q, 2.6917 / z + 1.245);
        m.compton += p[1] * z * x / (1.0 + x);
    }
    m.mean2 = std::norm(mean);
    const double sin_theta = q * lambda / (4.0 * M_PI);
    m.compton *= compton == 1 ? std::pow(lambda / (lambda + 0.048 * sin_theta * sin_theta), exponent)
                              : 0.0;
    return m;
}

// A structure factor whose oscillations have died out well below Q = 10, so
// that the high-angle range holds pure self scattering.
double model_s(double q) { return 1.0 + 0.8 * std::sin(1.6 * q) * std::exp(-0.15 * q * q); }

const double kTrueK = 2.5e-3;

// Intensities in arbitrary units that hold S(Q) for the composition:
// I = (<f^2> + C + |<f>|^2 (S - 1)) / K, less the additive correction.
NmArgs forward(const std::vector<SpeciesParams>& sp, int compton, int recoil, double exponent,
               double first_q, double additive) {
    NmArgs a;
    a.species = sp;
    a.lambda = 0.7107;
    a.compton = compton;
    a.recoil = recoil;
    a.method = 0;
    a.q_limit = 12.0;
    a.additive = additive;
    for (double q = first_q; q < 16.0; q += 0.02) {
        const Model m = scattering_of(sp, q, a.lambda, compton, exponent);
        a.q.push_back(q);
        a.intensity.push_back((m.f2 + m.compton + m.mean2 * (model_s(q) - 1.0)) / kTrueK -
                              additive);
    }
    return a;
}

const std::vector<SpeciesParams> kSilica = {species_params(14, 1.0 / 3.0), species_params(8, 2.0 / 3.0)};

void expect_recovers_s(const RecordingCallbacks& rec, const NmArgs& a) {
    const RecordedCurve& f = rec.curve(1, 1);
    const RecordedCurve& s = rec.curve(1, 2);
    ASSERT_EQ(f.x.size(), a.q.size());
    ASSERT_EQ(s.x.size(), a.q.size());
    EXPECT_EQ(s.y[0], 0.0);
    for (size_t i = 1; i < a.q.size(); ++i) {
        EXPECT_EQ(f.x[i], a.q[i]);
        EXPECT_NEAR(s.y[i], model_s(a.q[i]), 1e-6) << "Q=" << a.q[i];
        EXPECT_NEAR(f.y[i], a.q[i] * (model_s(a.q[i]) - 1.0), 1e-5) << "Q=" << a.q[i];
    }
}

}  // namespace

// Intensities built from a known S(Q) come back as that S(Q) and its constant,
// for every Compton treatment, recoil exponent, anomalous term and method.
TEST(Nm, RecoversKnownStructureFactor) {
    struct Case {
        const char* what;
        std::vector<SpeciesParams> sp;
        int compton, recoil;
        double exponent;
        int method;
        double additive;
    };
    const std::vector<SpeciesParams> anomalous = {species_params(14, 1.0 / 3.0, -0.4, 0.9),
                                                  species_params(8, 2.0 / 3.0, 0.05, 0.03)};
    const Case cases[] = {
        {"Compton in, recoil 1", kSilica, 1, 1, 1.0, 0, 0.0},
        {"recoil 2: fourth power", kSilica, 1, 2, 4.0, 0, 0.0},
        {"recoil 3: square root", kSilica, 1, 3, 0.5, 0, 0.0},
        {"Compton out", kSilica, 2, 1, 1.0, 0, 0.0},
        {"f' and f''", anomalous, 1, 1, 1.0, 0, 0.0},
        {"additive correction", kSilica, 1, 1, 1.0, 0, 150.0},
        {"trial and error", kSilica, 1, 1, 1.0, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NmArgs a = forward(c.sp, c.compton, c.recoil, c.exponent, 0.02, c.additive);
        a.method = c.method;
        a.k_user = c.method == 1 ? kTrueK : 0.0;
        RecordingCallbacks rec;
        ASSERT_EQ(nm(a, rec), 1);
        EXPECT_TRUE(rec.errors.empty());
        ASSERT_EQ(rec.constants.size(), 1u);
        if (c.method == 1)
            EXPECT_EQ(rec.constants[0], 0.0);
        else
            EXPECT_NEAR(rec.constants[0], kTrueK, 1e-7 * kTrueK);
        expect_recovers_s(rec, a);
    }
}

// A wrong recoil exponent does not give the structure back: the choice matters.
TEST(Nm, RecoilChoiceSelectsExponent) {
    NmArgs a = forward(kSilica, 1, 2, 4.0, 0.02, 0.0);
    a.recoil = 1;
    RecordingCallbacks rec;
    ASSERT_EQ(nm(a, rec), 1);
    const RecordedCurve& s = rec.curve(1, 2);
    double worst = 0.0;
    for (size_t i = 1; i < a.q.size(); ++i) worst = std::max(worst, std::fabs(s.y[i] - model_s(a.q[i])));
    EXPECT_GT(worst, 1e-3);
}

TEST(Nm, HighAngleRange) {
    // Q_lim at the largest Q: the last point alone sets K, so doubling its
    // intensity halves K.
    NmArgs a = forward(kSilica, 1, 1, 1.0, 0.02, 0.0);
    a.q_limit = a.q.back();
    a.intensity.back() *= 2.0;
    RecordingCallbacks rec;
    ASSERT_EQ(nm(a, rec), 1);
    ASSERT_EQ(rec.constants.size(), 1u);
    EXPECT_NEAR(rec.constants[0], kTrueK / 2.0, 1e-7 * kTrueK);
}

// Concentrations are taken as given: summing to 2 doubles <f^2>, C and K and
// quadruples |<f>|^2, which halves Q[S(Q)-1].
TEST(Nm, ConcentrationsSummingToTwoHalveReducedStructureFunction) {
    const NmArgs one = forward(kSilica, 1, 1, 1.0, 0.02, 0.0);
    NmArgs two = one;
    for (SpeciesParams& p : two.species) p[1] *= 2.0;
    RecordingCallbacks rec1;
    ASSERT_EQ(nm(one, rec1), 1);
    const RecordedCurve f1 = rec1.curve(1, 1);
    const double k1 = rec1.constants.at(0);
    RecordingCallbacks rec2;
    ASSERT_EQ(nm(two, rec2), 1);
    EXPECT_NEAR(rec2.constants.at(0), 2.0 * k1, 1e-12 * k1);
    const RecordedCurve& f2 = rec2.curve(1, 1);
    for (size_t i = 0; i < f1.y.size(); ++i) EXPECT_NEAR(f2.y[i], f1.y[i] / 2.0, 1e-12);
}

// The first S(Q) point is 0 wherever the data start; at Q = 0 Q[S(Q)-1] is 0.
TEST(Nm, FirstPointOfStructureFactorIsZero) {
    for (const double first : {0.0, 0.5}) {
        SCOPED_TRACE(first);
        const NmArgs a = forward(kSilica, 1, 1, 1.0, first, 0.0);
        RecordingCallbacks rec;
        ASSERT_EQ(nm(a, rec), 1);
        EXPECT_EQ(rec.curve(1, 2).y[0], 0.0);
        EXPECT_NEAR(rec.curve(1, 2).y[1], model_s(a.q[1]), 1e-6);
        if (first == 0.0) {
            EXPECT_EQ(rec.curve(1, 1).y[0], 0.0);
        }
    }
}

// Input the formulas cannot work with is refused with a three-line error,
// reporting no constant and storing nothing.
TEST(Nm, RefusesUnusableInput) {
    struct Case {
        const char* what;
        void (*spoil)(NmArgs&);
    };
    const Case cases[] = {
        {"recoil choice 0", [](NmArgs& a) { a.recoil = 0; }},
        {"recoil choice 4", [](NmArgs& a) { a.recoil = 4; }},
        {"no point at or above Q_lim", [](NmArgs& a) { a.q_limit = a.q.back() + 0.01; }},
        {"no species", [](NmArgs& a) { a.species.clear(); }},
        {"eleven species", [](NmArgs& a) { a.species.resize(11, a.species[0]); }},
        {"no points", [](NmArgs& a) { a.q.clear(); a.intensity.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NmArgs a = forward(kSilica, 1, 1, 1.0, 0.02, 0.0);
        c.spoil(a);
        RecordingCallbacks rec;
        EXPECT_EQ(nm(a, rec), 0);
        ASSERT_EQ(rec.errors.size(), 1u);
        EXPECT_EQ(rec.errors[0].at(1), "Subroutine: nm ");
        EXPECT_TRUE(rec.curves.empty());
        EXPECT_TRUE(rec.constants.empty());
    }
}
