// Coordination shells and propagated counting errors in quol-batch: the
// measured silica glass (tests/data/sio2_glass) must give Si fourfold
// coordinated by O, with an error; the errors reach the result files and the
// summary, and follow the sigma of the input linearly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/c_number.h"
#include "../support/file_contents.h"
#include "command.h"
#include "projectsettings.h"
#include "resultcurve.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

const std::string kData = QUOL_SOURCE_DIR "/tests/data/sio2_glass/";

struct Outcome {
    int status;
    std::string out, err;
};

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == sep) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

class BatchShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quol_shell_" + std::to_string(getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A measured file up to 14.4 1/Angstrom, where both files start to rise
    // through a set-up artefact; with sigma_scale, a third column of
    // sigma_scale * sqrt(y) (the counting error of y counts, scaled).
    std::string measured(const std::string& file, const std::string& name, double sigma_scale = 0.0) const {
        std::ifstream in(kData + file);
        std::ofstream out(path(name));
        double q = 0.0, y = 0.0;
        while (in >> q >> y) {
            if (q > 14.4) break;
            out.precision(17);
            out << q << ' ' << y;
            if (sigma_scale > 0.0) out << ' ' << sigma_scale * std::sqrt(y);
            out << '\n';
        }
        return path(name);
    }

    // The options of the silica runs; the background with a third column of
    // bkg_sigma_scale * sqrt(y) when it is given.
    Args silica(const std::string& out, double bkg_sigma_scale = 0.0) const {
        const std::string bkg = "bkg" + std::to_string(bkg_sigma_scale) + ".xy";
        return {"--format", "q", "--background", measured("SiO2_bkg.xy", bkg, bkg_sigma_scale),
                "--wavelength", "0.3", "--mu-sample", "0", "--geometry", "transmission",
                "--polarisation", "linear", "--compton", "in", "--recoil", "1",
                "--species", "Si:1,O:2", "--high-angle", "9", "--rmax", "10", "--dr", "0.01",
                "--damping", "0.005", "--density", "0.0662", "-o", path(out)};
    }

    Outcome run(Args args, const Args& extra) const {
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        const int status = batch_main(args, out, err);
        return {status, out.str(), err.str()};
    }

    // The rows of a summary by column name.
    std::vector<std::vector<std::string>> summary(const std::string& out,
                                                  std::vector<std::string>& header) const {
        std::vector<std::vector<std::string>> rows;
        std::istringstream in(file_contents(path(out + "/summary.tsv")));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind('#', 0) == 0) continue;
            if (header.empty()) header = split(line, '\t');
            else rows.push_back(split(line, '\t'));
        }
        return rows;
    }

    fs::path dir_;
};

std::string text(const std::vector<std::string>& header, const std::vector<std::string>& row,
                 const std::string& name) {
    for (std::size_t k = 0; k < header.size(); ++k)
        if (header[k] == name) return k < row.size() ? row[k] : std::string();
    ADD_FAILURE() << "no column " << name;
    return {};
}

double column(const std::vector<std::string>& header, const std::vector<std::string>& row,
              const std::string& name) {
    const std::string t = text(header, row, name);
    return t.empty() ? NAN : c_number(t);
}

