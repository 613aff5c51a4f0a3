// The whole analysis of a pattern of known structure, driven through the tool
// boxes: data format, raw and background files, the data correction, S(q)
// from the corrected data, the bending correction and g(r) from both sources.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "toolbox/toolboxes.h"
#include "analysis_fixture.h"
#include "model/methods.h"
#include "model/projectfile.h"
#include "model/savefile.h"
#include "pattern.h"
#include "curves/registry.h"
#include "project/project.h"
#include "toolbox/calcwindow.h"
#include "base/numbers.h"
#include "base/widgets.h"

namespace {

const curve& curve_at(int r, int c) { return active().curves[r][c]; }

double y_at(const curve& c, double x) {
    const auto& xs = c.data[0];
    const size_t i = std::lower_bound(xs.begin(), xs.end(), x) - xs.begin();
    return c.data[1][std::min(i, xs.size() - 1)];
}

bool same_points(const curve& a, const curve& b) {
    return a.ndata > 0 && a.data[0] == b.data[0] && a.data[1] == b.data[1];
}

}  // namespace

class AnalysisChainTest : public AnalysisTest {
protected:
    // A new project, its settings and its raw data with a background, all
    // given through the dialogs and tool boxes.
    // The results of calculation c can be looked at: its check button opens
    // its list in the curve tool box, where every curve with points has a
    // button that opens the curve's window.
    void expect_viewable(int c, std::initializer_list<int> curves) {
        ASSERT_TRUE(gtk_widget_is_sensitive(ui.check[c])) << c;
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(ui.check[c]), FALSE);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(ui.check[c]), TRUE);
        // The list opens once the expander's animation is over.
        GtkWidget* list = gtk_bin_get_child(GTK_BIN(ui.expand[c]));
        for (int i = 0; i < 200 && !gtk_widget_get_mapped(list); ++i) {
            flush_events();
            g_usleep(10000);
        }
        ASSERT_TRUE(gtk_expander_get_expanded(GTK_EXPANDER(ui.expand[c]))) << c;
        for (int i : curves) {
            curve& r = active().curves[c][i];
            ASSERT_GT(r.ndata, 0) << r.name;
            ASSERT_TRUE(gtk_widget_is_drawable(view_for(r).button)) << r.name;
            ASSERT_TRUE(gtk_widget_is_sensitive(view_for(r).button)) << r.name;
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view_for(r).button), TRUE);
            ASSERT_NE(view_for(r).window, nullptr) << r.name;
            EXPECT_TRUE(gtk_widget_get_visible(view_for(r).window)) << r.name;
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view_for(r).button), FALSE);
        }
    }
};

// Intensities of a synchrotron (near 1e10) give a constant near 1e-10, which
// six decimals would show as 0.000000.
TEST_F(AnalysisChainTest, ATinyConstantIsShownWithItsDigits) {
    new_applied_project();
    displaync(1.868298e-08);
    EXPECT_EQ(active().exp_prop[17], 1.868298e-08);
    EXPECT_EQ(view_text("ncview"), "1.868298e-08");
    displaync(0.010052);
    EXPECT_EQ(view_text("ncview"), "0.010052");
}

