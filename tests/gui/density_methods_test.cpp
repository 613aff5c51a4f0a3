// The normalisation by the sum rule and by the low-r fit, and g(r) with the
// fitted density, chosen and run in the tool boxes on the bundled SiO2
// example (a model of known density 0.0662 atoms/Å³) as a user does: the
// example run once by quol-batch, its project opened from the project menu.
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "../support/c_number.h"
#include "analysis_fixture.h"
#include "model/calculations.h"
#include "model/errorchain.h"
#include "model/methods.h"
#include "project/project.h"
#include "base/numbers.h"
#include "base/widgets.h"

namespace {

constexpr double kExampleDensity = 0.0662;

// The value and error after `label` in "label 0.02500 ± 0.00003".
struct WithError {
    double value = NAN, error = NAN;
};

WithError shown_after(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return {};
    const std::string rest = text.substr(at + label.size());
    const std::size_t pm = rest.find("±");
    if (pm == std::string::npos) return {c_number(rest), NAN};
    return {c_number(rest), c_number(rest.substr(pm + std::string("±").size()))};
}

// The density g(r) was computed with, from g = 1 + G / (4π ρ r) where g(r)
// differs most from 1 between 1 and 8 Å.
double density_of_gr(const curve& big_g, const curve& g) {
    double best = 0.0, rho = NAN;
    for (int i = 0; i < g.ndata && i < big_g.ndata; ++i) {
        const double r = g.data[0][i], d = g.data[1][i] - 1.0;
        if (r > 1.0 && r < 8.0 && std::fabs(d) > best) {
            best = std::fabs(d);
            rho = big_g.data[1][i] / (4.0 * M_PI * r * d);
        }
    }
    return rho;
}

}  // namespace

class DensityMethodsTest : public AnalysisTest {
protected:
    // The example run by quol-batch, its project opened through the menu.
    void open_example() {
        const std::string out = folder_ + "/example";
        run_example(out);
        ASSERT_FALSE(HasFailure());
        open_project_file(out + "/raw.nqp");
    }

    void open_project_file(const std::string& path) {
        seam_.files.push_back(FileChoice{path, 0});
        gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[1]));
        ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
        ASSERT_EQ(active().path, path);
    }

    static std::string result() { return label("fitresult"); }
};

