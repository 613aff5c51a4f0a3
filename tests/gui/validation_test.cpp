// The checks each Calc button runs before its calculation, in their order,
// with their warnings; a passing check lets the calculation run.
#include <functional>

#include "toolbox/toolboxes.h"
#include "analysis_fixture.h"
#include "pattern.h"
#include "project/project.h"

namespace {

// One parameterized case. The name becomes the test's suffix through the instantiation's naming
// lambda. Setup brings the active project to the state under test. The button is the Calc widget
// that gets pressed. The calculation indexes both the silent-test table and the project's calcok
// flags.
struct Case {
    const char* name;
    std::function<void(AnalysisTest&)> setup;
    const char* button;
    int calculation;
    const char* warning;  // nullptr: the calculation runs
};

}  // namespace

// The setup lambdas receive an AnalysisTest&, so they reach these helpers through static_cast<V&>.
// Calls written as V::set_toggle, V::type and V::choose are made with no fixture object.
class ValidationTest : public AnalysisTest, public ::testing::WithParamInterface<Case> {
public:
    // The steps of the cases, as a user takes them.
    void format_q() { choose("formatbox", 1); }
    // The format is chosen before the raw file loads, so the NoFormat check passes and the
    // raw-data check is the one that decides.
    void raw() {
        format_q();
        load("datafile", write_file("raw.dat", pattern::columns(pattern::sample_intensity)));
    }
    // A flat background of 1.0 at every Q. It satisfies the background check so the cell check
    // that follows can be reached.
    void background() {
        set_toggle("backcorr", true);
        load("backfile", write_file("back.dat", pattern::columns([](double) { return 1.0; })));
    }
    // Input files of S(q), the bending correction and g(r).
    void sq_input() {
        load("qfile", write_file("iq.dat", pattern::columns([](double q) {
                                     return pattern::independent(q) * pattern::structure_factor(q);
                                 })));
    }
    // Picking Breit-Dirac entry 0 passes the recoil check. The integration limit is left empty, so
    // the high angle check decides next.
    void sq_ready() {
        sq_input();
        choose("bdbox", 0);
    }
    void bq_input() { load("qcfile", write_file("fq.dat", pattern::columns(pattern::reduced))); }
    void gr_input() { load("sqfile", write_file("fq.dat", pattern::columns(pattern::reduced))); }
    // A df of 0 sits on the accepted bound of the ">= 0.0" damping check, so GrRuns passes with
    // these three values.
    void gr_ready() {
        gr_input();
        type("rmax", "5");
        type("deltar", "0.01");
        type("df", "0");
    }
    // The Q of the pattern's last point. std::to_string writes it with six decimals, and the
    // at-Qmax case types exactly that text.
    static std::string qmax() { return std::to_string(pattern::q_at(pattern::kPoints - 1)); }
};

TEST_P(ValidationTest, FirstFailedCheckIsShownAlone) {
    const Case& c = GetParam();
    new_applied_project();
    c.setup(*this);
    // Setup itself must raise no message. Otherwise the count after pressing the button would mix
    // setup messages with the check's warning.
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    // Indexed by c.calculation, so the table's order must match the index used for calcok. Each
    // test takes the active project and 0. It returns 1 when every check passes and 0 at the first
    // failure, and in this call it shows nothing.
    static int (*const tests[4])(int, int) = {test_ra, test_sq, test_bq, test_gr};
    EXPECT_EQ(tests[c.calculation](ws.activep, 0), c.warning ? 0 : 1);
    EXPECT_TRUE(seam_.messages.empty()) << "the silent test shows nothing";
    press(c.button);
    if (c.warning) {
        ASSERT_EQ(seam_.messages.size(), 1u);
        EXPECT_EQ(seam_.messages[0].type, MessageType::warning);
        EXPECT_EQ(seam_.messages[0].text, c.warning);
        // A refused calculation leaves its calcok flag at 0. A passing one sets it to 1.
        EXPECT_EQ(active().calcok[c.calculation], 0);
    } else {
        EXPECT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
        EXPECT_EQ(active().calcok[c.calculation], 1);
    }
}

