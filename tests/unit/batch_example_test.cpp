// The bundled example: its data are what the generator makes, and the batch
// command run on them recovers the structure model behind them.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../support/c_number.h"
#include "../support/file_contents.h"

namespace {

namespace fs = std::filesystem;

using Points = std::vector<std::pair<double, double>>;

Points read_points(const fs::path& p) {
    Points points;
    std::ifstream in(p);
    // The provenance lines at the top are comments.
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        double x, y;
        if (line.rfind('#', 0) != 0 && fields >> x >> y) points.emplace_back(x, y);
    }
    return points;
}

fs::path scratch(const char* name) {
    const fs::path dir =
        fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const fs::path kExample = fs::path(QUOL_SOURCE_DIR) / "examples" / "sio2";

TEST(Example, RegeneratingGivesTheCommittedData) {
    const fs::path dir = scratch("quol_example_regen");
    ASSERT_EQ(run(std::string(QUOL_BINARY_DIR) + "/quol-make-example " + dir.string()), 0);
    for (const char* name : {"raw.dat", "background.dat"}) {
        if (file_contents(dir / name) == file_contents(kExample / name)) continue;
        // Another C library may round a last digit differently; the points
        // must still be the same.
        const Points made = read_points(dir / name);
        const Points committed = read_points(kExample / name);
        ASSERT_EQ(made.size(), committed.size()) << name;
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i].first, committed[i].first) << name << " line " << i + 1;
            EXPECT_NEAR(made[i].second, committed[i].second, 1e-9 * std::fabs(committed[i].second))
                << name << " line " << i + 1;
        }
    }
    fs::remove_all(dir);
}

// The position of the largest value of `points` with x in [from, to], or NaN
// when it lies on an end of that range (no peak inside).
double peak(const Points& points, double from, double to) {
    const std::pair<double, double>* best = nullptr;
    for (const auto& p : points)
        if (p.first >= from && p.first <= to && (!best || p.second > best->second)) best = &p;
    if (!best || best->first - from < 0.015 || to - best->first < 0.015) return NAN;
    return best->first;
}

double reported(const std::string& report, const std::string& key) {
    const size_t at = report.find(key);
    if (at == std::string::npos) return NAN;
    return c_number(report.substr(at + key.size()));
}

TEST(Example, TheBatchRunRecoversTheStructureModel) {
    const fs::path out = scratch("quol_example_run");
    const fs::path report_file = out / "report.txt";
    ASSERT_EQ(run(std::string(QUOL_SOURCE_DIR) + "/examples/run-example.sh " + QUOL_BINARY_DIR +
                  " " + out.string() + " > " + report_file.string()),
              0);
    const std::string report = file_contents(report_file);
    for (const char* f : {"corrected.dat", "qsq.dat", "sq.dat", "Gr.dat", "gr.dat"})
        EXPECT_TRUE(fs::exists(out / f)) << f;

    // The model: Si-O 1.61 A, O-O 2.63 A, Si-Si 3.08 A. The maxima of g(r) sit
    // slightly below the shell radii (g is the shell divided by r^2, broadened
    // by the damping), so 0.02 A (two grid steps) for the sharp Si-O peak and
    // 0.04 A for the broad O-O and Si-Si peaks.
    const Points g = read_points(out / "gr.dat");
    EXPECT_NEAR(peak(g, 1.3, 1.9), 1.61, 0.02);
    EXPECT_NEAR(peak(g, 2.4, 2.8), 2.63, 0.04);
    EXPECT_NEAR(peak(g, 2.9, 3.4), 3.08, 0.04);
    // The data were made with K = 0.025. The high angle method assumes S(Q)
    // averages to 1 above the limit; the model's oscillations leave well under
    // 0.5 %, while a missing polarisation or absorption correction would shift
    // K by several per cent.
    EXPECT_NEAR(reported(report, "Normalisation constant: "), 0.025, 0.025 * 0.005) << report;
    // The slope density carries the method's own bias: the exact model
    // transformed over the same Q range (to 17 1/A) with the same damping gives
    // 0.0737 (+11 %, termination ripple of the sharp Si-O peak and the Q
    // dependence of the X-ray weights), and an error of 0.1 % in K moves it by
    // about 7 %. 15 % still catches a wrong factor or a lost correction.
    EXPECT_NEAR(reported(report, "Slope density: "), 0.0662, 0.0662 * 0.15) << report;
    fs::remove_all(out);
}

