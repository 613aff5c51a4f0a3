// The bundled example: its data are what the generator makes, and the batch
// command run on them recovers the structure model behind them.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../support/file_contents.h"

namespace {

namespace fs = std::filesystem;

using Points = std::vector<std::pair<double, double>>;

Points read_points(const fs::path& p) {
    Points points;
    std::ifstream in(p);
    double x, y;
    while (in >> x >> y) points.emplace_back(x, y);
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
    return std::stod(report.substr(at + key.size()));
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

}  // namespace