using V = ValidationTest;
// Each case runs as ToolBoxes/ValidationTest.<name>, so the case names must be unique and valid
// test-name characters.
INSTANTIATE_TEST_SUITE_P(
    ToolBoxes, ValidationTest,
    ::testing::Values(
        Case{"NoFormat", [](AnalysisTest&) {}, "Calcra", 0, "Please select a data format"},
        Case{"NoRawData", [](AnalysisTest& t) { static_cast<V&>(t).format_q(); }, "Calcra", 0,
             "A file containing the raw experimental data is required"},
        Case{"NoBackground",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).raw();
                 // The background toggle is on but no background file is loaded.
                 V::set_toggle("backcorr", true);
             },
             "Calcra", 0,
             "You choose to apply background corrections\na file containing the background "
             "information is required"},
        Case{"NoCell",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).raw();
                 static_cast<V&>(t).background();
                 // The background is loaded first so the cell check is the first to fail.
                 V::set_toggle("subscatt", true);
             },
             "Calcra", 0,
             "You choose to apply cell/substrate corrections\na file containing the cell "
             "information is required"},
        Case{"NoSmoothingLevel",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).raw();
                 V::set_toggle("smoothing", true);
             },
             "Calcra", 0, "You choose to use data smoothing\nthe smooth intensity is required"},
        Case{"CorrectionRuns",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).raw();
                 static_cast<V&>(t).background();
                 V::set_toggle("smoothing", true);
                 // Choosing smoothbox entry 1 supplies the smoothing level that NoSmoothingLevel
                 // lacks.
                 V::choose("smoothbox", 1);
             },
             "Calcra", 0, nullptr},
        Case{"NoSqInput", [](AnalysisTest&) {}, "Calcsq", 1,
             "Providing corrected experimental data is required"},
        Case{"NoRecoilFactor", [](AnalysisTest& t) { static_cast<V&>(t).sq_input(); }, "Calcsq", 1,
             "You must choose a Breit-Dirac factor"},
        Case{"NoIntegrationLimit", [](AnalysisTest& t) { static_cast<V&>(t).sq_ready(); }, "Calcsq", 1,
             "You decided to use the High angle method\nIn that case the integration limit must be "
             "> 0.0 and < Qmax"},
        Case{"IntegrationLimitAboveQmax",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).sq_ready();
                 // 16.01 lies just beyond the pattern's last Q, so the high angle limit is
                 // refused.
                 V::type("ham", "16.01");
             },
             "Calcsq", 1,
             "You decided to use the High angle method\nIn that case the integration limit must be "
             "> 0.0 and < Qmax"},
        Case{"IntegrationLimitAtQmax",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).sq_ready();
                 // The limit equal to the last Q is accepted.
                 V::type("ham", V::qmax().c_str());
             },
             "Calcsq", 1, nullptr},
        Case{"NoTrialConstant",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).sq_ready();
                 // Trial and error is switched on with its damping entry still empty.
                 V::set_toggle("checktem", true);
             },
             "Calcsq", 1,
             "You decided to use the trial and error method\nIn that case the damping factor must "
             "be > 0.0"},
        Case{"TrialConstantRuns",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).sq_ready();
                 V::set_toggle("checktem", true);
                 V::type("tem", "0.01");
             },
             "Calcsq", 1, nullptr},
        Case{"NegativeFitEnd",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).sq_ready();
                 V::set_toggle("checkfit", true);
                 // -1 breaks the ">= 0.0" rule for the low-r fit end. 0 is accepted and means the
                 // first peak is read.
                 V::type("fitrmin", "-1");
             },
             "Calcsq", 1, "The end of the low-r fit must be >= 0.0 Å (0: read off the first peak)"},
        Case{"NoBendingInput", [](AnalysisTest&) {}, "Calcbq", 2,
             "Providing experimental q[S(q)-1] data is required"},
        Case{"BendingPointBelow10",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).bq_input();
                 // The four bending cases bracket each bound: 9.99 and 50.01 are refused, while 10
                 // and 50 themselves run.
                 V::type("bcpv", "9.99");
             },
             "Calcbq", 2, "Bending point must be > 10.0 and < 50.0"},
        Case{"BendingPointAbove50",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).bq_input();
                 V::type("bcpv", "50.01");
             },
             "Calcbq", 2, "Bending point must be > 10.0 and < 50.0"},
        Case{"BendingPoint10",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).bq_input();
                 V::type("bcpv", "10");
             },
             "Calcbq", 2, nullptr},
        Case{"BendingPoint50",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).bq_input();
                 V::type("bcpv", "50");
             },
             "Calcbq", 2, nullptr},
        Case{"NoGrInput", [](AnalysisTest&) {}, "Calcgr", 3,
             "Providing reciprocal space data\nin the format Q[S(Q)-1] is required"},
        Case{"NoRmax", [](AnalysisTest& t) { static_cast<V&>(t).gr_input(); }, "Calcgr", 3,
             "Rmax must be > 0.0"},
        Case{"NoDistanceStep",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).gr_ready();
                 // Only the distance step is broken, after gr_ready has made every other g(r)
                 // check pass.
                 V::type("deltar", "0");
             },
             "Calcgr", 3, "δr must be > 0.0"},
        Case{"NegativeDamping",
             [](AnalysisTest& t) {
                 static_cast<V&>(t).gr_ready();
                 V::type("df", "-1");
             },
             "Calcgr", 3, "The damping factor must be >= 0.0"},
        Case{"GrRuns", [](AnalysisTest& t) { static_cast<V&>(t).gr_ready(); }, "Calcgr", 3, nullptr}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Checking one method box clears the other, flips params[2] and swaps which of exp_prop[6] and
// exp_prop[7] reads -10.0. The entry of the method turned off is also desensitized.
TEST_F(AnalysisTest, MethodSwitchesActAsAPair) {
    new_applied_project();
    // 12 is typed into ham first, so the switch to trial and error visibly drops it. exp_prop[7]
    // becomes 0.0 and the tem entry stays empty.
    type("ham", "12");
    set_toggle("checktem", true);
    EXPECT_FALSE(active_toggle("checkham"));
    EXPECT_EQ(active().params[2], 1);
    EXPECT_EQ(active().exp_prop[7], 0.0);
    EXPECT_EQ(active().exp_prop[6], -10.0);
    EXPECT_EQ(entry_text("tem"), "");
    EXPECT_FALSE(sensitive("ham"));
    EXPECT_TRUE(sensitive("tem"));
    // Switching back resets exp_prop[6] to 0.0 rather than restoring 12.
    set_toggle("checkham", true);
    EXPECT_FALSE(active_toggle("checktem"));
    EXPECT_EQ(active().params[2], 0);
    EXPECT_EQ(active().exp_prop[6], 0.0);
    EXPECT_EQ(active().exp_prop[7], -10.0);
    EXPECT_TRUE(sensitive("ham"));
    EXPECT_FALSE(sensitive("tem"));
}