// A new project carried through the four tool boxes in the order a user
// works, every entry typed and every button pressed where the user sees it.
TEST_F(AnalysisChainTest, WholeAnalysisFromTheToolBoxes) {
    load_pattern();
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    EXPECT_EQ(curve_at(0, 0).ndata, pattern::kPoints);
    EXPECT_EQ(curve_at(0, 1).ndata, pattern::kPoints);
    EXPECT_EQ(label("datalab"), "sample.dat");
    EXPECT_EQ(label("nldata"), "776  Q points\n Q<sub>max</sub> = 16.000000");
    EXPECT_EQ(label("backlab"), "empty.dat");
    EXPECT_TRUE(active_toggle("racheck"));
    EXPECT_TRUE(gtk_widget_get_sensitive(ui.expand[0]));
    EXPECT_FALSE(sensitive("sqcheck"));

    // S(q) reads the data correction's result; there is none yet.
    user_open(ui.act[1]);
    user_choose("combocor", 1);
    EXPECT_EQ(label("nlsq"), "No data");
    EXPECT_FALSE(active_toggle("sqcheck"));

    user_click("Calcra");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    EXPECT_NE(trace_.str().find("DTEF1="), std::string::npos) << "the diagnostic trace";
    const curve& corrected = curve_at(0, 3);
    ASSERT_GT(corrected.ndata, 700);
    for (double q : {1.0, 4.0, 8.0, 12.0, 15.0}) {
        const double expected = pattern::sample_intensity(q) - pattern::kBackground;
        EXPECT_NEAR(y_at(corrected, q) / expected, 1.0, 0.01) << "Q = " << q;
    }
    EXPECT_EQ(active().calcok[0], 1);
    EXPECT_TRUE(active_toggle("racheck"));
    EXPECT_TRUE(gtk_widget_get_sensitive(view_for(corrected).button));
    // The new result became S(q)'s input, in the open S(q) tool box too.
    EXPECT_TRUE(same_points(curve_at(1, 0), corrected));
    EXPECT_TRUE(active_toggle("sqcheck"));
    EXPECT_EQ(label("nlsq"), std::to_string(corrected.ndata) + " Q points\nQ<sub>max</sub> = " +
                                 format_double(corrected.data[0].back()));
    EXPECT_EQ(label("qlab"), "");

    user_type("ham", "10");
    user_choose("bdbox", 0);
    user_click("Calcsq");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    const double constant = active().exp_prop[17];
    std::cout << "normalisation constant: " << constant << "\n";
    EXPECT_NEAR(constant / pattern::kConstant, 1.0, 0.02);
    EXPECT_EQ(view_text("ncview"), format_double(constant));
    const curve& sq = curve_at(1, 2);
    for (double q = 1.0; q < 15.5; q += 0.5)
        EXPECT_NEAR(y_at(sq, q), pattern::structure_factor(q), 0.05) << "Q = " << q;
    EXPECT_EQ(active().calcok[1], 1);

    // The bending point can be typed as soon as the S(q) result is chosen.
    user_open(ui.act[2]);
    user_choose("combobq", 1);
    EXPECT_TRUE(same_points(curve_at(2, 0), curve_at(1, 1)));
    user_type("bcpv", "10");
    user_click("Calcbq");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    EXPECT_EQ(curve_at(2, 1).ndata, curve_at(2, 0).ndata - 1);
    EXPECT_TRUE(active_toggle("bqcheck"));

    user_open(ui.act[3]);
    user_type("rmax", "10");
    user_type("deltar", "0.01");
    user_type("df", "0.005");
    user_toggle("checkndr", true);
    user_choose("combogr", 1);
    EXPECT_TRUE(same_points(curve_at(3, 0), curve_at(2, 1)));
    user_click("Calcgr");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    const double density = active().exp_prop[18];
    std::cout << "slope density (bending-corrected input): " << density << "\n";
    EXPECT_NEAR(density / pattern::kDensity, 1.0, 0.1);
    EXPECT_EQ(view_text("grview"), format_double(density));
    EXPECT_EQ(curve_at(3, 1).ndata, 999);
    EXPECT_NEAR(x_of_max(curve_at(3, 3), 1.5, 3.0), pattern::kFirstShell, 0.05);
    EXPECT_EQ(curve_at(3, 2).ndata, 0) << "g(r) with the sample density is not computed";

    // g(r) from the S(q) result, with the sample's density this time.
    user_toggle("checkndr", false);
    user_choose("combogr", 2);
    EXPECT_TRUE(same_points(curve_at(3, 0), curve_at(1, 1)));
    user_click("Calcgr");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    EXPECT_EQ(view_text("grview"), "");
    EXPECT_NEAR(x_of_max(curve_at(3, 2), 1.5, 3.0), pattern::kFirstShell, 0.05);
    EXPECT_GT(curve_at(3, 3).ndata, 0) << "the other g(r) keeps its earlier result";
    for (int c = 0; c < 4; ++c) EXPECT_EQ(active().calcok[c], 1) << c;

    // Every result is stored and can be looked at.
    expect_viewable(0, {0, 1, 3});
    expect_viewable(1, {0, 1, 2});
    expect_viewable(2, {0, 1});
    // (The g(r) from the slope density was made from the other input: a new
    // input hid it.)
    expect_viewable(3, {0, 1, 2});
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
}

