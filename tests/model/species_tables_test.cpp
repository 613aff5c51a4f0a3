// The sample's values from the X-ray tables, as the settings and quol-batch
// take them from a project: f' and f'' of each species at the project's
// wavelength, their source, the sample's absorption, and the message naming
// the first species value that is missing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "analysis/anomalous.h"
#include "locale_scope.h"
#include "model/readiness.h"
#include "model/species_tables.h"

namespace {

// Silica glass, Si and O, at 60.07 keV in transmission, every value set.
model::project silica() {
    model::project p = model::new_project(model::project_id{1}, "silica");
    model::set_species(p, 2);
    p.spec_prop[0] = {14.0, 8.0};
    p.spec_prop[1] = {1.0 / 3.0, 2.0 / 3.0};
    for (int row = 2; row < model::kSpeciesRows; ++row) p.spec_prop[row] = {0.5, 0.25};
    model::name_species(p);
    p.exp_prop[0] = 0.2064;
    p.exp_prop[3] = 0.06614433;  // 2.20 g/cm^3
    p.exp_prop[12] = 2;
    return p;
}

TEST(SpeciesTables, AnomalousFactorsGoIntoTheirRowsAtTheProjectsWavelength) {
    model::project p = silica();
    const model::project before = p;
    const TableValue energy = model::anomalous_from_tables(p, 1);
    ASSERT_TRUE(energy.ok()) << energy.error;
    EXPECT_NEAR(energy.value, 60.0699, 1e-4);
    const AnomalousFactors o = anomalous_factors(8, 0.2064);
    EXPECT_EQ(p.spec_prop[2][1], o.f1);
    EXPECT_EQ(p.spec_prop[3][1], o.f2);
    EXPECT_GT(p.spec_prop[3][1], 0.0);  // the tables give f'' of O below 0 here
    for (int row = 0; row < model::kSpeciesRows; ++row) {
        EXPECT_EQ(p.spec_prop[row][0], before.spec_prop[row][0]) << "Si, row " << row;
        if (row != 2 && row != 3) {
            EXPECT_EQ(p.spec_prop[row][1], before.spec_prop[row][1]) << "O, row " << row;
        }
    }
}

TEST(SpeciesTables, WithoutTableValuesTheRowsStayAndTheSpeciesIsNamed) {
    struct Case {
        const char* name;
        std::function<void(model::project&)> change;
        const char* says;
    };
    const Case cases[] = {
        {"no wavelength", [](model::project& p) { p.exp_prop[0] = 0.0; }, "Species 2 (O): The wavelength"},
        {"element past the tables",
         [](model::project& p) {
             p.spec_prop[0][1] = 120;
             model::name_species(p);
         },
         "Species 2: The X-ray tables have no f′ for Z = 120"},
    };
    for (const Case& c : cases) {
        model::project p = silica();
        c.change(p);
        const TableValue result = model::anomalous_from_tables(p, 1);
        EXPECT_EQ(result.error.rfind(c.says, 0), 0u) << c.name << ": " << result.error;
        EXPECT_EQ(p.spec_prop[2][1], 0.25) << c.name;
        EXPECT_EQ(p.spec_prop[3][1], 0.25) << c.name;
    }
    model::project p = silica();
    EXPECT_FALSE(model::anomalous_from_tables(p, 2).ok());
}

TEST(SpeciesTables, SourceReadsTheSameUnderADecimalComma) {
    const locale_scope comma;
    EXPECT_EQ(model::source_text({true, 60.0699}), "tables at 60.07 keV");
    EXPECT_EQ(model::source_text({true, 17.4454}), "tables at 17.45 keV");
    EXPECT_EQ(model::source_text({false, 17.4454}), "typed");
}

// The glass of the hand-worked value in tests/unit/xray_tables_test.cpp, at
// Mo K-alpha, 1 mm in transmission: mu = 8.26077 1/cm, mu t = 0.826077; as a
// powder packed to 60% in a capillary of radius 0.5 mm, 0.6 x 8.26077 x 0.1 =
// 0.495646.
TEST(SpeciesTables, SampleAbsorptionFromTheProjectsSpeciesDensityAndGeometry) {
    model::project p = silica();
    p.exp_prop[0] = 0.7107;
    const Absorption flat = model::sample_absorption(p, 1.0, 1.0);
    ASSERT_TRUE(flat.ok()) << flat.error;
    EXPECT_NEAR(flat.mass_density, 2.20, 1e-6);
    EXPECT_NEAR(flat.mu, 8.26077, 1e-5);
    EXPECT_NEAR(flat.mu_t, 0.826077, 1e-6);
    p.exp_prop[12] = 3;
    EXPECT_NEAR(model::sample_absorption(p, 0.5, 0.6).mu_t, 0.495646, 1e-6);
    p.exp_prop[3] = 0.0;
    EXPECT_NE(model::sample_absorption(p, 1.0, 1.0).error.find("number density"), std::string::npos);
}

TEST(SpeciesTables, TheFirstMissingValueIsNamedWithItsSpecies) {
    struct Case {
        const char* name;
        std::function<void(model::project&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"complete", [](model::project&) {}, ""},
        {"f'' of O", [](model::project& p) { p.spec_prop[3][1] = 0.0; }, "Species 2 (O): f″ is not set"},
        {"f' of Si before f'' of O",
         [](model::project& p) { p.spec_prop[2][0] = p.spec_prop[3][1] = 0.0; },
         "Species 1 (Si): f′ is not set"},
        {"concentration", [](model::project& p) { p.spec_prop[1][1] = 0.0; },
         "Species 2 (O): the concentration is not set"},
        {"form factor", [](model::project& p) { p.spec_prop[4][0] = 0.0; },
         "Species 1 (Si): the form factor is not set"},
        {"atomic number",
         [](model::project& p) {
             p.spec_prop[0][0] = 0.0;
             model::name_species(p);
         },
         "Species 1: the atomic number is not set"},
    };
    for (const Case& c : cases) {
        model::project p = silica();
        c.change(p);
        EXPECT_EQ(model::incomplete_species(p), c.message) << c.name;
    }
    // A 0 the user typed is a value: only what the caller counts as not
    // given is reported.
    model::project p = silica();
    p.spec_prop[3][1] = 0.0;
    p.spec_prop[2][1] = 0.0;
    const auto typed_f2_of_o = [&p](int j, int row) {
        return (j == 1 && row == 3) || p.spec_prop[row][j] != 0.0;
    };
    EXPECT_EQ(model::incomplete_species(p, typed_f2_of_o), "Species 2 (O): f′ is not set");
    p.spec_prop[2][1] = -0.0025;
    EXPECT_EQ(model::incomplete_species(p, typed_f2_of_o), "");
}

}  // namespace