// The limits found from G(r), those of the literature's integration (to the
// minimum at 2.07 Angstrom) and both choices of the raw sigma: N(Si-O) is 4.
TEST_F(BatchShellTest, MeasuredSilicaGivesFourfoldSilicon) {
    const std::string plain = measured("SiO2.xy", "plain.xy");
    const std::string counted = measured("SiO2.xy", "counted.xy", 1.0);
    const Outcome r = run(silica("out"), {"--shell", "auto:Si-O", "--shell", "1.3:2.07:1-2",
                                          "--shell", "1.3:2.07", plain, counted});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> h;
    const auto rows = summary("out", h);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(text(h, rows[0], "sigma_source"), "estimate");
    // The background has no third column: its sigma is estimated.
    EXPECT_EQ(text(h, rows[1], "sigma_source"), "column+estimate");
    for (const auto& row : rows) {
        for (const char* n : {"shell1_n", "shell2_n"}) {
            EXPECT_GT(column(h, row, n), 3.85) << n;
            EXPECT_LT(column(h, row, n), 4.15) << n;
            const double error = column(h, row, std::string(n) + "_error");
            EXPECT_GT(error, 0.0) << n;
            EXPECT_LT(error, 0.05) << n;
        }
        // The area of the shell is N(Si-O) times the X-ray weight of the pair
        // (0.747 for SiO2 at Q = 0), not N itself.
        EXPECT_NEAR(column(h, row, "shell3_n") / column(h, row, "shell2_n"), 0.7467, 0.001);
        const double peak_error = column(h, row, "gr_first_peak_r_error");
        EXPECT_GT(peak_error, 0.0);
        EXPECT_LT(peak_error, 0.01);  // Si-O is known to about 0.01 Angstrom
        EXPECT_GT(column(h, row, "sq_first_peak_q_error"), 0.0);
    }
    // The shells are kept in the project file, pairs by their places.
    ProjectSettings kept;
    ASSERT_EQ(read_project_settings(path("out/plain.nqp"), kept), "");
    ASSERT_EQ(kept.options.shells.size(), 3u);
    EXPECT_EQ(kept.options.shells[0].text, "auto:1-2");
    EXPECT_EQ(kept.options.shells[1].text, "1.3:2.07:1-2");
    EXPECT_EQ(kept.options.shells[2].text, "1.3:2.07");
    // The running coordination number through the first shell.
    Curve n;
    ASSERT_TRUE(read_result_curve(path("out/plain/nr.dat"), n));
    ASSERT_GT(n.x.size(), 207u);
    EXPECT_NEAR(n.x[207], 2.07, 1e-9);
    EXPECT_NEAR(n.y[207] - n.y[130], column(h, rows[0], "shell3_n"), 0.01);
}

// The errors are linear in the raw sigma: twice the input's third column
// gives twice every propagated error, written as the result files' third
// column; an estimated sigma writes none unless it is asked for.
TEST_F(BatchShellTest, ErrorsFollowTheInputsSigma) {
    const std::string once = measured("SiO2.xy", "once.xy", 1.0);
    const std::string twice = measured("SiO2.xy", "twice.xy", 2.0);
    ASSERT_EQ(run(silica("one", 1.0), {"--shell", "auto:Si-O", once}).status, 0);
    ASSERT_EQ(run(silica("two", 2.0), {"--shell", "auto:Si-O", twice}).status, 0);
    for (const char* file : {"sq.dat", "Gr.dat", "gr.dat"}) {
        Curve a, b;
        ASSERT_TRUE(read_result_curve(path("one/") + file, a)) << file;
        ASSERT_TRUE(read_result_curve(path("two/") + file, b)) << file;
        ASSERT_EQ(a.sigma.size(), a.x.size()) << file;
        ASSERT_EQ(b.sigma.size(), b.x.size()) << file;
        EXPECT_EQ(a.y, b.y) << file;
        for (std::size_t i = 0; i < a.x.size(); i += 37)
            EXPECT_NEAR(b.sigma[i], 2.0 * a.sigma[i], 1e-9 + 1e-6 * a.sigma[i]) << file << " " << i;
        EXPECT_NE(file_contents(path("one/") + file).find("# third column: standard deviation of y, from the third column"),
                  std::string::npos);
    }

    const std::string plain = measured("SiO2.xy", "plain.xy");
    ASSERT_EQ(run(silica("est"), {plain}).status, 0);
    Curve e;
    ASSERT_TRUE(read_result_curve(path("est/gr.dat"), e));
    EXPECT_TRUE(e.sigma.empty());
    ASSERT_EQ(run(silica("asked"), {"--sigma", "estimate", plain}).status, 0);
    ASSERT_TRUE(read_result_curve(path("asked/gr.dat"), e));
    EXPECT_EQ(e.sigma.size(), e.x.size());
    EXPECT_NE(file_contents(path("asked/gr.dat")).find("ESTIMATED"), std::string::npos);

    // Counts per second counted for 4 s: sqrt(4 y) / 4 = sqrt(y) / 2, half
    // the sigma of counts.
    ASSERT_EQ(run(silica("counts"), {"--sigma", "counts", plain}).status, 0);
    ASSERT_EQ(run(silica("cps"), {"--sigma", "cps:4", plain}).status, 0);
    Curve a, c;
    ASSERT_TRUE(read_result_curve(path("counts/Gr.dat"), a));
    ASSERT_TRUE(read_result_curve(path("cps/Gr.dat"), c));
    for (std::size_t i = 0; i < a.x.size(); i += 37)
        EXPECT_NEAR(c.sigma[i], 0.5 * a.sigma[i], 1e-9 + 1e-3 * a.sigma[i]) << i;
}

