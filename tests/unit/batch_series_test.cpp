// quol-batch on a saved project and on series of inputs, run on the bundled
// example's data.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <cairo.h>

#include "../support/c_number.h"
#include "../model/sample_project.h"
#include "../support/damaged_fields.h"
#include "../support/file_contents.h"
#include "command.h"
#include "model/projectfile.h"
#include "model/savefile.h"
#include "outputfolder.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

const fs::path kExample = fs::path(QUOL_SOURCE_DIR) / "examples" / "sio2";
const char* const kResults[] = {"corrected.dat", "qsq.dat", "sq.dat", "Gr.dat", "gr.dat"};

struct Outcome {
    int status;
    std::string out, err;
};

Outcome run(const Args& args) {
    std::ostringstream out, err;
    const int status = batch_main(args, out, err);
    return {status, out.str(), err.str()};
}

// Pixels of the image in columns x0 to x1 (excluded) within 40 levels of
// the color (r, g, b) in every channel.
int pixels_near(cairo_surface_t* image, int x0, int x1, int r, int g, int b) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    int n = 0;
    for (int y = 0; y < cairo_image_surface_get_height(image); ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* px = reinterpret_cast<const std::uint32_t*>(data + y * stride) + x;
            const int c[3] = {static_cast<int>(*px >> 16 & 255), static_cast<int>(*px >> 8 & 255),
                              static_cast<int>(*px & 255)};
            n += std::abs(c[0] - r) <= 40 && std::abs(c[1] - g) <= 40 && std::abs(c[2] - b) <= 40;
        }
    return n;
}

// The example's settings as options (examples/sio2/settings).
Args example_options(const fs::path& background) {
    return {"--species", "Si:0.333333:0.072:0.071,O:0.666667:0.008:0.006", "--wavelength",
            "0.7107", "--mu-sample", "1.8", "--dead-time", "1e-6", "--geometry", "reflection",
            "--polarisation", "circular", "--compton", "in", "--format", "2theta",
            "--background", background.string(), "--smoothing", "moderate", "--high-angle",
            "11", "--recoil", "1", "--rmax", "10", "--dr", "0.01", "--damping", "0.005",
            "--slope-density"};
}

// The same settings in a project as the desktop program keeps them, with the
// sample file "raw.dat" and the background file "background.dat".
model::project example_project(double bending_point = -10.0) {
    model::workspace w;
    model::project& p = w.proj[model::init_project(w)];
    p.name = "SiO2 glass";
    p.trun = 0;
    p.prun = 1;
    model::set_species(p, 2);
    p.spec_prop[0] = {14.0, 8.0};
    p.spec_prop[1] = {0.333333, 0.666667};
    p.spec_prop[2] = {0.072, 0.008};
    p.spec_prop[3] = {0.071, 0.006};
    model::name_species(p);
    // wavelength, mu sample, mu cell, density, dead time, additive, limit,
    // constant, bending point, rmax, dr, damping, geometry, polarisation,
    // Compton, smoothing, recoil, found constant, found density
    p.exp_prop = {0.7107, 1.8, 0.0,   0.05, 1e-6, -10.0, 11.0, -10.0, bending_point, 10.0,
                  0.01,   0.005, 1.0, 1.0,  1.0,  2.0,   1.0,  -10.0, -10.0};
    p.params = {0, 0, 0, 1};      // 2theta, -, high angle, density from the slope
    p.toggles = {1, 0, 1, 0};     // background, no cell, smoothing, no additive
    p.filename[0] = "raw.dat";
    p.filename[1] = "background.dat";
    return p;
}

class BatchSeriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quol_series_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        fs::copy_file(kExample / "raw.dat", data("raw.dat"));
        fs::copy_file(kExample / "background.dat", data("background.dat"));
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string data(const std::string& name) const { return (dir_ / "data" / name).string(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Writes the project into the data folder.
    std::string save(const model::project& p, const std::string& name = "sio2.nqp") const {
        model::workspace w;
        w.proj.push_back(p);
        w.activep = 0;
        EXPECT_EQ(model::open_save(w, 1, 0, data(name)), model::kFileOk);
        return data(name);
    }

    // The example's raw pattern with its counts moved by up to 1 % in a
    // pattern of its own for each seed (0: as it is).
    std::string noisy(const std::string& name, int seed) const {
        std::ifstream in(kExample / "raw.dat");
        std::ofstream out(data(name));
        out.precision(17);
        int i = 0;
        for (double t, y; in >> t >> y; ++i) out << t << ' ' << y * (1.0 + 0.01 * std::sin(1.7 * i * seed)) << '\n';
        return data(name);
    }

    fs::path dir_;
};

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

void expect_same_results(const fs::path& a, const fs::path& b) {
    for (const char* f : kResults) {
        const Points pa = read_points(a / f), pb = read_points(b / f);
        ASSERT_FALSE(pa.empty()) << a / f;
        ASSERT_EQ(pa.size(), pb.size()) << f;
        for (std::size_t i = 0; i < pa.size(); ++i) {
            EXPECT_EQ(pa[i].first, pb[i].first) << f << " point " << i;
            EXPECT_EQ(pa[i].second, pb[i].second) << f << " point " << i;
        }
    }
}

double printed(const std::string& report, const std::string& key) {
    const std::size_t at = report.find(key);
    return at == std::string::npos ? NAN : c_number(report.substr(at + key.size()));
}

// The arguments with option `name` set to `value`, replacing its value if given.
Args with_option(Args args, const std::string& name, const std::string& value) {
    const auto at = std::find(args.begin(), args.end(), name);
    if (at == args.end()) args.insert(args.end(), {name, value});
    else *(at + 1) = value;
    return args;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

// The table of a summary file, without its provenance lines.
std::vector<std::string> summary_table_of(const std::string& path) {
    std::vector<std::string> table = lines(file_contents(path));
    table.erase(table.begin(), std::find_if(table.begin(), table.end(), [](const std::string& l) {
                    return l.rfind('#', 0) != 0;
                }));
    return table;
}

// The "#" lines at the top of a file, as they are.
std::string provenance_of(const std::string& path) {
    std::string head;
    for (const std::string& l : lines(file_contents(path))) {
        if (l.rfind('#', 0) != 0) break;
        head += l + '\n';
    }
    return head;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> all(1);
    for (char c : line) {
        if (c == '\t') all.emplace_back();
        else all.back() += c;
    }
    return all;
}

// Every setting of the project gives what the same option gives: no input
// named runs the project's sample file with the background beside it.
TEST_F(BatchSeriesTest, ProjectSettingsEqualTheSameOptions) {
    struct Case {
        const char* what;
        double bending_point;
        Args project_extra, option_extra;
    };
    const Case cases[] = {
        {"as saved", -10.0, {}, {}},
        {"with the bending point", 15.0, {}, {"--bending", "15"}},
        {"bending skipped", 15.0, {"--no-bending"}, {}},
        // (Si alone gives a negative slope density: no g(r) to compare.)
        {"an option overrides", -10.0, {"--rmax", "8", "--species", "Si:0.3,O:0.7"},
         {"--rmax", "8", "--species", "Si:0.3,O:0.7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string project = save(example_project(c.bending_point));
        Args from_project = {"--project", project, "-o", path("project")};
        from_project.insert(from_project.end(), c.project_extra.begin(), c.project_extra.end());
        Args from_options = example_options(data("background.dat"));
        for (std::size_t k = 0; k < c.option_extra.size(); k += 2)
            from_options = with_option(from_options, c.option_extra[k], c.option_extra[k + 1]);
        from_options.insert(from_options.end(), {"-o", path("options"), data("raw.dat")});
        const Outcome p = run(from_project), o = run(from_options);
        ASSERT_EQ(p.status, 0) << p.err;
        ASSERT_EQ(o.status, 0) << o.err;
        expect_same_results(dir_ / "project", dir_ / "options");
        EXPECT_EQ(fs::exists(dir_ / "project" / "qsq_bent.dat"), c.bending_point > 0 &&
                                                                    c.project_extra.empty());
        EXPECT_EQ(fs::exists(dir_ / "options" / "qsq_bent.dat"), !c.option_extra.empty() &&
                                                                    c.option_extra[0] == "--bending");
        fs::remove_all(dir_ / "project");
        fs::remove_all(dir_ / "options");
    }
}

// The project written beside the results holds the settings and every curve
// the desktop program would hold, and run again as a project gives the same.
TEST_F(BatchSeriesTest, TheWrittenProjectOpensWithTheRightCurves) {
    const std::string input = noisy("scan-1.dat", 0);
    Args args = example_options(data("background.dat"));
    args.insert(args.end(), {"--bending", "12", "-o", path("out"), input});
    const Outcome r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(path("out/scan-1.nqp") + ": project file\n"), std::string::npos) << r.out;

    model::workspace w;
    ASSERT_EQ(model::open_save(w, 0, 0, path("out/scan-1.nqp")), model::kFileOk);
    const model::project& p = w.proj[0];
    EXPECT_EQ(p.name, "scan-1");
    EXPECT_EQ(p.run, 1);
    EXPECT_EQ(p.prun, 1);
    EXPECT_EQ(p.nspec, 2);
    EXPECT_EQ(p.spec_symbol, (std::vector<std::string>{"Si", "O "}));
    EXPECT_EQ(p.spec_prop[2][0], 0.072);
    EXPECT_EQ(p.exp_prop[8], 12.0);
    EXPECT_EQ(p.exp_prop[15], 2.0);
    EXPECT_EQ(p.params, (std::array<int, 4>{0, 0, 0, 1}));
    EXPECT_EQ(p.toggles, (std::array<int, 4>{1, 0, 1, 0}));
    EXPECT_EQ(p.calcok, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(p.filename[0], std::optional<std::string>("scan-1.dat"));
    EXPECT_EQ(p.filename[1], std::optional<std::string>("background.dat"));
    // How it was made: the "#" lines of its result files (the input's SHA-256
    // and the options of the run).
    const std::string made = provenance_of(path("out/gr.dat"));
    EXPECT_NE(made.find("# input: " + input + " sha256 "), std::string::npos) << made;
    EXPECT_EQ(p.provenance, made);
    // The found constant and density as printed.
    EXPECT_NEAR(printed(r.out, "normalisation constant: "), p.exp_prop[17], 1e-6 * p.exp_prop[17]);
    EXPECT_NEAR(printed(r.out, "slope density: "), p.exp_prop[18], 1e-6 * p.exp_prop[18]);

    const auto points = [&](int calc, int c) {
        const model::curve& cv = p.curves[calc][c];
        Points all;
        for (int i = 0; i < cv.ndata; ++i) all.emplace_back(cv.data[0][i], cv.data[1][i]);
        return all;
    };
    const fs::path out = dir_ / "out";
    struct Expected { int calc, curve; Points points; };
    const Expected expected[] = {
        {0, 0, read_points(input)},
        {0, 1, read_points(data("background.dat"))},
        {0, 3, read_points(out / "corrected.dat")},
        {1, 0, read_points(out / "corrected.dat")},
        {1, 1, read_points(out / "qsq.dat")},
        {1, 2, read_points(out / "sq.dat")},
        {2, 0, read_points(out / "qsq.dat")},
        {2, 1, read_points(out / "qsq_bent.dat")},
        {3, 0, read_points(out / "qsq_bent.dat")},
        {3, 1, read_points(out / "Gr.dat")},
        {3, 3, read_points(out / "gr.dat")},
        {0, 2, {}},
        {3, 2, {}},
    };
    for (const Expected& e : expected) {
        const Points got = points(e.calc, e.curve);
        ASSERT_EQ(got.size(), e.points.size()) << e.calc << "," << e.curve;
        // The text files hold ten decimals.
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, e.points[i].first, 1e-9 * (1 + std::fabs(e.points[i].first)));
            EXPECT_NEAR(got[i].second, e.points[i].second, 1e-9 * (1 + std::fabs(e.points[i].second)));
        }
    }
    EXPECT_EQ(p.curves[0][3].name, "Corrected data - Q");
    EXPECT_EQ(p.min[3], 0.0);  // g(r)'s range: that of its last curve
    EXPECT_NEAR(p.max[3], read_points(out / "gr.dat").back().first, 1e-9);

    // The project, run again beside its input, repeats the analysis.
    fs::copy_file(path("out/scan-1.nqp"), data("again.nqp"));
    const Outcome again = run({"--project", data("again.nqp"), "-o", path("again")});
    ASSERT_EQ(again.status, 0) << again.err;
    expect_same_results(out, dir_ / "again");
}

// One unreadable input of four: four rows, three complete results, exit 1.
const std::string kBadInputError =
    "Error loading file: format not supported: line 1 (\"not a diffraction pattern\") gives no "
    "two numbers, and no three lines in a row after it do";

TEST_F(BatchSeriesTest, ASeriesLosesNothingWhenOneInputIsBad) {
    const std::string project = save(example_project());
    std::ofstream(data("bad.dat")) << "not a diffraction pattern\n";
    const Args inputs = {noisy("s1.dat", 1), data("bad.dat"), noisy("s2.dat", 2),
                         noisy("s3.dat", 3)};
    Args args = {"--project", project, "-o", path("out"), "--jobs", "2"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 1) << r.err;

    const std::vector<std::string> table = summary_table_of(path("out/summary.tsv"));
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0],
              "file\tstatus\tpoints\tnormalisation_constant\tslope_density\tfitted_density"
              "\tfitted_density_error\tfit_residual\tsq_first_peak_q"
              "\tgr_first_peak_r\twarnings\tsigma_source\tsq_first_peak_q_error\tgr_first_peak_r_error"
              "\tnormalisation_constant_error\tfitted_density_counting_error");
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::vector<std::string> row = fields(table[i + 1]);
        ASSERT_EQ(row.size(), 16u) << table[i + 1];
        EXPECT_EQ(row[0], inputs[i]);
        if (i == 1) {
            EXPECT_EQ(row[1], "error: " + data("bad.dat") + ": " + kBadInputError);
            for (std::size_t k = 2; k < row.size(); ++k) EXPECT_EQ(row[k], "") << k;
            continue;
        }
        EXPECT_EQ(row[1], "ok");
        EXPECT_EQ(row[2], "1471");
        EXPECT_NEAR(c_number(row[3]), 0.025, 0.025 * 0.01) << table[i + 1];
        if (i > 0) {
            EXPECT_NE(row[3], fields(table[1])[3]) << "each input its own constant";
        }
        EXPECT_NEAR(c_number(row[4]), 0.0662, 0.0662 * 0.15);
        for (std::size_t k = 5; k < 8; ++k) EXPECT_EQ(row[k], "") << "no low-r fit";
        EXPECT_NEAR(c_number(row[8]), 4.8, 0.05);   // the model's first maximum above half height, its highest
        EXPECT_NEAR(c_number(row[9]), 1.61, 0.02);  // Si-O
    }
    for (const char* stem : {"s1", "s2", "s3"}) {
        for (const char* f : kResults) EXPECT_TRUE(fs::exists(dir_ / "out" / stem / f)) << f;
        EXPECT_TRUE(fs::exists(dir_ / "out" / (std::string(stem) + ".nqp")));
    }
    EXPECT_FALSE(fs::exists(dir_ / "out" / "bad"));
    // The overview: a PNG of two plots side by side (1400 x 900 pixels).
    const std::string png = file_contents(path("out/overview.png"));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x05\x78\0\0\x03\x84", 8));
    // The second and third input drawn in red and green in both plots, and
    // named in their colors right of each plot's frame (x from 600 of 700).
    cairo_surface_t* image = cairo_image_surface_create_from_png(path("out/overview.png").c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    for (int panel : {0, 700})
        for (const auto& [r, g, b] : {std::array<int, 3>{204, 0, 0}, {0, 153, 0}}) {
            SCOPED_TRACE(testing::Message() << "plot at " << panel << ", color " << r << "," << g);
            EXPECT_GT(pixels_near(image, panel + 105, panel + 590, r, g, b), 200) << "curve";
            EXPECT_GT(pixels_near(image, panel + 600, panel + 700, r, g, b), 10) << "name";
        }
    cairo_surface_destroy(image);
    EXPECT_NE(r.out.find(path("out/overview.png") + ": 3 inputs drawn\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "out" / "bad.nqp"));

    // The failure names its file; every input reports once, in the order
    // they finish; standard output holds results only.
    EXPECT_NE(r.err.find("quol-batch: " + data("bad.dat") + ": " + kBadInputError + "\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("quol-batch: " + data("bad.dat") + ":\n"), std::string::npos)
        << "a message naming its input needs no heading";
    int progress = 0;
    for (const std::string& line : lines(r.err))
        if (line.rfind("[", 0) == 0) {
            ++progress;
            EXPECT_EQ(line.substr(0, 5), "[" + std::to_string(progress) + "/4]") << line;
        }
    EXPECT_EQ(progress, 4) << r.err;
    for (const char* stem : {"s1", "s2", "s3"})
        EXPECT_NE(r.err.find("] " + std::string(stem) + ": ok\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("] bad: " + data("bad.dat") + ": Error loading file"), std::string::npos);
    EXPECT_EQ(r.out.find('['), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(path("out/summary.tsv") + ": 4 inputs\n"), std::string::npos) << r.out;
}

// A pattern longer than the background: the warnings about the lengths and
// the abscissae come first, the error of the correction (the background does
// not reach the pattern's end) is the status.
TEST_F(BatchSeriesTest, TheStatusIsTheFirstErrorNotAWarning) {
    const std::string project = save(example_project());
    std::ofstream(data("long.dat")) << file_contents(data("raw.dat")) << "150.1 10\n150.2 10\n";
    const Outcome r = run({"--project", project, "-o", path("out"), data("raw.dat"), data("long.dat")});
    EXPECT_EQ(r.status, 1);
    // Messages that do not name the input come under its name.
    EXPECT_NE(r.err.find("quol-batch: " + data("long.dat") + ":\nquol-batch: warning: " +
                         data("background.dat") +
                         ": The number of data points changes between data sets\n"),
              std::string::npos)
        << r.err;
    const std::vector<std::string> table = summary_table_of(path("out/summary.tsv"));
    ASSERT_EQ(table.size(), 3u);
    const std::string refused = "The background does not cover 2\u03b8 from 3.000000 to 150.100000";
    EXPECT_EQ(fields(table[2])[1], "error: " + refused);
    EXPECT_EQ(fields(table[2])[2], "1473");
    EXPECT_EQ(fields(table[2])[10], data("background.dat") +
                                       ": The number of data points changes between data sets You "
                                       "might want to check this | " + data("background.dat") +
                                       ": interpolated onto the abscissae of " + data("long.dat") +
                                       " (they differ)");
    EXPECT_NE(r.err.find("] long: " + refused + "\n"), std::string::npos) << r.err;
}

// A background longer than the patterns: each input succeeds with the
// warning, which reaches its progress line and its summary row.
TEST_F(BatchSeriesTest, WarningsReachTheProgressLineAndTheSummary) {
    const std::string project = save(example_project());
    std::ofstream(data("long_bg.dat")) << file_contents(data("background.dat")) << "150.1 10\n150.2 10\n";
    const Outcome r = run({"--project", project, "--background", data("long_bg.dat"), "-o", path("out"),
                           noisy("s1.dat", 1), noisy("s2.dat", 2)});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> table = summary_table_of(path("out/summary.tsv"));
    ASSERT_EQ(table.size(), 3u);
    for (int row = 1; row <= 2; ++row) {
        const std::vector<std::string> f = fields(table[row]);
        ASSERT_EQ(f.size(), 16u) << table[row];
        EXPECT_EQ(f[1], "warning");
        EXPECT_EQ(f[10], data("long_bg.dat") +
                            ": The number of data points changes between data sets You might want to check this");
    }
    for (const char* stem : {"s1", "s2"})
        EXPECT_NE(r.err.find("] " + std::string(stem) + ": ok (1 warning)\n"), std::string::npos) << r.err;
}

// A file whose reading stops before its end: the reader's warning, word for
// word, is the row's warning; a file read whole stays "ok".
TEST_F(BatchSeriesTest, AReadingStoppedEarlyWarnsInTheSummary) {
    std::ofstream(data("whole.dat")) << "0.1 1\n0.2 2\n0.3 3\n0.4 4\n";
    std::ofstream(data("cut.dat")) << "0.1 1\n0.2 2\n0.3 3\nnan 4\n0.5 5\n";
    const Outcome r = run({"--start", "gr", "--rmax", "5", "--dr", "0.05", "--density", "0.05",
                           "-o", path("out"), data("whole.dat"), data("cut.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> table = summary_table_of(path("out/summary.tsv"));
    ASSERT_EQ(table.size(), 3u);
    const std::vector<std::string> whole = fields(table[1]), cut = fields(table[2]);
    ASSERT_EQ(whole.size(), 16u) << table[1];
    ASSERT_EQ(cut.size(), 16u) << table[2];
    EXPECT_EQ(whole[1], "ok");
    EXPECT_EQ(whole[10], "");
    EXPECT_EQ(cut[1], "warning");
    EXPECT_EQ(cut[10], data("cut.dat") +
                          ": reading stopped at line 4 (\"nan 4\"); 1 further line was not read");
}

// A project whose concentrations sum to 3 (Si 1, O 2): divided by the sum,
// said once, and each input's row warns; the results are those of the
// atomic fractions.
TEST_F(BatchSeriesTest, ConcentrationsOfAProjectThatDoNotSumToOne) {
    model::project p = example_project();
    const std::vector<double> fractions = p.spec_prop[1];
    const std::string fractions_project = save(p, "fractions.nqp");
    for (double& c : p.spec_prop[1]) c *= 3.0;
    const std::string proportions = save(p, "proportions.nqp");
    const Outcome r = run({"--project", proportions, "-o", path("out"), noisy("s1.dat", 1), noisy("s2.dat", 2)});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string note = "the concentrations sum to 3: each is divided by the sum (atomic fractions)";
    const std::size_t at = r.err.find("quol-batch: note: " + note + "\n");
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("note:", at + std::string("quol-batch: note:").size()), std::string::npos) << "said once";
    const std::vector<std::string> table = summary_table_of(path("out/summary.tsv"));
    ASSERT_EQ(table.size(), 3u);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(fields(table[row])[1], "warning");
        EXPECT_EQ(fields(table[row])[10], "concentrations normalised: " + note);
    }
    const Outcome f = run({"--project", fractions_project, "-o", path("fractions"), data("s1.dat")});
    ASSERT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(f.err.find("note:"), std::string::npos) << f.err;
    const Points a = read_points(dir_ / "out" / "s1" / "sq.dat"), b = read_points(dir_ / "fractions" / "sq.dat");
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i].second, b[i].second, 1e-8) << i;
}

std::vector<fs::path> tree(const fs::path& root) {
    std::vector<fs::path> all;
    for (const auto& e : fs::recursive_directory_iterator(root)) all.push_back(e.path().lexically_relative(root));
    std::sort(all.begin(), all.end());
    return all;
}

TEST_F(BatchSeriesTest, OneJobAndTwoJobsWriteTheSameFiles) {
    const std::string project = save(example_project(20.0));
    const Args inputs = {noisy("a.dat", 1), noisy("b.dat", 2), noisy("c.dat", 3)};
    Outcome outcomes[2];
    for (int jobs : {1, 2}) {
        Args args = {"--project", project, "--jobs", std::to_string(jobs), "-o",
                     path("jobs" + std::to_string(jobs))};
        args.insert(args.end(), inputs.begin(), inputs.end());
        outcomes[jobs - 1] = run(args);
        ASSERT_EQ(outcomes[jobs - 1].status, 0) << outcomes[jobs - 1].err;
    }
    const std::vector<fs::path> files = tree(dir_ / "jobs1");
    EXPECT_EQ(files.size(), 3u * (1 + 7 + 1) + 5)
        << "3 folders of 7 results, 3 projects, the summary, the overview, the trends and "
           "the two heat maps";
    EXPECT_EQ(files, tree(dir_ / "jobs2"));
    for (const fs::path& f : files) {
        if (fs::is_directory(dir_ / "jobs1" / f)) continue;
        EXPECT_EQ(file_contents(dir_ / "jobs1" / f), file_contents(dir_ / "jobs2" / f)) << f;
    }
    // Results are printed in the order of the inputs.
    std::string out2 = outcomes[1].out;
    for (std::size_t at; (at = out2.find("jobs2")) != std::string::npos;) out2.replace(at, 5, "jobs1");
    EXPECT_EQ(outcomes[0].out, out2);
}

TEST_F(BatchSeriesTest, BadProjectsAreRefusedWithTheirReason) {
    const std::string good = save(example_project());
    const std::string bytes = file_contents(good);
    std::ofstream(data("short.nqp"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    model::project nan = example_project();
    nan.exp_prop[0] = std::numeric_limits<double>::quiet_NaN();
    save(nan, "nan.nqp");
    model::project no_level = example_project();
    no_level.exp_prop[15] = -10.0;
    save(no_level, "nolevel.nqp");
    fs::create_directories(dir_ / "elsewhere");
    fs::copy_file(good, path("elsewhere/sio2.nqp"));
    fs::copy_file(data("raw.dat"), path("elsewhere/raw.dat"));

    struct Case {
        const char* what;
        Args args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"missing", {"--project", data("none.nqp")}, 2,
         "quol-batch: --project: " + data("none.nqp") + ": file does not exist\n"},
        {"damaged", {"--project", data("short.nqp")}, 2,
         "quol-batch: --project: Impossible to open project file: \n" + data("short.nqp") +
             "\nError code: 1 (a field cannot be read: the file is damaged or not a project file)\n"},
        {"not a number", {"--project", data("nan.nqp")}, 2,
         "quol-batch: --project: " + data("nan.nqp") +
             ": damaged project: setting 0 is not a finite number\n"},
        {"smoothing without a level", {"--project", data("nolevel.nqp")}, 2,
         "quol-batch: --smoothing: You choose to use data smoothing\n"
         "the smooth intensity is required\n"},
        {"no background beside it", {"--project", path("elsewhere/sio2.nqp")}, 1,
         "quol-batch: " + path("elsewhere/background.dat") +
             ": Error loading file: file does not exist\n"},
    };
    for (const Case& c : cases) {
        Args args = c.args;
        args.insert(args.end(), {"-o", path("out")});
        const Outcome r = run(args);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
    }
    // A background named on the command line replaces the project's.
    const Outcome given = run({"--project", path("elsewhere/sio2.nqp"), "--background",
                               data("background.dat"), "-o", path("out")});
    EXPECT_EQ(given.status, 0) << given.err;
}

const char* const kExampleXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<quol-xml>
 <chemistry>
  <species number="2">
   <Z id="0">14</Z>
   <Z id="1">8</Z>
  </species>
  <element symbol="Si">
   <name>Silicon       </name>
   <z>14</z>
   <concentration>0.333333</concentration>
   <fp>0.072000</fp>
   <fpp>0.071000</fpp>
  </element>
  <element symbol="O ">
   <name>Oxygen        </name>
   <z>8</z>
   <concentration>0.666667</concentration>
   <fp>0.008000</fp>
   <fpp>0.006000</fpp>
  </element>
 </chemistry>
 <experiment>
  <wavelength>0.710700</wavelength>
  <absorption-sample>1.800000</absorption-sample>
  <absorption-substrate>0.000000</absorption-substrate>
  <density>0.050000</density>
  <deadtime>1e-06</deadtime>
  <geometry>Reflection </geometry>
  <monochromator>In-house/circular</monochromator>
  <compton>All in</compton>
 </experiment>
 <project>TRUE</project>
</quol-xml>
)";

// The double that the XML reader stores for a number: single precision.
std::string as_float(double v) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, static_cast<double>(static_cast<float>(v)));
    return std::string(text, r.ptr);
}

// An XML project gives the sample and the experiment; the analysis comes
// from the options.
TEST_F(BatchSeriesTest, AnXmlProjectSuppliesSampleAndExperiment) {
    std::ofstream(data("sio2.qpf")) << kExampleXml;
    const Args analysis = {"--format", "2theta", "--background", data("background.dat"),
                           "--smoothing", "moderate", "--high-angle", "11", "--recoil", "1",
                           "--rmax", "10", "--dr", "0.01", "--damping", "0.005",
                           "--slope-density"};
    Args from_xml = {"--project", data("sio2.qpf"), "-o", path("xml"), data("raw.dat")};
    from_xml.insert(from_xml.end(), analysis.begin(), analysis.end());
    Args from_options = {"--species", "Si:0.333333:0.072:0.071,O:0.666667:0.008:0.006",
                         "--wavelength", as_float(0.7107), "--mu-sample", as_float(1.8),
                         "--dead-time", as_float(1e-6), "--geometry", "reflection",
                         "--polarisation", "circular", "--compton", "in", "-o",
                         path("options"), data("raw.dat")};
    from_options.insert(from_options.end(), analysis.begin(), analysis.end());
    const Outcome x = run(from_xml), o = run(from_options);
    ASSERT_EQ(x.status, 0) << x.err;
    ASSERT_EQ(o.status, 0) << o.err;
    expect_same_results(dir_ / "xml", dir_ / "options");
    // The same document saved under a name without ".qpf".
    std::ofstream(data("sio2-settings")) << kExampleXml;
    Args unnamed = from_xml;
    unnamed[1] = data("sio2-settings");
    unnamed[3] = path("unnamed");
    const Outcome u = run(unnamed);
    ASSERT_EQ(u.status, 0) << u.err;
    expect_same_results(dir_ / "unnamed", dir_ / "options");

    // Without the analysis options the run is refused as the tool box would.
    const Outcome bare = run({"--project", data("sio2.qpf"), data("raw.dat")});
    EXPECT_EQ(bare.status, 2);
    EXPECT_NE(bare.err.find("quol-batch: --high-angle QLIM or --constant K is required"),
              std::string::npos)
        << bare.err;
    // A faulty document is refused with the reader's message.
    std::string faulty = kExampleXml;
    faulty.replace(faulty.find("Reflection "), 11, "Reflection");
    std::ofstream(data("faulty.qpf")) << faulty;
    const Outcome f = run({"--project", data("faulty.qpf"), data("raw.dat")});
    EXPECT_EQ(f.status, 2);
    EXPECT_NE(f.err.find("quol-batch: --project: " + data("faulty.qpf") +
                         ": Problem(s) in the <experiment> section of the QuolGTK project file "
                         "(XML)\n"),
              std::string::npos)
        << f.err;
}

TEST_F(BatchSeriesTest, InputsOfTheSameNameAreRefused) {
    fs::create_directories(dir_ / "other");
    fs::copy_file(data("raw.dat"), path("other/raw.dat"));
    Args args = example_options(data("background.dat"));
    args.insert(args.end(), {"-o", path("out"), data("raw.dat"), path("other/raw.dat")});
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("have the same name: their results would overwrite each other"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out"));
}

}  // namespace

// Every flag and choice outside its table, and a species Z that is not a
// number, refuse the project as the desktop program's reader does.
TEST_F(BatchSeriesTest, DamagedProjectsAreRefusedWithTheDamagedField) {
    std::vector<std::pair<std::string, std::function<void(model::project&)>>> cases;
    for (const damaged::field_case& c : damaged::cases())
        cases.emplace_back(c.problem(), [c](model::project& p) { c.set(p, c.value); });
    cases.emplace_back("a species value is not a finite number", [](model::project& p) {
        p.spec_prop[0][0] = std::numeric_limits<double>::quiet_NaN();
    });
    for (const auto& [problem, damage] : cases) {
        model::workspace w;
        sample::full_project(w, 0, 3);
        damage(w.proj[0]);
        model::byte_writer bytes;
        ASSERT_EQ(model::save_project(bytes, w, 0, 0), model::kFileOk);
        ASSERT_EQ(model::replace_file(data("damaged.nqp"), bytes.data()), 0);
        const Outcome r = run({"--project", data("damaged.nqp"), "-o", path("out")});
        EXPECT_EQ(r.status, 2) << problem;
        EXPECT_EQ(r.err, "quol-batch: --project: " + data("damaged.nqp") + ": damaged project: " +
                             problem + "\nTry 'quol-batch -h' for help.\n");
    }
}

namespace {

// Runs quol-batch as user nobody in a child process: its status, or 99 when
// its messages lack `message`.
int run_as_nobody(const Args& args, const std::string& message) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(98);
        const Outcome r = run(args);
        _exit(r.err.find(message) != std::string::npos ? r.status : 99);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The output folder is checked (and made) before any input is read: an
// input that does not exist is not even looked at.
TEST_F(BatchSeriesTest, AnOutputFolderThatCannotBeUsedIsRefusedFirst) {
    std::ofstream(path("file")) << "a file\n";
    fs::create_directories(dir_ / "locked");
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    const std::string missing = data("missing.dat");
    const Args common = {"--project", save(example_project()), missing};
    const auto with_output = [&](const std::string& folder) {
        Args args = common;
        args.insert(args.begin(), {"-o", folder});
        return args;
    };
    struct Case {
        std::string folder, message;
    };
    const Case cases[] = {
        {path("file"), "quol-batch: the output folder '" + path("file") + "' is not a folder\n"},
        {path("file/sub"), "quol-batch: cannot create the output folder '" + path("file/sub") +
                               "': " + std::strerror(ENOTDIR) + "\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(with_output(c.folder));
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.err, c.message);
    }
    EXPECT_EQ(run_as_nobody(with_output(path("locked/out")),
                            "quol-batch: cannot create the output folder '" + path("locked/out") +
                                "': " + std::strerror(EACCES) + "\n"),
              2);
    EXPECT_EQ(run_as_nobody(with_output(path("locked")), "quol-batch: cannot write into the output folder '" +
                                                             path("locked") + "': " + std::strerror(EACCES) + "\n"),
              2);
    // A folder made for a run whose only input fails is removed again.
    const Outcome r = run(with_output(path("new")));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(missing + ": Error loading file"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "new"));
}

// A second run into a folder that a run is writing is refused, naming that
// run; the lock goes with the process that holds it, even when it is killed.
TEST_F(BatchSeriesTest, ASecondRunIntoAFolderInUseIsRefused) {
    const Args args = {"--project", save(example_project()), "-o", path("out")};
    {
        const OutputFolder first(path("out"));
        ASSERT_EQ(first.problem(), "");
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("quol-batch: the output folder '" + path("out") +
                                  "' is in use by another run: process " + std::to_string(getpid()) +
                                  " (",
                              0),
                  0u)
            << r.err;
        EXPECT_FALSE(fs::exists(dir_ / "out" / "gr.dat"));
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const OutputFolder held(path("out"));
        if (write(ready[1], "x", 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char x;
    ASSERT_EQ(read(ready[0], &x, 1), 1);
    EXPECT_EQ(run(args).status, 2);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    const Outcome after = run(args);
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_TRUE(fs::exists(dir_ / "out" / "gr.dat"));
}

// Result files and the project of an earlier run that the user protected
// against writing are not replaced; the rest of the run is written.
TEST_F(BatchSeriesTest, ProtectedResultsAreNotReplaced) {
    const Args args = {"--project", save(example_project()), "-o", path("out")};
    ASSERT_EQ(run(args).status, 0);
    for (const char* protected_file : {"gr.dat", "raw.nqp"}) {
        const fs::path file = dir_ / "out" / protected_file;
        const std::string before = file_contents(file.string());
        std::ofstream(file, std::ios::app) << "# edited\n";
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 1) << protected_file;
        EXPECT_NE(r.err.find(std::strerror(EACCES)), std::string::npos) << r.err;
        EXPECT_EQ(file_contents(file.string()), before + "# edited\n");
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    }
}

#if !defined(__SANITIZE_ADDRESS__)
namespace {

// Runs quol-batch with its address space limited to `megabytes`: its exit
// status (128 + the signal when one ended it) and its messages.
Outcome run_limited(const Args& args, long megabytes, const fs::path& messages) {
    const pid_t child = fork();
    if (child == 0) {
        const rlim_t limit = static_cast<rlim_t>(megabytes) << 20;
        const rlimit r{limit, limit};
        FILE* err = std::fopen(messages.c_str(), "w");
        if (setrlimit(RLIMIT_AS, &r) != 0 || !err || dup2(fileno(err), 2) < 0) _exit(99);
        std::vector<char*> argv = {const_cast<char*>(QUOL_BINARY_DIR "/quol-batch")};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(98);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), "",
            file_contents(messages.string())};
}

}  // namespace

// A project too large for the memory left: the message and status 2, as for
// any project that cannot be read. The smallest address space in which a
// small project's run ends normally is found first; the large project's
// points alone need more than is then added.
TEST_F(BatchSeriesTest, MemoryRunningOutWhileReadingTheProjectIsReported) {
    const std::string small = save(example_project()), large = data("large.nqp");
    const Args options = {"--mu-sample", "-1", "-o", path("out")};  // refused after reading
    long enough = 0;
    for (long mb = 64; mb <= 4096 && !enough; mb += 32) {
        Args args = {"--project", small};
        args.insert(args.end(), options.begin(), options.end());
        if (run_limited(args, mb, dir_ / "err.txt").status == 2) enough = mb;
    }
    ASSERT_GT(enough, 0);
    const pid_t writer = fork();
    if (writer == 0) {
        model::workspace big;
        sample::full_project(big, 1, 4);
        sample::store(big, 3, 1, 4000000);  // 64 MB of points
        model::byte_writer out;
        model::save_project(out, big, 0, 0);
        _exit(model::replace_file(large, out.data()));
    }
    int status = -1;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Args args = {"--project", large};
    args.insert(args.end(), options.begin(), options.end());
    // At most 96 MB more than the small run needs; the points need 128 MB
    // besides the file's bytes.
    const Outcome r = run_limited(args, enough + 64, dir_ / "err.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("quol-batch: --project: " + large + ": Impossible to allocate memory\n", 0), 0u)
        << r.err;
}
#endif