// Low-r fit in S(q), its density in g(r), then the project saved, closed and
// opened again with every choice and the fit as they were.
TEST_F(DensityMethodsTest, TheLowRFitAndItsDensityFromTheToolBoxes) {
    ASSERT_NO_FATAL_FAILURE(open_example());
    user_open(ui.act[1]);
    EXPECT_EQ(result(), "") << "the example's S(q) is normalised at high angle";
    EXPECT_FALSE(sensitive("fitrmin"));
    user_toggle("checkfit", true);
    EXPECT_FALSE(active_toggle("checkham"));
    EXPECT_FALSE(sensitive("ham"));
    EXPECT_EQ(entry_text("fitrmin"), "1.000000") << "the default end of the fit";
    // A range beyond the first peak (Si-O, 1.62 Å) is refused with the reason.
    user_type("fitrmin", "2");
    user_click("Calcsq");
    ASSERT_FALSE(seam_.messages.empty());
    EXPECT_EQ(seam_.messages[0].type, MessageType::error);
    EXPECT_EQ(seam_.texts()[0].rfind("The fit range reaches the first peak of G(r)", 0), 0u) << seam_.texts()[0];
    EXPECT_EQ(active().calcok[1], 0);
    EXPECT_EQ(result(), "");
    seam_.messages.clear();
    user_type("fitrmin", "1.3");
    user_click("Calcsq");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];

    const std::string shown = result();
    std::cerr << shown << "\n";
    const WithError k = shown_after(shown, "K = ");
    const WithError rho = shown_after(shown, "ρ = ");
    EXPECT_NEAR(rho.value / kExampleDensity, 1.0, 0.02) << shown;
    EXPECT_GT(rho.error, 0.0) << shown;
    EXPECT_LT(rho.error, 0.02 * kExampleDensity) << shown;
    EXPECT_GT(k.error, 0.0) << shown;
    // What the box shows is what S(q) was normalised with, to the digits shown.
    const model::density_fit_result& fit = active().fit;
    EXPECT_NEAR(k.value, fit.k, k.error) << shown;
    EXPECT_NEAR(rho.value, fit.rho, rho.error) << shown;
    EXPECT_EQ(view_text("ncview"), format_result(fit.k));
    EXPECT_NE(shown.find("from 0.100000 to 1.300000 Å"), std::string::npos) << shown;
    EXPECT_NE(shown.find("g/cm³"), std::string::npos) << shown;
    EXPECT_NE(shown.find("rms residual"), std::string::npos) << shown;

    // g(r): the fitted density is a source now; choosing it leaves the slope's.
    user_open(ui.act[3]);
    ASSERT_TRUE(active_toggle("checkndr")) << "the example takes the slope density";
    user_toggle("checkfitdens", true);
    EXPECT_FALSE(active_toggle("checkndr"));
    user_click("Calcgr");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    const curve& g = active().curves[3][2];
    ASSERT_GT(g.ndata, 0) << "g(r) with the density chosen";
    EXPECT_NEAR(density_of_gr(active().curves[3][1], g) / fit.rho, 1.0, 1e-5);
    // The run's errors know the constant's and the fitted density's, from
    // the fit's curves that S(q) stored.
    ASSERT_TRUE(active().errors);
    EXPECT_GT(active().errors->constant_sigma(), 0.0);
    EXPECT_GT(active().errors->fitted_density_sigma(), 0.0);
    EXPECT_LT(active().errors->fitted_density_sigma(), fit.rho_error) << "the example's counts are many";

    // Saved, closed and opened again: the choices and the fit come back.
    const std::string path = active().path;
    gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[2]));
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[4]));
    ASSERT_FALSE(has_active_project());
    ASSERT_NO_FATAL_FAILURE(open_project_file(path));
    EXPECT_TRUE(active_toggle("checkfit"));
    EXPECT_FALSE(active_toggle("checkham"));
    EXPECT_EQ(entry_text("fitrmin"), "1.300000");
    EXPECT_EQ(result(), shown);
    EXPECT_TRUE(active_toggle("checkfitdens"));
    EXPECT_FALSE(active_toggle("checkndr"));
}