TEST_F(BatchShellTest, FaultyShellsAndSigmaAreRefused) {
    const std::string plain = measured("SiO2.xy", "plain.xy");
    const struct {
        Args extra;
        const char* message;
    } cases[] = {
        {{"--shell", "2:1"}, "--shell: '2:1': R2 must exceed R1 >= 0"},
        {{"--shell", "1.3"}, "--shell: '1.3' is not R1:R2, R1:R2:I-J, auto or auto:I-J"},
        {{"--shell", "1:2:SiO"}, "--shell: 'SiO' is not a pair I-J"},
        {{"--shell", "1:2:Si-Ge"}, "--shell 1:2:Si-Ge: 'Ge' is not a species of --species"},
        {{"--shell", "1:2:1-3"}, "--shell 1:2:1-3: '3' is not a species of --species"},
        {{"--sigma", "cps:0"}, "--sigma: 'cps:0': the counting time must be a number of seconds above 0"},
        {{"--sigma", "poisson"}, "--sigma: 'poisson' is not one of counts, cps:SECONDS, column, estimate"},
    };
    for (const auto& c : cases) {
        Args extra = c.extra;
        extra.push_back(plain);
        const Outcome r = run(silica("bad"), extra);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(std::string("quol-batch: ") + c.message + "\n"), std::string::npos) << r.err;
    }
    // A pair needs the species, which only a run through S(Q) has.
    const Outcome g = run({"--start", "gr", "--rmax", "5", "--dr", "0.05", "--density", "0.05",
                           "--shell", "1:2:1-1", "-o", path("bad"), plain},
                          {});
    EXPECT_EQ(g.status, 2);
    EXPECT_NE(g.err.find("a pair needs the species of a run that computes S(Q)"), std::string::npos) << g.err;
    // Both shells and the sigma source repeat the run.
    const Outcome s = run(silica("set"), {"--shell", "auto:Si-O", "--shell", "1:2", "--sigma", "cps:2",
                                          "--print-settings"});
    EXPECT_NE(s.out.find("--shell auto:Si-O\n--shell 1:2\n--sigma cps:2\n"), std::string::npos) << s.out;
}

}  // namespace

// The constant found and the low-r fit's density carry their counting errors
// into the summary, linear in the raw sigma; a constant given has none.
TEST_F(BatchShellTest, FoundConstantAndFittedDensityCarryTheirErrors) {
    // Series of two (a summary is written for a series), the second file the
    // plain measurement.
    const std::string once = measured("SiO2.xy", "once.xy", 1.0);
    const std::string twice = measured("SiO2.xy", "twice.xy", 2.0);
    const std::string plain = measured("SiO2.xy", "plain.xy");
    const auto fitted = [&](const std::string& out, double bkg_sigma_scale, const std::string& file) {
        const Outcome r = run(silica(out, bkg_sigma_scale), {"--normalisation", "fit", "--fit-rmin", "1.3",
                                                             "--shell", "auto:Si-O", file, plain});
        EXPECT_EQ(r.status, 0) << r.err;
    };
    fitted("one", 1.0, once);
    fitted("two", 2.0, twice);
    std::vector<std::string> h1, h2;
    const auto one = summary("one", h1), two = summary("two", h2);
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(two.size(), 2u);
    for (const char* name : {"normalisation_constant_error", "fitted_density_counting_error",
                             "shell1_n_error"}) {
        const double a = column(h1, one[0], name), b = column(h2, two[0], name);
        EXPECT_GT(a, 0.0) << name;
        EXPECT_NEAR(b, 2.0 * a, 1e-5 * a) << name;
    }
    EXPECT_LT(column(h1, one[0], "fitted_density_counting_error"), 0.01 * 0.0662);

    ASSERT_EQ(run(silica("high"), {once, plain}).status, 0);
    Args given_constant = silica("given");
    const auto limit = std::find(given_constant.begin(), given_constant.end(), "--high-angle");
    given_constant.erase(limit, limit + 2);
    ASSERT_EQ(run(given_constant, {"--constant", "0.025", once, plain}).status, 0);
    std::vector<std::string> hh, hg;
    const auto high = summary("high", hh), given = summary("given", hg);
    ASSERT_EQ(high.size(), 2u);
    ASSERT_EQ(given.size(), 2u);
    EXPECT_GT(column(hh, high[0], "normalisation_constant_error"), 0.0);
    EXPECT_EQ(text(hh, high[0], "fitted_density_counting_error"), "");
    EXPECT_EQ(text(hg, given[0], "normalisation_constant_error"), "");
}