// The tool boxes and quol-batch take a project's settings to the same
// arguments: the project saved after the whole chain in the tool boxes
// (background, smoothing, additive correction, high angle method, bending,
// slope density) and run by quol-batch gives the same points, bit for bit.
TEST_F(AnalysisChainTest, QuolBatchComputesWhatTheToolBoxesComputed) {
    load_pattern();
    user_toggle("smoothing", true);
    user_choose("smoothbox", 0);
    user_click("Calcra");
    user_open(ui.act[1]);
    user_choose("combocor", 1);
    user_toggle("checkcorr", true);
    user_type("corr", "0.25");
    user_type("ham", "10");
    user_choose("bdbox", 1);
    user_click("Calcsq");
    user_open(ui.act[2]);
    user_choose("combobq", 1);
    user_type("bcpv", "12");
    user_click("Calcbq");
    user_open(ui.act[3]);
    user_type("rmax", "8");
    user_type("deltar", "0.02");
    user_type("df", "0.004");
    user_toggle("checkndr", true);
    user_choose("combogr", 1);
    user_click("Calcgr");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    for (int c = 0; c < 4; ++c) ASSERT_EQ(active().calcok[c], 1) << c;

    const std::string project_path = folder_ + "/chain.nqp";
    model::byte_writer bytes;
    ASSERT_EQ(model::write_project_file(bytes, ws, ws.activep), model::kFileOk);
    ASSERT_EQ(model::replace_file(project_path, bytes.data()), 0);
    const std::string out = folder_ + "/batch";
    std::vector<std::string> args = {QUOL_BATCH_PROGRAM, "--project", project_path, "-o", out};
    std::vector<gchar*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    gint status = -1;
    gchar* errors = nullptr;
    ASSERT_TRUE(g_spawn_sync(folder_.c_str(), argv.data(), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL,
                             nullptr, nullptr, nullptr, &errors, &status, nullptr));
    const std::string messages = errors ? errors : "";
    g_free(errors);
    ASSERT_EQ(status, 0) << messages;

    model::workspace batch;
    ASSERT_EQ(model::open_save(batch, 0, 0, out + "/sample.nqp"), model::kFileOk);
    const project& b = batch.proj[0];
    const project& d = active();
    const auto same_bits = [](const std::vector<double>& x, const std::vector<double>& y) {
        return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
    };
    struct Result { int r, c; };
    for (const Result& x : {Result{0, 3}, Result{1, 1}, Result{1, 2}, Result{2, 1}, Result{3, 1},
                            Result{3, 3}}) {
        const curve& dc = d.curves[x.r][x.c];
        const curve& bc = b.curves[x.r][x.c];
        ASSERT_GT(dc.ndata, 0) << dc.name;
        EXPECT_EQ(bc.ndata, dc.ndata) << dc.name;
        EXPECT_TRUE(same_bits(bc.data[0], dc.data[0]) && same_bits(bc.data[1], dc.data[1])) << dc.name;
    }
    EXPECT_EQ(b.exp_prop, d.exp_prop) << "every setting and the constant and density found";
    EXPECT_EQ(b.params, d.params);
    EXPECT_EQ(b.toggles, d.toggles);
}

// A correction whose result is not finite (reflection without absorption
// divides by zero) stores nothing: the three-line error names the cause, the
// tool box's failure dialogs follow, and the calculation is not complete.
TEST_F(AnalysisChainTest, ANonFiniteResultIsReportedAndNotStored) {
    load_pattern();
    active().exp_prop[1] = 0.0;
    press("Calcra");
    const std::vector<std::string> texts = seam_.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(seam_.messages[0].type, MessageType::error);
    EXPECT_EQ(texts[0].rfind("Data correction: the result is not finite (NaN or infinity)\n"
                             "Subroutine: dr \nCause: the absorption correction at Q = ",
                             0),
              0u)
        << texts[0];
    EXPECT_EQ(texts[1].rfind("My error message", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2], "My warning message");
    EXPECT_EQ(curve_at(0, 3).ndata, 0);
    EXPECT_EQ(active().calcok[0], 0);
    EXPECT_FALSE(active_toggle("sqcheck"));
    // With the absorption back the same data correct.
    seam_.messages.clear();
    active().exp_prop[1] = 50.0;
    press("Calcra");
    EXPECT_TRUE(seam_.messages.empty());
    EXPECT_GT(curve_at(0, 3).ndata, 700);
}

