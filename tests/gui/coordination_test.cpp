// The coordination numbers of the bundled SiO2 example in the g(r) tool box:
// the project quol-batch makes of it opened, the chain run from the tool
// boxes, a shell defined and its N ± sigma read from the box, N(r) plotted
// and the sigma band of G(r) switched on in the curve editor.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "../support/c_number.h"
#include "curves/registry.h"
#include "editor_fixture.h"
#include "analysis/coordination.h"
#include "analysis/peaks.h"
#include "model/firstpeaks.h"
#include "model/report.h"
#include "model/calculations.h"
#include "model/errorchain.h"
#include "model/shells.h"
#include "model/uncertain.h"
#include "project/project.h"
#include "base/numbers.h"
#include "base/widgets.h"

namespace {

// "shell 1 Si-O 1.29-1.94 Å: 4.087148 ± 0.03078584 ...": N and its sigma.
std::pair<double, double> batch_shell(const std::string& report) {
    const std::size_t line = report.find("shell 1 ");
    const std::size_t colon = report.find(": ", line);
    const std::size_t pm = report.find("\u00b1", colon);
    if (line == std::string::npos || colon == std::string::npos || pm == std::string::npos)
        return {NAN, NAN};
    return {c_number(report.substr(colon + 2)), c_number(report.substr(pm + 2))};
}

class CoordinationTest : public EditorTest {
protected:
    void TearDown() override {
        std::filesystem::remove_all(path("batch"));
        EditorTest::TearDown();
    }

    GtkWidget* row_widget(const char* name) {
        GtkWidget* w = named(ui.dialog[3], name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // quol-batch's run of the example with `options`, its project opened
    // from the project menu; returns what quol-batch printed.
    std::string open_batch_example(const std::vector<std::string>& options) {
        const std::string report = run_example(path("batch"), options);
        seam_.files.push_back(FileChoice{path("batch") + "/raw.nqp", 0});
        gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[1]));
        EXPECT_TRUE(seam_.messages.empty()) << seam_.messages[0].text;
        return report;
    }