// The example's options, for runs on data made from its files.
std::string example_options(const fs::path& background, const char* rmax = "10") {
    return " --species Si:0.333333:0.072:0.071,O:0.666667:0.008:0.006 --wavelength 0.7107"
           " --mu-sample 1.8 --dead-time 1e-6 --geometry reflection --polarisation circular"
           " --compton in --format 2theta --background " + background.string() +
           " --smoothing moderate --high-angle 11 --recoil 1 --rmax " + rmax +
           " --dr 0.01 --damping 0.005 --slope-density";
}

// Keeps the points of a data file for which keep(2theta) holds.
void thin(const fs::path& from, const fs::path& to, const std::function<bool(double)>& keep) {
    std::ofstream out(to);
    for (const auto& p : read_points(from))
        if (keep(p.first)) out << p.first << ' ' << p.second << '\n';
}

// The example's scan taken in steps of 0.5 degrees up to 100 degrees and of
// 0.1 degrees beyond, as an instrument scans the weak high angles finer: the
// grid step comes from the coarse start, and the grid must end at the last
// measured Q rather than extrapolate the fine end of the spline.
TEST(Example, CoarseThenFineScanRecoversTheDensity) {
    const fs::path dir = scratch("quol_example_coarse_fine");
    const auto coarse_then_fine = [](double t) {
        return t > 100.0 || std::fabs(std::remainder(t - 3.0, 0.5)) < 1e-6;
    };
    for (const char* name : {"raw.dat", "background.dat"})
        thin(kExample / name, dir / name, coarse_then_fine);
    const fs::path report_file = dir / "report.txt";
    ASSERT_EQ(run(std::string(QUOL_BINARY_DIR) + "/quol-batch" +
                  example_options(dir / "background.dat") + " -o " + dir.string() + " " +
                  (dir / "raw.dat").string() + " > " + report_file.string()),
              0);
    const Points corrected = read_points(dir / "corrected.dat");
    ASSERT_GT(corrected.size(), 3u);
    // The last Q used: the raw scan's last angle but one (149.9 degrees).
    const double q_last = 4.0 * M_PI * std::sin(149.9 / 2.0 * M_PI / 180.0) / 0.7107;
    EXPECT_LE(corrected.back().first, q_last + 1e-6);
    const double before = corrected[corrected.size() - 2].second;
    EXPECT_NEAR(corrected.back().second, before, 0.05 * before);
    // The same bounds as the full scan's.
    EXPECT_NEAR(reported(file_contents(report_file), "slope density: "), 0.0662, 0.0662 * 0.15);
    fs::remove_all(dir);
}

// A dead time of 1e300 s leaves intensities near -1e-300 that sum to an
// infinite normalisation constant: S(q) stores and writes nothing and the
// run fails.
TEST(Example, ADeadTimeOf1e300FailsTheRun) {
    const fs::path dir = scratch("quol_example_dead_time");
    std::string options = example_options(kExample / "background.dat");
    options.replace(options.find("--dead-time 1e-6"), 16, "--dead-time 1e300");
    const fs::path err = dir / "err.txt";
    EXPECT_EQ(run(std::string(QUOL_BINARY_DIR) + "/quol-batch" + options + " -o " + dir.string() +
                  " " + (kExample / "raw.dat").string() + " > /dev/null 2> " + err.string()),
              1);
    EXPECT_NE(file_contents(err).find("S(q): the result is not finite (NaN or infinity)\n"
                                      "Subroutine: nm \nCause: the normalisation constant is "),
              std::string::npos)
        << file_contents(err);
    EXPECT_FALSE(fs::exists(dir / "qsq.dat"));
    fs::remove_all(dir);
}

// A G(r) of 1e8 distances needs about 5 GB: under a 2 GB address space the
// run is refused before it starts, with the size, and fails.
TEST(Example, ACalculationBeyondTheMemoryIsRefused) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit";
#endif
    const fs::path dir = scratch("quol_example_memory");
    const fs::path err = dir / "err.txt";
    EXPECT_EQ(run("ulimit -v 2000000; " + std::string(QUOL_BINARY_DIR) + "/quol-batch" +
                  example_options(kExample / "background.dat", "1000000") + " -o " +
                  dir.string() + " " + (kExample / "raw.dat").string() + " > /dev/null 2> " +
                  err.string()),
              1);
    const std::string message = file_contents(err);
    EXPECT_NE(message.find("Impossible to allocate memory\nSubroutine: cd \nNeeds 53"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(" MB for 99999999 distances, "), std::string::npos) << message;
    EXPECT_TRUE(fs::exists(dir / "qsq.dat"));
    EXPECT_FALSE(fs::exists(dir / "Gr.dat"));
    fs::remove_all(dir);
}

}  // namespace
