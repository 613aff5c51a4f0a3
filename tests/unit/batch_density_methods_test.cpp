// quol-batch's normalisation methods and the low-r density fit, run as a
// user runs them: on the bundled example (a model of known density 0.0662
// atoms/Angstrom^3 and known constant) and on the measured silica glass
// (tests/data/sio2_glass, density 0.0662).
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/c_number.h"
#include "../support/file_contents.h"
#include "resultcurve.h"
#include "model/methods.h"
#include "model/projectfile.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRho = 0.0662;

fs::path scratch(const char* name) {
    const fs::path dir = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string batch(const std::string& options, const fs::path& out, int& status) {
    const fs::path report = out / "report.txt";
    status = run(std::string(QUOL_BINARY_DIR) + "/quol-batch " + options + " -o " + out.string() + " > " +
                 report.string() + " 2>&1");
    return file_contents(report);
}

// The number after `label` in a report; NaN when there is none.
double reported(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    return at == std::string::npos ? std::nan("") : c_number(text.substr(at + label.size()));
}

std::vector<std::string> tab_fields(const std::string& line) {
    std::vector<std::string> f(1);
    for (char c : line) c == '\t' ? f.emplace_back() : f.back() += c;
    return f;
}

const std::string kExample = std::string(QUOL_SOURCE_DIR) + "/examples/sio2/";
const std::string kSilica = std::string(QUOL_SOURCE_DIR) + "/tests/data/sio2_glass/";

// The measured glass: in Q from a synchrotron (wavelength not documented),
// background at scale 1, the set-up artefact above 14.4 left out of the
// transform.
std::string silica_options(const std::string& method) {
    return "--species Si:0.333333,O:0.666667 --wavelength 0.3 --mu-sample 0 --geometry transmission"
           " --polarisation linear --compton in --format q --background " + kSilica + "SiO2_bkg.xy"
           " --recoil 1 --rmax 10 --dr 0.01 --damping 0.005 --qmax 14.4 " + method + " " + kSilica + "SiO2.xy";
}

// fit.dat read back: G(r) over the fit range the run reports, its line's
// density that of the run, and G(r) off that line by the rms residual reported.
void expect_fit_file(const fs::path& file, const std::string& report, double rho) {
    Curve g;
    ASSERT_TRUE(read_result_curve(file.string(), g)) << file;
    const std::size_t range = report.find("low-r fit, ");
    ASSERT_NE(range, std::string::npos) << report;
    const double r0 = c_number(report.substr(range + 11));
    const double r_min = c_number(report.substr(report.find(" to ", range) + 4));
    EXPECT_NEAR(g.x.front(), r0, 1e-6);
    EXPECT_NEAR(g.x.back(), r_min, 1e-6);
    EXPECT_GT(g.x.size(), 20u);
    EXPECT_NEAR(reported(file_contents(file), "rho = ") / rho, 1.0, 1e-6);
    double rss = 0.0;
    for (std::size_t j = 0; j < g.x.size(); ++j) rss += std::pow(g.y[j] + 4.0 * M_PI * rho * g.x[j], 2);
    const double residual = reported(report, "rms residual ");
    EXPECT_NEAR(std::sqrt(rss / static_cast<double>(g.x.size())) / residual, 1.0, 0.01) << report;
}

TEST(BatchDensityMethods, FittedDensityOfTheExampleAndTheMeasuredGlass) {
    const struct {
        const char* what;
        std::string options;
        double tolerance;
    } cases[] = {
        {"example, fit to 1.3", "--settings " + kExample + "settings --normalisation fit --fit-rmin 1.3", 0.02},
        {"example, fit to the first peak", "--settings " + kExample + "settings --normalisation fit --fit-rmin 0", 0.02},
        {"example, Lorch", "--settings " + kExample + "settings --normalisation fit --window lorch --fit-rmin 0", 0.02},
        {"measured glass", silica_options("--normalisation fit --fit-rmin 1.3"), 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path out = scratch("quol_density_methods");
        int status = 0;
        const std::string report = batch(c.options, out, status);
        ASSERT_EQ(status, 0) << report;
        const double rho = reported(report, "fitted density: ");
        EXPECT_NEAR(rho / kRho, 1.0, c.tolerance) << report;
        expect_fit_file(out / "fit.dat", report, rho);
        fs::remove_all(out);
    }
}

// The example's model constant is the one the high angle method finds to
// within 0.1 % (batch_example_test); the sum rule given the true density and
// the fit land within 1 % of it.
TEST(BatchDensityMethods, ConstantsOfTheMethodsAgreeOnTheExample) {
    const fs::path out = scratch("quol_density_constants");
    int status = 0;
    const std::string high = batch("--settings " + kExample + "settings", out, status);
    ASSERT_EQ(status, 0) << high;
    const double k = reported(high, "normalisation constant: ");
    for (const char* method : {"krogh-moe --density 0.0662", "fit"}) {
        const std::string report =
            batch("--settings " + kExample + "settings --normalisation " + method, out, status);
        ASSERT_EQ(status, 0) << report;
        EXPECT_NEAR(reported(report, "normalisation constant: ") / k, 1.0, 0.01) << method << report;
    }
    fs::remove_all(out);
}

// The position of the largest value of G(r) between `from` and `to`: the
// vertex of the parabola through it and its neighbours.
double peak_of_gr(const fs::path& file, double from, double to) {
    std::ifstream in(file);
    std::vector<double> r, g;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string x, y;
        words >> x >> y;
        r.push_back(c_number(x));
        g.push_back(c_number(y));
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i + 1 < r.size(); ++i)
        if (r[i] >= from && r[i] <= to && (best == 0 || g[i] > g[best])) best = i;
    if (best == 0) return std::nan("");
    const double a = g[best - 1], b = g[best], c = g[best + 1];
    return r[best] + 0.5 * (r[best + 1] - r[best]) * (a - c) / (a - 2 * b + c);
}

// The fitted constant leaves the distances of the measured glass where the
// high angle constant puts them, within 0.01 Angstrom, under the Lorch
// window (the O-O peak is a shoulder there and is not compared).
TEST(BatchDensityMethods, TheFitKeepsTheDistancesOfTheMeasuredGlass) {
    const fs::path out = scratch("quol_density_distances");
    int status = 0;
    double si_o[2], si_si[2];
    const char* methods[] = {"--window lorch --high-angle 10 --density 0.0662",
                             "--window lorch --normalisation fit --fit-rmin 1.3"};
    for (int m = 0; m < 2; ++m) {
        const std::string report = batch(silica_options(methods[m]), out, status);
        ASSERT_EQ(status, 0) << report;
        si_o[m] = peak_of_gr(out / "Gr.dat", 1.4, 1.8);
        si_si[m] = peak_of_gr(out / "Gr.dat", 2.9, 3.3);
    }
    EXPECT_NEAR(si_o[0], 1.62, 0.02);
    EXPECT_NEAR(si_si[0], 3.08, 0.03);
    EXPECT_NEAR(si_o[1], si_o[0], 0.01);
    EXPECT_NEAR(si_si[1], si_si[0], 0.01);
    fs::remove_all(out);
}

TEST(BatchDensityMethods, SummaryProjectAndSettingsCarryTheFit) {
    const fs::path out = scratch("quol_density_summary");
    int status = 0;
    // Two inputs make a series with its summary.
    fs::copy_file(kExample + "raw.dat", out / "again.dat");
    const std::string base = kExample + "raw.dat " + (out / "again.dat").string();
    const std::string report = batch("--settings " + kExample + "settings --normalisation fit --fit-rmin 1.2"
                                     " --window lorch --qmax 16 " + base,
                                     out, status);
    ASSERT_EQ(status, 0) << report;
    std::ifstream summary(out / "summary.tsv");
    std::string header, row;
    while (std::getline(summary, header) && header.rfind('#', 0) == 0) {}
    ASSERT_TRUE(std::getline(summary, row));
    const std::vector<std::string> names = tab_fields(header), values = tab_fields(row);
    ASSERT_EQ(names.size(), values.size()) << row;
    const auto column = [&](const std::string& name) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return c_number(values[i]);
        ADD_FAILURE() << "no column " << name;
        return 0.0;
    };
    // The Lorch average to a fixed 1.2 Angstrom at Qmax 16 is within 3 %.
    EXPECT_NEAR(column("fitted_density") / kRho, 1.0, 0.05);
    EXPECT_GT(column("fitted_density_error"), 0.0);
    EXPECT_LT(column("fitted_density_error"), 0.02 * kRho);
    EXPECT_GT(column("fit_residual"), 0.0);
    // The project file of the run opens with the settings and the fit.
    fs::path project;
    for (const auto& e : fs::directory_iterator(out))
        if (e.path().extension() == ".nqp") project = e.path();
    ASSERT_FALSE(project.empty());
    model::workspace w;
    ASSERT_EQ(model::open_save(w, 0, 0, project.string()), model::kFileOk);
    const model::project& p = w.proj[w.activep];
    EXPECT_EQ(model::normalisation_method(p), model::kMethodLowRFit);
    EXPECT_EQ(p.fit_rmin, 1.2);
    EXPECT_EQ(p.window, model::kWindowLorch);
    EXPECT_EQ(p.transform_qmax, 16.0);
    EXPECT_NEAR(p.fit.rho, column("fitted_density"), 1e-6 * kRho);
    EXPECT_EQ(p.fit.r_min, 1.2);
    // --print-settings gives the options back.
    const std::string printed = batch("--settings " + kExample + "settings --normalisation fit --fit-rmin 1.2"
                                      " --window lorch --qmax 16 --print-settings", out, status);
    for (const char* line : {"--normalisation fit", "--fit-rmin 1.2", "--window lorch", "--qmax 16"})
        EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
    fs::remove_all(out);
}

TEST(BatchDensityMethods, RefusalsSayWhy) {
    const fs::path out = scratch("quol_density_refusals");
    int status = 0;
    // The end of the fit range beyond the first peak (Si-O at 1.61).
    std::string report = batch("--settings " + kExample + "settings --normalisation fit --fit-rmin 2.5", out, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(report.find("peak"), std::string::npos) << report;
    report = batch("--settings " + kExample + "settings --normalisation krogh-moe", out, status);
    EXPECT_EQ(status, 2) << "the sum rule needs the density";
    EXPECT_NE(report.find("--density"), std::string::npos) << report;
    report = batch("--settings " + kExample + "settings --normalisation fit --window hann", out, status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(report.find("'hann' is not one of exp, lorch, none"), std::string::npos) << report;
    fs::remove_all(out);
}

}  // namespace