    // The chain from the raw data in the tool boxes up to S(q); the g(r)
    // tool box is open after it.
    void run_to_sq() {
        AnalysisTest::user_open(ui.act[0]);
        AnalysisTest::user_click("Calcra");
        AnalysisTest::user_open(ui.act[1]);
        AnalysisTest::user_click("Calcsq");
        AnalysisTest::user_open(ui.act[3]);
        settle();
        ASSERT_TRUE(seam_.messages.empty()) << seam_.messages[0].text;
    }
};

TEST_F(CoordinationTest, ShellOfTheExampleInTheToolBoxAsInQuolBatch) {
    const std::string report = open_batch_example({"--shell", "auto:Si-O"});
    const auto [batch_n, batch_sigma] = batch_shell(report);
    ASSERT_TRUE(batch_n > 0.0 && batch_sigma > 0.0) << report;
    // The project without its shell; the chain from the raw data.
    active().shells.clear();
    ASSERT_NO_FATAL_FAILURE(run_to_sq());

    // A shell around the first peak, then its pair: Si-O (after all atoms,
    // Si-Si).
    AnalysisTest::user_click("shelladd");
    settle();
    ASSERT_EQ(active().shells.size(), 1u);
    EXPECT_TRUE(active().shells[0].automatic);
    GtkWidget* pair = row_widget("shellpair_1");
    ASSERT_TRUE(pair);
    gtk_combo_box_set_active(GTK_COMBO_BOX(pair), 2);
    settle();
    EXPECT_EQ(active().shells[0].i, 0);
    EXPECT_EQ(active().shells[0].j, 1);
    // The weight shows before the run.
    EXPECT_EQ(gtk_label_get_text(GTK_LABEL(row_widget("shellweight_1"))),
              format_exact(std::round(*model::pair_weight(active(), active().shells[0]) * 1e4) / 1e4));

    AnalysisTest::user_click("Calcgr");
    settle();
    ASSERT_TRUE(seam_.messages.empty()) << seam_.messages[0].text;
    const std::optional<model::shell_value> v = model::evaluate_shell(active(), active().shells[0]);
    ASSERT_TRUE(v && v->has_error);
    EXPECT_NEAR(v->n, batch_n, 1e-6 * batch_n);
    EXPECT_NEAR(v->error, batch_sigma, 1e-6 * batch_sigma);
    EXPECT_TRUE(v->estimated) << "the example's raw data are two columns";
    const std::string shown = gtk_label_get_text(GTK_LABEL(row_widget("shellvalue_1")));
    EXPECT_EQ(shown, "N = " + model::value_with_error(batch_n, batch_sigma) + " (σ estimate)");
    // The limits found are shown in the entries.
    EXPECT_EQ(gtk_entry_get_text(GTK_ENTRY(row_widget("shellr1_1"))), format_exact(v->r1));
    EXPECT_EQ(gtk_entry_get_text(GTK_ENTRY(row_widget("shellr2_1"))), format_exact(v->r2));

    // N(r) is a result of g(r), with its sigma: at each distance that of
    // the shell from the first distance on.
    const curve& n = curve_at(3, model::kRunningCoordination);
    const curve& big_g = curve_at(3, 1);
    ASSERT_EQ(n.ndata, big_g.ndata);
    ASSERT_EQ(n.sigma.size(), static_cast<size_t>(n.ndata));
    const std::size_t j = static_cast<std::size_t>(n.ndata / 5);
    const ShellLimits to_j{big_g.data[0][0], big_g.data[0][j]};
    const model::ErrorChain& chain = *active().errors;
    EXPECT_NEAR(n.sigma[j], chain.with_density(shell_weights(big_g.data[0], to_j), shell_volume(to_j)),
                1e-9 * n.sigma[j]);
    EXPECT_GT(n.sigma[j], 0.0);
    // Plotted from the curve tool box.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(ui.check[3]), TRUE);
    settle();
    ASSERT_TRUE(gtk_widget_is_sensitive(view_for(n).button));
    show(3, model::kRunningCoordination);
    ASSERT_NE(view_for(n).window, nullptr);
    EXPECT_TRUE(gtk_widget_get_visible(view_for(n).window));

    // G(r) carries its sigma: its band is switched on in the curve editor.
    curve& g = show(3, 1);
    ASSERT_EQ(g.sigma.size(), static_cast<size_t>(g.ndata));
    EXPECT_EQ(g.sigma_band, 0);
    edit(g, [&] {
        EXPECT_TRUE(gtk_widget_is_sensitive(control("sigmaband")));
        tick("sigmaband", true);
    });
    EXPECT_EQ(g.sigma_band, 1);
    EXPECT_TRUE(active().changed);
    // g(r)'s input has no sigma: the switch is offered only where there is one.
    curve& input = show(3, 0);
    ASSERT_TRUE(input.sigma.empty());
    edit(input, [&] { EXPECT_FALSE(gtk_widget_is_sensitive(control("sigmaband"))); });
}

// The project quol-batch writes keeps the errors of its run: opened in the
// desktop, its shell and G(r)'s first peak show them before anything runs
// again, as quol-batch reported them, and G(r) can draw its band.
TEST_F(CoordinationTest, QuolBatchsProjectOpensWithItsErrors) {
    const std::string report = open_batch_example({"--sigma", "counts", "--shell", "auto:Si-O"});
    const auto [batch_n, batch_sigma] = batch_shell(report);
    ASSERT_TRUE(batch_n > 0.0 && batch_sigma > 0.0) << report;
    AnalysisTest::user_open(ui.act[3]);
    settle();
    EXPECT_EQ(gtk_label_get_text(GTK_LABEL(row_widget("shellvalue_1"))),
              "N = " + model::value_with_error(batch_n, batch_sigma));
    const curve& big_g = curve_at(3, 1);
    EXPECT_EQ(big_g.sigma.size(), static_cast<std::size_t>(big_g.ndata));
    const std::optional<model::peak_value> peak = model::gr_first_peak_of(active());
    ASSERT_TRUE(peak && peak->error);
    EXPECT_EQ(AnalysisTest::label("grpeak"),
              "First peak of G(r): " + model::value_with_error(peak->position, *peak->error) + " Å");
    EXPECT_FALSE(active().changed);
}

// The first peaks of S(Q) and G(r) in the S(q) and g(r) tool boxes: the
// position alone until a g(r) run propagates the errors, then with its
// deviation, as the model computes them; a new S(Q) is without one again.
TEST_F(CoordinationTest, FirstPeaksWithTheirErrorsInTheToolBoxes) {
    open_batch_example({});
    ASSERT_NO_FATAL_FAILURE(run_to_sq());
    const curve& s = curve_at(1, 2);
    const std::optional<model::peak_value> alone = model::sq_first_peak_of(active());
    ASSERT_TRUE(alone);
    EXPECT_FALSE(alone->error);
    EXPECT_EQ(alone->position, sq_first_peak(s.data[0], s.data[1]));
    EXPECT_EQ(AnalysisTest::label("sqpeak"),
              "First peak of S(Q): " + model::value_with_error(alone->position, 0.0) + " Å⁻¹");

    AnalysisTest::user_click("Calcgr");
    settle();
    ASSERT_TRUE(seam_.messages.empty()) << seam_.messages[0].text;
    const curve& big_g = curve_at(3, 1);
    struct Case {
        const char* label;
        std::optional<model::peak_value> peak;
        std::optional<double> position;
        const char* text;
    } cases[] = {
        {"sqpeak", model::sq_first_peak_of(active()), sq_first_peak(s.data[0], s.data[1]),
         "First peak of S(Q): "},
        {"grpeak", model::gr_first_peak_of(active()), gr_first_peak(big_g.data[0], big_g.data[1]),
         "First peak of G(r): "},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.peak && c.peak->error) << c.label;
        EXPECT_EQ(c.peak->position, c.position) << c.label;
        EXPECT_GT(*c.peak->error, 0.0) << c.label;
        EXPECT_LT(*c.peak->error, 0.01) << c.label;
        EXPECT_TRUE(c.peak->estimated) << "the example's raw data are two columns";
        const std::string shown = AnalysisTest::label(c.label);
        EXPECT_EQ(shown, c.text + model::value_with_error(c.peak->position, *c.peak->error) +
                             (c.label[0] == 's' ? " Å⁻¹" : " Å") + " (σ estimate)");
        EXPECT_NE(shown.find(" ± "), std::string::npos) << shown;
        // The project's report gives it alike.
        std::string report;
        for (const model::run& run : model::workinfo(ws, ws.activep, c.label[0] == 's' ? 6 : 8))
            report += run.text;
        EXPECT_NE(report.find(model::value_with_error(c.peak->position, *c.peak->error) + "\t"),
                  std::string::npos) << report;
    }
    EXPECT_EQ(cases[0].peak->position, alone->position) << "the same S(Q)";
    // Si-O of the glass.
    EXPECT_NEAR(cases[1].peak->position, 1.61, 0.03);