// The low-r fit's G(r) and its line are results of S(q): over the fit range,
// apart by the rms residual the box shows, plotted from the curve list, and
// kept by the project file.
TEST_F(DensityMethodsTest, TheFitCurvesArePlottedAndKept) {
    ASSERT_NO_FATAL_FAILURE(open_example());
    user_open(ui.act[1]);
    user_toggle("checkfit", true);
    user_type("fitrmin", "1.2");
    user_click("Calcsq");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    const curve& g = active().curves[1][model::kFitCurve];
    const curve& line = active().curves[1][model::kFitLine];
    const model::density_fit_result& fit = active().fit;
    ASSERT_GT(g.ndata, 50);
    ASSERT_EQ(line.data[0], g.data[0]);
    EXPECT_NEAR(g.data[0].front(), fit.r0, 1e-9);
    EXPECT_NEAR(g.data[0].back(), 1.2, 1e-9);
    double rss = 0.0;
    for (int j = 0; j < g.ndata; ++j) {
        EXPECT_NEAR(line.data[1][j], -4.0 * M_PI * fit.rho * g.data[0][j], 1e-12);
        rss += std::pow(g.data[1][j] - line.data[1][j], 2);
    }
    const double shown = c_number(result().substr(result().find("rms residual of G(r): ") + 23));
    EXPECT_NEAR(std::sqrt(rss / g.ndata), shown, 1e-6) << result();  // shown to 6 decimals
    EXPECT_EQ(g.name, "G(r) in the low-r fit");
    EXPECT_EQ(g.x_axis_title, "r [Å]");

    // Plotted from S(q)'s curve list like its other results.
    for (const curve* c : {&g, &line}) {
        ASSERT_TRUE(gtk_widget_is_sensitive(view_for(*c).button)) << c->name;
        EXPECT_EQ(gtk_button_get_label(GTK_BUTTON(view_for(*c).button)), c->name);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view_for(*c).button), TRUE);
        flush_events();
        ASSERT_NE(view_for(*c).window, nullptr) << c->name;
        EXPECT_TRUE(gtk_widget_get_visible(view_for(*c).window)) << c->name;
    }

    // Saved, closed and opened again: both come back, and plot.
    const std::vector<double> r = g.data[0], y = g.data[1], on_line = line.data[1];
    const std::string path = active().path;
    gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[2]));
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[4]));
    ASSERT_NO_FATAL_FAILURE(open_project_file(path));
    const curve& back = active().curves[1][model::kFitCurve];
    EXPECT_EQ(back.data[0], r);
    EXPECT_EQ(back.data[1], y);
    EXPECT_EQ(active().curves[1][model::kFitLine].data[1], on_line);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(ui.check[1]), TRUE);
    flush_events();
    ASSERT_TRUE(gtk_widget_is_sensitive(view_for(back).button));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view_for(back).button), TRUE);
    flush_events();
    ASSERT_NE(view_for(back).window, nullptr);
    EXPECT_TRUE(gtk_widget_get_visible(view_for(back).window));
}

// The sum rule needs the sample density: without it the check before the run
// asks for it; with it the box shows its constant beside the high angle one,
// which agree to 1 % on the example.
TEST_F(DensityMethodsTest, TheSumRuleShowsBothConstants) {
    ASSERT_NO_FATAL_FAILURE(open_example());
    user_open(ui.act[1]);
    user_toggle("checkkmn", true);
    EXPECT_TRUE(sensitive("ham")) << "the high angle limit of the comparison";
    EXPECT_FALSE(sensitive("fitrmin"));
    user_click("Calcsq");
    EXPECT_EQ(seam_.texts(), std::vector<std::string>{"The Krogh-Moe/Norman sum rule needs the sample density\n"
                                                      "Please give it (> 0.0 atoms/Å^3) in the experiment settings"});
    EXPECT_EQ(result(), "");
    seam_.messages.clear();

    user_open(GTK_ACTION(object("esettings")));
    user_type("density", "0.0662");
    user_click("settingsapply");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    user_click("Calcsq");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    const std::string shown = result();
    std::cerr << shown << "\n";
    const double sum_rule = shown_after(shown, "Krogh-Moe/Norman: K = ").value;
    const double high_angle = shown_after(shown, "Å⁻¹): K = ").value;
    EXPECT_EQ(sum_rule, c_number(format_result(active().fit.k))) << shown;
    EXPECT_NE(shown.find("High angle (from 11.000000 Å⁻¹)"), std::string::npos) << shown;
    EXPECT_NEAR(sum_rule / high_angle, 1.0, 0.01) << shown;
    EXPECT_EQ(view_text("ncview"), format_result(active().fit.k));
}

// Values with their errors as the tool box shows them: to the decimal of the
// error's first digit, with a decimal point under any locale.
TEST(FormatWithError, RoundsToTheErrorsFirstDigit) {
    const struct {
        double value, error;
        const char* shown;
    } cases[] = {
        {0.0250041, 4.6e-6, "0.025004 ± 0.000005"},
        {0.06672, 0.00077, "0.0667 ± 0.0008"},
        {2.2049, 0.031, "2.20 ± 0.03"},
        {1234.4, 20.0, "1234 ± 20"},
        {0.5, 0.0, "0.500000 ± 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_with_error(c.value, c.error), c.shown) << c.value;
}
