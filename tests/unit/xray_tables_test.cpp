// The values taken from the X-ray tables: f', f'', the attenuation and the
// absorption mu*t, checked against xraylib's own Python binding, a value
// worked by hand and the exact absorption of a cylinder; and the errors of
// the tables coming back as messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "analysis/anomalous.h"
#include "analysis/attenuation.h"
#include "analysis/composition.h"
#include "analysis/correction.h"
#include "recording_callbacks.h"
#include "analysis/tables.h"

namespace {

// The wavelengths of the checks (Angstrom): Mo K-alpha, Cu K-alpha (above
// the K edges of Fe and Co, where f' and f'' change fast) and 60 keV.
const double kMoKa = 0.7107, kCuKa = 1.5406, kHard = 0.2064;

std::string shortest(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

struct Element {
    int z;
    const char* symbol;
};
const Element kElements[] = {{8, "O"}, {14, "Si"}, {26, "Fe"}, {27, "Co"}, {42, "Mo"}, {74, "W"}};
const char* const kFormulas[] = {"SiO2", "C", "Fe2O3", "H2O", "Ca(OH)2", "CoO"};

std::vector<std::string> all_queries() {
    std::vector<std::string> queries;
    for (double lambda : {kMoKa, kCuKa, kHard}) {
        const std::string at = shortest(lambda);
        queries.push_back("energy:" + at);
        for (const Element& e : kElements)
            for (const char* f : {"f1:", "f2:"}) queries.push_back(f + std::to_string(e.z) + ":" + at);
        for (const char* f : kFormulas) queries.push_back(std::string("mu_rho:") + f + ":" + at);
    }
    return queries;
}

// The answers of tests/support/xraylib_reference.py, asked once for all.
std::map<std::string, double> ask_python(const std::vector<std::string>& queries) {
    std::string command = "/usr/bin/python3 " QUOL_SOURCE_DIR "/tests/support/xraylib_reference.py";
    for (const std::string& q : queries) command += " '" + q + "'";
    std::map<std::string, double> answers;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return answers;
    char line[128];
    for (std::size_t i = 0; i < queries.size() && std::fgets(line, sizeof line, out); ++i) {
        double v = 0.0;
        std::from_chars(line, line + std::strlen(line), v);
        answers[queries[i]] = v;
    }
    pclose(out);
    return answers;
}

// The binding's value for a query, the test failing when it has none.
double reference(const std::string& query) {
    static const std::map<std::string, double> answers = ask_python(all_queries());
    const auto found = answers.find(query);
    if (found != answers.end()) return found->second;
    ADD_FAILURE() << "no answer from tests/support/xraylib_reference.py (python3-xraylib) to " << query;
    return std::nan("");
}

TEST(XrayTables, AnomalousFactorsAsThePythonBindingGivesThem) {
    for (const Element& e : kElements)
        for (double lambda : {kMoKa, kCuKa, kHard}) {
            const std::string at = std::to_string(e.z) + ":" + shortest(lambda);
            SCOPED_TRACE(std::string(e.symbol) + " at " + shortest(lambda) + " Å");
            const AnomalousFactors f = anomalous_factors(e.z, lambda);
            ASSERT_TRUE(f.ok()) << f.error;
            EXPECT_NEAR(f.energy, reference("energy:" + shortest(lambda)), 1e-12 * f.energy);
            EXPECT_NEAR(f.f1, reference("f1:" + at), 1e-9);
            EXPECT_NEAR(f.f2, reference("f2:" + at), 1e-9);
            EXPECT_GT(f.f2, 0.0);
        }
    // 0.2064 Angstrom is the 60.07 keV of a synchrotron beamline.
    EXPECT_NEAR(photon_energy(kHard).value, 60.0699, 1e-4);
}

TEST(XrayTables, MassAttenuationOfFormulasAsThePythonBindingGivesIt) {
    for (const char* f : kFormulas) {
        const ParsedFormula parsed = parse_formula(f);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        for (double lambda : {kMoKa, kCuKa, kHard}) {
            const TableValue m = mass_attenuation(parsed.composition, photon_energy(lambda).value);
            ASSERT_TRUE(m.ok()) << m.error;
            const double expected = reference(std::string("mu_rho:") + f + ":" + shortest(lambda));
            EXPECT_NEAR(m.value, expected, 1e-9 * expected) << f << " at " << lambda << " Å";
        }
    }
}

// SiO2 glass, 2.20 g/cm^3, 1 mm thick, at Mo K-alpha (17.4454 keV). From the
// tables: CS_Total(O) = 1.221341 and CS_Total(Si) = 6.641111 cm^2/g, atomic
// weights 16.00 and 28.09, so M(SiO2) = 28.09 + 2 x 16.00 = 60.09 g/mol and
// the mass fractions are w(O) = 32.00/60.09 = 0.532535, w(Si) = 28.09/60.09
// = 0.467465.
//   mu/rho = 0.532535 x 1.221341 + 0.467465 x 6.641111
//          = 0.650406 + 3.104490 = 3.754896 cm^2/g
//   mu     = 2.20 x 3.754896 = 8.26077 1/cm
//   mu t   = 8.26077 x 0.1 cm = 0.826077
// As a sample of one Si and two O per formula unit the same glass has
//   n = rho N_A / (M/3) = 2.20 x 0.602214076 / 20.03 = 0.06614433 atoms/Angstrom^3.
TEST(XrayTables, SilicaGlassOneMillimetreAtMoKa) {
    const Absorption cell = cell_absorption("SiO2", 2.20, kMoKa, 1.0);
    ASSERT_TRUE(cell.ok()) << cell.error;
    EXPECT_NEAR(cell.mu, 8.26077, 1e-5);
    EXPECT_NEAR(cell.mu_t, 0.826077, 1e-6);

    const Composition glass{{14, 8}, {1.0 / 3.0, 2.0 / 3.0}};
    for (int geometry : {1, 2}) {
        const Absorption sample = sample_absorption(glass, 0.06614433, kMoKa, geometry, 1.0, 1.0);
        ASSERT_TRUE(sample.ok()) << sample.error;
        EXPECT_NEAR(sample.mass_density, 2.20, 1e-6);
        EXPECT_NEAR(sample.mu_t, 0.826077, 1e-6);
    }
    // A powder fills part of the volume: half packed, half the absorption.
    EXPECT_NEAR(sample_absorption(glass, 0.06614433, kMoKa, 2, 1.0, 0.5).mu_t, 0.826077 / 2.0, 1e-6);
}

// The absorption factor of a cylinder of radius 1 and absorption mu R bathed
// in a parallel beam, for scattering by 2theta in the plane normal to its axis:
// the mean of exp(-mu (path in + path out)) over its cross-section (midpoint
// rule on a square grid).
double cylinder_absorption(double mu_r, double two_theta) {
    const int n = 240;
    const double ux = std::cos(two_theta), uy = std::sin(two_theta);
    double sum = 0.0;
    int inside = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = -1.0 + (i + 0.5) * 2.0 / n, y = -1.0 + (j + 0.5) * 2.0 / n;
            const double r2 = x * x + y * y;
            if (r2 >= 1.0) continue;
            const double in = x + std::sqrt(1.0 - y * y);
            const double b = x * ux + y * uy;
            const double out = -b + std::sqrt(b * b + 1.0 - r2);
            sum += std::exp(-mu_r * (in + out));
            ++inside;
        }
    return sum / inside;
}

// A capillary of radius 0.5 mm with mu = 6 1/cm (mu R = 0.3) in front of a
// flat intensity: the factor the correction applies to it, taken as an
// absorption (below 1, whichever way the correction applies it), is the
// exact absorption of that cylinder to a few parts in a thousand at every
// angle. With mu R in place of the value written, it would be some 25% off.
TEST(XrayTables, CapillaryMuTIsWhatTheCorrectionTakesForTheCylinder) {
    const double mu = 6.0, radius_mm = 0.5, mu_r = mu * radius_mm / 10.0;
    const TableValue mu_t = sample_mu_t(3, mu, radius_mm, 1.0);
    ASSERT_TRUE(mu_t.ok()) << mu_t.error;
    DrArgs a;
    a.lambda = kMoKa;
    a.mu_sample = mu_t.value;
    a.geometry = 3;
    a.polarisation = 2;
    a.data_type = 2;
    for (double q = 1.0; q <= 16.0; q += 0.25) {
        a.x.push_back(q);
        a.intensity.push_back(1000.0);
    }
    RecordingCallbacks cb;
    ASSERT_EQ(dr(a, cb), 1);
    const RecordedCurve& c = cb.curve(0, 3);
    int compared = 0;
    for (std::size_t i = 0; i < c.x.size(); ++i) {
        if (c.x[i] < 1.0) continue;
        const double applied = c.y[i] / 1000.0;
        const double two_theta = 2.0 * std::asin(c.x[i] * kMoKa / kFourPi);
        EXPECT_NEAR(std::min(applied, 1.0 / applied), cylinder_absorption(mu_r, two_theta), 3e-3)
            << "Q = " << c.x[i];
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

TEST(XrayTables, FailuresComeBackAsMessagesAndPrintNothing) {
    struct Case {
        const char* name;
        std::string (*error)();
        const char* says;
    };
    const Case cases[] = {
        {"unknown element in a formula", [] { return parse_formula("Xx2").error; }, "Xx"},
        {"lower-case formula", [] { return parse_formula("sio2").error; }, "sio2"},
        {"empty formula", [] { return parse_formula("").error; }, "cannot be read"},
        {"unmatched bracket", [] { return parse_formula("Ca(OH2").error; }, "Brackets"},
        {"element past the tables", [] { return anomalous_factors(120, kMoKa).error; }, "Z = 120"},
        {"no element", [] { return anomalous_factors(0, kMoKa).error; }, "Z = 0"},
        {"energy above the tables", [] { return anomalous_factors(8, 1e-5).error; }, "1.23984e+06 keV"},
        {"energy below the tables", [] { return cell_absorption("SiO2", 2.2, 1e5, 1.0).error; },
         "0.000123984 keV"},
        {"wavelength 0", [] { return anomalous_factors(8, 0.0).error; }, "wavelength"},
        {"no attenuation of Es", [] { return mass_attenuation({{99}, {1.0}}, 17.4).error; }, "Z = 99"},
        {"no atoms", [] { return mass_density({{14, 8}, {0.0, 0.0}}, 0.066).error; }, "add up to 0"},
        {"negative amount", [] { return mass_density({{14, 8}, {1.0, -2.0}}, 0.066).error; }, ">= 0"},
        {"no elements", [] { return mass_attenuation({}, 17.4).error; }, "no elements"},
        {"number density 0",
         [] { return sample_absorption({{14}, {1.0}}, 0.0, kMoKa, 2, 1.0, 1.0).error; }, "number density"},
        {"geometry not chosen",
         [] { return sample_absorption({{14}, {1.0}}, 0.05, kMoKa, 0, 1.0, 1.0).error; }, "geometry"},
        {"packing above 1", [] { return sample_absorption({{14}, {1.0}}, 0.05, kMoKa, 1, 1.0, 1.5).error; },
         "packing"},
        {"radius 0", [] { return sample_absorption({{14}, {1.0}}, 0.05, kMoKa, 3, 0.0, 1.0).error; },
         "radius"},
        {"cell density 0", [] { return cell_absorption("SiO2", 0.0, kMoKa, 1.0).error; }, "mass density"},
        {"cell thickness 0", [] { return cell_absorption("C", 1.5, kMoKa, 0.0).error; }, "thickness"},
        {"cell of a bad formula", [] { return cell_absorption("Qz", 2.2, kMoKa, 1.0).error; }, "Qz"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const std::string error = c.error();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