    // S(q) again: its new S(Q) has no propagated errors until g(r) runs.
    AnalysisTest::user_open(ui.act[1]);
    AnalysisTest::user_click("Calcsq");
    settle();
    EXPECT_EQ(AnalysisTest::label("sqpeak").find("±"), std::string::npos) << AnalysisTest::label("sqpeak");
}

// A project saved after a g(r) run with a chosen sigma source and a shell,
// closed and opened again: the shell and the first peaks show their values
// with the same deviations, G(r) keeps its band and N(r) its sigma; quol-batch
// run from the saved project gives the shell as the desktop showed it.
TEST_F(CoordinationTest, ErrorsComeBackWithTheSavedProject) {
    open_batch_example({});
    ASSERT_NO_FATAL_FAILURE(run_to_sq());
    AnalysisTest::user_choose("sigmasource", 1);  // counts
    AnalysisTest::user_click("shelladd");
    settle();
    gtk_combo_box_set_active(GTK_COMBO_BOX(row_widget("shellpair_1")), 2);  // Si-O
    settle();
    AnalysisTest::user_click("Calcgr");
    settle();
    ASSERT_TRUE(seam_.messages.empty()) << seam_.messages[0].text;
    curve& g = show(3, 1);
    edit(g, [&] { tick("sigmaband", true); });
    const std::optional<model::shell_value> before = model::evaluate_shell(active(), active().shells[0]);
    ASSERT_TRUE(before && before->has_error);
    EXPECT_FALSE(before->estimated) << "counts";
    const char* const labels[] = {"sqpeak", "grpeak"};
    std::vector<std::string> shown;
    for (const char* l : labels) shown.push_back(AnalysisTest::label(l));
    shown.push_back(gtk_label_get_text(GTK_LABEL(row_widget("shellvalue_1"))));
    for (const std::string& text : shown) ASSERT_NE(text.find(" ± "), std::string::npos) << text;
    const std::vector<double> n_sigma = curve_at(3, model::kRunningCoordination).sigma;
    ASSERT_FALSE(n_sigma.empty());

    const std::string saved = path("saved.nqp");
    seam_.files.push_back(FileChoice{saved, 0});
    gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[3]));  // Save as
    ASSERT_TRUE(seam_.messages.empty()) << seam_.messages[0].text;
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(active().changed);
    const int open = ws.nprojects();
    gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[4]));  // Close
    ASSERT_TRUE(seam_.save_questions.empty()) << seam_.save_questions[0];
    ASSERT_EQ(ws.nprojects(), open - 1);
    seam_.files.push_back(FileChoice{saved, 0});
    gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[1]));  // Open
    settle();
    ASSERT_TRUE(seam_.messages.empty()) << seam_.messages[0].text;
    ASSERT_EQ(active().path, saved);
    EXPECT_FALSE(active().changed);
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(widget("sigmasource"))), 1);
    for (std::size_t k = 0; k < 2; ++k) EXPECT_EQ(AnalysisTest::label(labels[k]), shown[k]);
    EXPECT_EQ(gtk_label_get_text(GTK_LABEL(row_widget("shellvalue_1"))), shown[2]);
    const curve& big_g = curve_at(3, 1);
    EXPECT_EQ(big_g.sigma_band, 1);
    EXPECT_EQ(big_g.sigma.size(), static_cast<std::size_t>(big_g.ndata)) << "the band draws";
    const std::vector<double>& n_again = curve_at(3, model::kRunningCoordination).sigma;
    ASSERT_EQ(n_again.size(), n_sigma.size());
    for (std::size_t j = 0; j < n_sigma.size(); j += 50) EXPECT_NEAR(n_again[j], n_sigma[j], 1e-12 + 1e-9 * n_sigma[j]);

    // quol-batch takes the shell and the sigma source from the project.
    const auto [n, sigma] = batch_shell(run_example(path("again"), {"--project", saved}));
    EXPECT_NEAR(n, before->n, 1e-6 * before->n);
    EXPECT_NEAR(sigma, before->error, 1e-6 * before->error);
    std::filesystem::remove_all(path("again"));
}

}  // namespace
