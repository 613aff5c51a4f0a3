// The checks at their bounds: which side of each limit passes. The texts
// and their order are held by the desktop and quol-batch tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/project.h"
#include "model/readiness.h"

namespace {

// One row of the bounds table: a label streamed with any failure, a call returning the warning
// text, and whether that text should be empty, since a check passes exactly when it returns "".
struct Bound {
    const char* name;
    std::function<std::string()> check;
    bool passes;
};

// Each pair of rows sits on both sides of one limit. For example, a sample absorption of 0 passes
// while -1e-12 fails, so that bound admits zero; smoothing that is on passes only at levels 1 to
// 3, while smoothing that is off passes even with level -1.
TEST(Readiness, LimitsAdmitEqualityWhereTheWarningSaysSo) {
    const Bound cases[] = {
        {"wavelength 0", [] { return model::check_wavelength(0.0); }, false},
        {"absorption 0", [] { return model::check_mu_sample(0.0); }, true},
        {"absorption below 0", [] { return model::check_mu_sample(-1e-12); }, false},
        {"cell absorption 0", [] { return model::check_mu_cell(0.0); }, true},
        {"density 0", [] { return model::check_density(0.0); }, true},
        {"dead time 0", [] { return model::check_dead_time(0.0); }, true},
        {"geometry not chosen", [] { return model::check_geometry(0); }, false},
        {"species without Z", [] { return model::check_species(0, 1.0); }, false},
        {"species without concentration", [] { return model::check_species(14, 0.0); }, false},
        {"format not chosen", [] { return model::check_data_format(-1); }, false},
        {"first format", [] { return model::check_data_format(0); }, true},
        {"no background, none asked", [] { return model::check_background(false, false); }, true},
        {"smoothing level 0", [] { return model::check_smoothing(true, 0); }, false},
        {"smoothing level 3", [] { return model::check_smoothing(true, 3); }, true},
        {"smoothing level 4", [] { return model::check_smoothing(true, 4); }, false},
        {"smoothing off, level unset", [] { return model::check_smoothing(false, -1); }, true},
        {"limit at Qmax", [] { return model::check_high_angle(0, 20.0, 20.0); }, true},
        {"limit past Qmax", [] { return model::check_high_angle(0, 20.01, 20.0); }, false},
        {"limit 0", [] { return model::check_high_angle(0, 0.0, 20.0); }, false},
        {"limit unused by trial and error", [] { return model::check_high_angle(1, 0.0, 20.0); }, true},
        {"constant 0", [] { return model::check_trial_constant(1, 0.0); }, false},
        {"constant unused by the high angle method", [] { return model::check_trial_constant(0, 0.0); }, true},
        {"bending point 10", [] { return model::check_bending_point(10.0); }, true},
        {"bending point 50", [] { return model::check_bending_point(50.0); }, true},
        {"bending point past 50", [] { return model::check_bending_point(50.01); }, false},
        {"Rmax 0", [] { return model::check_rmax(0.0); }, false},
        {"δr 0", [] { return model::check_dr(0.0); }, false},
        {"damping 0", [] { return model::check_damping(0.0); }, true},
        {"damping below 0", [] { return model::check_damping(-0.1); }, false},
    };
    // Only emptiness is compared, not the text, so these rows stay valid when the wording of a
    // warning changes.
    for (const Bound& b : cases) EXPECT_EQ(b.check().empty(), b.passes) << b.name;
}

// Row 0 of spec_prop holds each species' Z and row 1 its concentration. Species 0 (Z 14, c 1)
// passes, species 1 (Z 0, c 1) and species 2 (Z 8, c 0) fail, so exactly two warnings come back,
// in species order.
TEST(Readiness, EverySpeciesThatFailsHasItsWarning) {
    model::project p;
    p.nspec = 3;
    // Every row is first sized to the three species, so rows that are not set below still have a
    // column for each species.
    for (auto& row : p.spec_prop) row.assign(3, 0.0);
    p.spec_prop[0] = {14, 0, 8};
    p.spec_prop[1] = {1, 1, 0};
    const std::vector<std::string> w = model::sample_warnings(p);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], model::check_species(0, 1));
    EXPECT_EQ(w[1], model::check_species(8, 0));
    // The two failures give different texts, so a missing Z cannot be mistaken for a missing
    // concentration.
    EXPECT_NE(w[0], w[1]);
    // With no species at all, the per-species checks give way to the single species-count warning.
    p.nspec = 0;
    EXPECT_EQ(model::sample_warnings(p), std::vector<std::string>{model::check_species_count(0)});
}

// The damping factor is asked for only under the window that damps.
TEST(Readiness, DampingIsCheckedUnderTheExponentialWindowOnly) {
    model::project p;
    p.exp_prop[model::kExpDamping] = -1.0;
    const std::string damping = model::check_damping(-1.0);
    // Scans every warning of calculation 3, not just the first, because a fresh project fails
    // other checks that come before the damping one.
    const auto warned = [&] {
        for (const std::string& w : model::calculation_warnings(p, 3))
            if (w == damping) return true;
        return false;
    };
    // Expects the window a new project starts with to be one under which the damping factor is
    // checked.
    EXPECT_TRUE(warned());
    // Under the other two windows, the same negative damping raises no warning.
    for (int window : {model::kWindowLorch, model::kWindowNone}) {
        p.window = window;
        EXPECT_FALSE(warned()) << window;
    }
}

}  // namespace
