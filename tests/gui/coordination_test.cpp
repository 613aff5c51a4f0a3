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
};

TEST_F(CoordinationTest, ShellOfTheExampleInTheToolBoxAsInQuolBatch) {
    const std::string report = run_example(path("batch"), {"--shell", "auto:Si-O"});
    const auto [batch_n, batch_sigma] = batch_shell(report);
    ASSERT_TRUE(batch_n > 0.0 && batch_sigma > 0.0) << report;
    // The project without its shell, opened from the project menu.
    seam_.files.push_back(FileChoice{path("batch") + "/raw.nqp", 0});
    gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[1]));
    ASSERT_TRUE(seam_.messages.empty()) << seam_.messages[0].text;
    active().shells.clear();

    // The chain from the raw data, in the tool boxes.
    AnalysisTest::user_open(ui.act[0]);
    AnalysisTest::user_click("Calcra");
    AnalysisTest::user_open(ui.act[1]);
    AnalysisTest::user_click("Calcsq");
    AnalysisTest::user_open(ui.act[3]);
    settle();
    ASSERT_TRUE(seam_.messages.empty()) << seam_.messages[0].text;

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

}  // namespace