// Storing a curve whose copy cannot be allocated shows the three-line error,
// leaves the curve without points and reports the failure. A child process
// under an address-space limit just above its size runs out of memory.
TEST_F(AnalysisChainTest, AStoreBeyondTheMemoryIsReported) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer reserves the address space beforehand";
#endif
    load_pattern();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = static_cast<rlim_t>(pages) * sysconf(_SC_PAGE_SIZE) + (rlim_t{256} << 20);
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        // 2^29 points (4 GB a column); only the first is ever read.
        const double point = 1.0;
        const bool stored = save_curve(1 << 29, &point, &point, 0, 0);
        const bool reported = seam_.messages.size() == 1 &&
                              seam_.texts()[0].rfind("Impossible to allocate memory\n"
                                                     "Subroutine: save_curve\nTable: data\n",
                                                     0) == 0;
        _exit(!stored && reported && curve_at(0, 0).ndata == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(AnalysisChainTest, RunningShowsTheWaitingWindowAndGivesTheInterfaceBack) {
    load_pattern();
    // The status bar, the waiting window and the dimmed tool box are there
    // while the routine runs: observe them when the result is stored, which
    // makes the result's check button sensitive.
    struct Spy {
        bool popup = false, dimmed = false, calc_off = false;
        static void on_sensitive(GObject*, GParamSpec*, gpointer data) {
            auto* spy = static_cast<Spy*>(data);
            spy->popup = pop && gtk_widget_get_visible(pop);
            spy->dimmed = gtk_window_get_opacity(GTK_WINDOW(ui.dialog[0])) < 0.8;
            spy->calc_off = !gtk_widget_get_sensitive(ui.calc[0]) && !gtk_widget_get_sensitive(ui.iow[0]);
        }
    } spy;
    GtkWidget* result_button = view_for(curve_at(0, 3)).button;
    ASSERT_FALSE(gtk_widget_get_sensitive(result_button));
    const gulong id = g_signal_connect(result_button, "notify::sensitive",
                                       G_CALLBACK(Spy::on_sensitive), &spy);
    press("Calcra");
    g_signal_handler_disconnect(result_button, id);
    EXPECT_TRUE(spy.popup);
    EXPECT_TRUE(spy.dimmed);
    EXPECT_TRUE(spy.calc_off);
    EXPECT_EQ(pop, nullptr);
    EXPECT_DOUBLE_EQ(gtk_window_get_opacity(GTK_WINDOW(ui.dialog[0])), 1.0);
    EXPECT_TRUE(gtk_widget_get_sensitive(ui.calc[0]));
    EXPECT_TRUE(gtk_widget_get_sensitive(ui.iow[0]));
}

// The low-r fit chosen in the tool boxes with the Lorch window: S(q) takes
// the fitted constant, g(r) the fitted density, and quol-batch run on the
// saved project computes the same, bit for bit.
TEST_F(AnalysisChainTest, TheLowRFitOfTheToolBoxesIsQuolBatchs) {
    load_pattern();
    user_click("Calcra");
    // The fit transforms with g(r)'s window, chosen first.
    user_open(ui.act[3]);
    ASSERT_TRUE(reachable("df"));
    user_choose("grwindow", model::kWindowLorch);
    user_open(ui.act[1]);
    user_choose("combocor", 1);
    user_choose("bdbox", 1);
    user_toggle("checkfit", true);
    user_type("fitrmin", "1.3");
    user_click("Calcsq");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    const model::density_fit_result fit = active().fit;
    std::cout << "fitted density " << fit.rho << " +- " << fit.rho_error << ", K " << fit.k << "\n";
    EXPECT_NEAR(fit.rho / pattern::kDensity, 1.0, 0.05);
    EXPECT_EQ(view_text("ncview"), format_result(fit.k));
    user_open(ui.act[3]);
    user_type("rmax", "8");
    user_type("deltar", "0.02");
    // The Lorch function has no damping: its entry is greyed out.
    EXPECT_FALSE(gtk_widget_is_sensitive(widget("df")));
    user_toggle("checkfitdens", true);
    user_choose("combogr", 2);
    user_click("Calcgr");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    ASSERT_GT(curve_at(3, 2).ndata, 0) << "g(r) with the fitted density";
    // The clicks are the project's settings, which the saved file carries.
    EXPECT_EQ(model::normalisation_method(active()), model::kMethodLowRFit);
    EXPECT_EQ(model::density_source(active()), model::kDensityLowRFit);
    EXPECT_EQ(active().fit_rmin, 1.3);
    EXPECT_EQ(active().window, model::kWindowLorch);

    const std::string project_path = folder_ + "/fit.nqp";
    model::byte_writer bytes;
    ASSERT_EQ(model::write_project_file(bytes, ws, ws.activep), model::kFileOk);
    ASSERT_EQ(model::replace_file(project_path, bytes.data()), 0);
    const std::string out = folder_ + "/batch";
    std::vector<std::string> args = {QUOL_BATCH_PROGRAM, "--project", project_path, "-o", out};
    std::vector<gchar*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    gint status = -1;
    gchar* errors = nullptr;
    ASSERT_TRUE(g_spawn_sync(folder_.c_str(), argv.data(), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL,
                             nullptr, nullptr, nullptr, &errors, &status, nullptr));
    const std::string messages = errors ? errors : "";
    g_free(errors);
    ASSERT_EQ(status, 0) << messages;
    model::workspace batch;
    ASSERT_EQ(model::open_save(batch, 0, 0, out + "/sample.nqp"), model::kFileOk);
    const project& b = batch.proj[0];
    EXPECT_EQ(b.fit.rho, fit.rho);
    EXPECT_EQ(b.fit.k, fit.k);
    for (const auto& [r, c] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{3, 2}}) {
        const curve& dc = active().curves[r][c];
        ASSERT_GT(dc.ndata, 0) << dc.name;
        EXPECT_EQ(b.curves[r][c].data[1], dc.data[1]) << dc.name;
    }
}
