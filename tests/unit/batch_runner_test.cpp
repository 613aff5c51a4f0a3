/*
 * Tests the batch command by calling batch_main in-process with argument vectors and capturing its
 * standard output and error in string streams. Each test gets a fresh temporary folder named from
 * the process id and the test name. Helpers write synthetic two-column inputs into that folder: a
 * raw 2θ scan, a corrected intensity on a Q grid, and a Q[S(Q)-1] shell model. full_run builds a
 * complete option set that runs from raw data to g(r); tests prepend, replace or remove options,
 * then check the status, the messages and which files appear in the "out" subfolder. The last test
 * repeats four runs concurrently and compares them with the same runs done one after another.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/c_number.h"
#include "../support/file_contents.h"
#include "command.h"
#include "model/projectfile.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Result of one in-process run: the value batch_main returned and the full text it wrote to each
// stream.
struct Outcome {
    int status;
    std::string out, err;
};

class BatchRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name in the folder name keep different tests, and test processes
        // run side by side, from sharing or removing each other's files.
        dir_ = fs::temp_directory_path() /
               ("quol_batch_" + std::to_string(getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clearing first drops anything left by an earlier run that ended before TearDown with the
        // same process id and test name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Writes a two-column file of f(x) for x = x0, x0 + step, ... (n points).
    template <class F>
    std::string table(const std::string& name, double x0, double step, int n, F f) const {
        // Each abscissa is computed as x0 + step * i rather than summed, so it does not drift. The
        // stream keeps its default six significant digits, so written values are rounded to that.
        std::ofstream out(path(name));
        for (int i = 0; i < n; ++i) out << x0 + step * i << ' ' << f(x0 + step * i) << '\n';
        return path(name);
    }

    // A small raw scan: 2theta 5..100 degrees, a broad peak on a slope.
    std::string raw() const {
        // 191 points from 5 in steps of 0.5 end at 5 + 0.5 * 190 = 100. The peak is a Gaussian of
        // height 800 at 20 degrees, on a line of 300 + 2t.
        return table("raw.dat", 5.0, 0.5, 191, [](double t) {
            return 800.0 * std::exp(-(t - 20.0) * (t - 20.0) / 50.0) + 300.0 + 2.0 * t;
        });
    }

    // Corrected intensity on a Q grid up to 15.
    std::string intensity() const {
        // 301 points in steps of 0.05 end at Q = 15; the "limit above Qmax" case relies on this
        // Qmax when it asks for a limit of 15.5.
        return table("intensity.dat", 0.0, 0.05, 301,
                     [](double q) { return 100.0 * std::exp(-q / 5.0) + 10.0; });
    }

    // Q[S(Q)-1] of a single shell of 4 neighbours at 2 A in a medium of
    // density 0.05, up to Q = 20.
    std::string shell() const {
        // 2000 points from 0.01 in steps of 0.01 end at 20. Starting above 0 keeps the division by
        // q * q finite.
        return table("qsq.dat", 0.01, 0.01, 2000, [](double q) {
            const double rho = 0.05, r = 2.0, n = 4.0, s = 0.08;
            // The first term is the shell of n neighbours at r, damped by its width s. The
            // subtracted term is the medium of density rho, cut at 1.7 and damped by exp(-0.02
            // q²). ALaterStartWritesOnlyWhatItComputes expects the slope density to come back near
            // rho.
            return n * std::exp(-0.5 * q * q * s * s) * std::sin(q * r) / r -
                   4.0 * 3.141592653589793 * rho *
                       (std::sin(q * 1.7) - q * 1.7 * std::cos(q * 1.7)) / (q * q) *
                       std::exp(-0.5 * q * q * 0.04);
        });
    }

    // The input is the last argument and the "-o" value the one before it. The failure test
    // overwrites index size() - 2, and the parallel test finds path("out") by value. Species are
    // given as symbol:concentration:two further numbers.
    Args full_run(const std::string& input) const {
        return {"--species", "Si:0.3333:0:0,O:0.6667:0:0", "--wavelength", "1.5406", "--mu-sample",
                "2", "--geometry", "reflection", "--polarisation", "circular", "--compton", "in",
                "--format", "2theta", "--high-angle", "4", "--recoil", "1", "--rmax", "6",
                "--dr", "0.02", "--density", "0.066", "-o", path("out"), input};
    }

    // Each call gets its own pair of streams, so the messages of concurrent runs can be compared
    // one run at a time.
    Outcome run(const Args& args) const {
        std::ostringstream out, err;
        const int status = batch_main(args, out, err);
        return {status, out.str(), err.str()};
    }

    // Checks existence only, under the "out" folder that full_run and most tests pass to "-o".
    bool written(const char* name) const { return fs::exists(dir_ / "out" / name); }

    fs::path dir_;
};

// Synchrotron intensities reach 1e10, so the constant is near 1e-10: it must
// be printed with its significant digits, not as 0.000000.
TEST_F(BatchRunnerTest, ATinyConstantKeepsItsDigits) {
    // At q = 0 the intensity is 1e10 * 1.1 = 1.1e10, so a constant that scales it near unity is of
    // order 1e-10.
    const std::string bright = table("bright.dat", 0.0, 0.05, 301,
                                     [](double q) { return 1e10 * (std::exp(-q / 5.0) + 0.1); });
    const Outcome r = run({"--species", "Si:0.3333,O:0.6667", "--wavelength", "0.3",
                           "--compton", "out", "--high-angle", "10", "--recoil", "1",
                           "--rmax", "6", "--dr", "0.02", "--density", "0.066",
                           "--start", "sq", "-o", path("out"), bright});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    const size_t at = r.out.find("normalisation constant: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    // 24 is the length of "normalisation constant: ", so the parse starts at the number.
    const double k = c_number(r.out.substr(at + 24));
    // The bounds bracket a value near 1e-10; printed with six fixed decimals it would read 0 and
    // fail the lower bound.
    EXPECT_GT(k, 1e-11) << r.out;
    EXPECT_LT(k, 1e-8) << r.out;
}

TEST_F(BatchRunnerTest, AFullRunWritesEveryResultAndTheConstant) {
    Args args = full_run(raw());
    // Prepended, so the input stays the last argument.
    args.insert(args.begin(), {"--bending", "10.5", "--smoothing", "slight"});
    const Outcome r = run(args);
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    for (const char* f : {"corrected.dat", "qsq.dat", "sq.dat", "qsq_bent.dat", "Gr.dat", "gr.dat"})
        EXPECT_TRUE(written(f)) << f;
    EXPECT_NE(r.out.find("normalisation constant: "), std::string::npos) << r.out;
    // full_run gives --density and not --slope-density, so no slope density is reported.
    EXPECT_EQ(r.out.find("slope density"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("DLAMB="), std::string::npos) << "trace only on request";
    // Rmax / dr = 6 / 0.02 truncates to 299: 0.02 is stored slightly above.
    EXPECT_NE(r.out.find(path("out/Gr.dat") + ": 299 points"), std::string::npos) << r.out;
}

TEST_F(BatchRunnerTest, TraceGoesToStandardOutputOnRequest) {
    Args args = full_run(raw());
    args.insert(args.begin(), "--trace");
    const Outcome r = run(args);
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_NE(r.out.find("DLAMB="), std::string::npos);
}

TEST_F(BatchRunnerTest, ALaterStartWritesOnlyWhatItComputes) {
    // A run starting at gr reads the input as Q[S(Q)-1] and computes only G(r) and g(r).
    const Outcome r = run({"--start", "gr", "--rmax", "5", "--dr", "0.01", "--slope-density",
                           "-o", path("out"), shell()});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_TRUE(written("Gr.dat"));
    EXPECT_TRUE(written("gr.dat"));
    for (const char* f : {"corrected.dat", "qsq.dat", "sq.dat", "qsq_bent.dat"})
        EXPECT_FALSE(written(f)) << f;
    // The shell model's density comes back from the slope of G(r).
    const std::string key = "slope density: ";
    const size_t at = r.out.find(key);
    ASSERT_NE(at, std::string::npos) << r.out;
    // The tolerance is 10 % of the model's 0.05.
    EXPECT_NEAR(c_number(r.out.substr(at + key.size())), 0.05, 0.005) << r.out;

    // This second run writes into the same "out" folder, so corrected.dat still being absent shows
    // that a start at sq does not write it either.
    const Outcome sq = run({"--start", "sq", "--species", "Si:1", "--wavelength", "0.7107",
                            "--compton", "out", "--recoil", "2", "--constant", "0.5", "--rmax",
                            "5", "--dr", "0.05", "--density", "0.05", "-o", path("out"),
                            intensity()});
    ASSERT_EQ(sq.status, kBatchOk) << sq.err;
    // A constant given with --constant is reported with "(given)" instead of being found from the
    // data.
    EXPECT_NE(sq.out.find("normalisation constant: 0.5 (given)"), std::string::npos)
        << sq.out;
    EXPECT_FALSE(written("corrected.dat"));
    EXPECT_TRUE(written("sq.dat"));
}

TEST_F(BatchRunnerTest, FailuresGiveANonzeroStatusAndSayWhy) {
    // An unreadable input makes no output folder, and nothing is said of
    // flushing the folder that was never made.
    EXPECT_EQ(run(full_run(path("none.dat"))).err,
              "quol-batch: " + path("none.dat") + ": Error loading file: file does not exist\n");
    // The folder must not exist after a failed load, so the run did not create it early.
    EXPECT_FALSE(fs::exists(path("out")));
    // A plain file that later stands where the output folder is named.
    std::ofstream(path("blocker")) << "a file where the output folder should be\n";
    const std::string raw_file = raw();
    struct Case { const char* what; Args args; int status; std::string message; };
    Args blocked = full_run(raw_file);
    // size() - 2 is the "-o" value in full_run's layout.
    blocked[blocked.size() - 2] = path("blocker");
    Args missing_background = full_run(raw_file);
    missing_background.insert(missing_background.begin(), {"--background", path("none.dat")});
    const Case cases[] = {
        {"missing input", full_run(path("none.dat")), kBatchFailed,
         path("none.dat") + ": Error loading file: file does not exist"},
        {"missing background", missing_background, kBatchFailed,
         path("none.dat") + ": Error loading file: file does not exist"},
        {"output folder is a file", blocked, kBatchUsage, "the output folder '" + path("blocker") + "' is not a folder"},
        {"limit above Qmax",
         {"--start", "sq", "--species", "Si:1", "--wavelength", "0.7107", "--compton", "in",
          "--recoil", "1", "--high-angle", "15.5", "--rmax", "5", "--dr", "0.05", "--density",
          "0.05", "-o", path("out"), intensity()},
         kBatchUsage, "In that case the integration limit must be > 0.0 and < Qmax (Qmax = 15.000000)"},
        {"bad number", {"--rmax", "5A"}, kBatchUsage,
         "quol-batch: --rmax: '5A' is not a number\nTry 'quol-batch -h' for help.\n"},
        {"failed check", {"--start", "gr", "--rmax", "5", "--dr", "0", "--slope-density", "in.dat"}, kBatchUsage,
         "quol-batch: --dr: \u03b4r must be > 0.0\n"},
    };
    // find is used, so each expected message only needs to appear somewhere in the error text.
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
    }
}

TEST_F(BatchRunnerTest, BackgroundsOfAnotherLengthAreWarnedAbout) {
    const char* const kWarning =
        ": The number of data points changes between data sets\nYou might want to check this";
    const std::string raw_file = raw();
    // A longer background is used point by point; a shorter one cannot be.
    for (const int points : {200, 150}) {
        const std::string back =
            table("back" + std::to_string(points) + ".dat", 5.0, 0.5, points,
                  [](double) { return 20.0; });
        Args args = full_run(raw_file);
        args.insert(args.begin(), {"--background", back});
        const Outcome r = run(args);
        EXPECT_NE(r.err.find("warning: " + back + kWarning), std::string::npos) << r.err;
        EXPECT_EQ(r.status, points > 191 ? kBatchOk : kBatchFailed) << r.err;
    }
}

// As the desktop program: a slope density that is not positive keeps G(r)
// only, the project keeps no g(r) and no density, and the user is told.
TEST_F(BatchRunnerTest, ANegativeSlopeDensityKeepsGrOnly) {
    // 500 points in steps of 0.02 from q = 0.02 to 10, a single peak at q = 1 weighted by q. The
    // test expects its slope density to come out negative.
    const std::string rising = table("rising.dat", 0.02, 0.02, 500, [](double q) {
        return q * std::exp(-4.0 * (q - 1.0) * (q - 1.0));
    });
    const Outcome r = run({"--start", "gr", "--rmax", "10", "--dr", "0.02", "--slope-density",
                           "-o", path("out"), rising});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_TRUE(written("Gr.dat"));
    EXPECT_FALSE(written("gr.dat"));
    EXPECT_NE(r.err.find("quol-batch: warning: the slope density (-"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("is not positive; g(r) computed with it is meaningless: only G(r) is kept, "
                         "no gr.dat\n"),
              std::string::npos)
        << r.err;
    model::workspace w;
    // The project is written beside the results under the input's stem, here "rising".
    ASSERT_EQ(model::open_save(w, 0, 0, path("out/rising.nqp")), model::kFileOk);
    const model::project& p = w.proj[0];
    // Index 18 of exp_prop is the found density, and curves[3] belongs to the fourth calculation.
    // Its curve 1 holds data while curve 3 stays empty and calcok[3] stays 0.
    EXPECT_GT(p.curves[3][1].ndata, 0);
    EXPECT_EQ(p.curves[3][3].ndata, 0);
    EXPECT_EQ(p.exp_prop[18], model::kUnsetValue);
    EXPECT_EQ(p.calcok[3], 0);
}

// --species Si:1,O:2 gives proportions: each is divided by the sum, which is
// said once, and the results are those of the fractions.
TEST_F(BatchRunnerTest, SpeciesProportionsAreDividedByTheirSum) {
    const std::string raw_file = raw();
    // Index 1 of full_run's arguments is the --species value.
    Args proportions = full_run(raw_file), fractions = full_run(raw_file);
    proportions[1] = "Si:1,O:2";
    fractions[1] = "Si:0.25,O:0.5";  // sums to 0.75
    const Outcome p = run(proportions);
    ASSERT_EQ(p.status, kBatchOk) << p.err;
    EXPECT_NE(p.err.find("quol-batch: note: the concentrations sum to 3: each is divided by the sum "
                         "(atomic fractions)\n"),
              std::string::npos)
        << p.err;
    // The sum is reported as a note; no warning line may appear.
    EXPECT_EQ(p.err.find("warning"), std::string::npos) << p.err;
    // The proportions run's sq.dat is read now because the fractions run overwrites the same file.
    const std::string sq = file_contents(path("out/sq.dat"));
    const Outcome f = run(fractions);
    ASSERT_EQ(f.status, kBatchOk) << f.err;
    EXPECT_NE(f.err.find("sum to 0.75"), std::string::npos) << f.err;
    // Compared as whole text, so the two runs must agree to every printed digit.
    EXPECT_EQ(file_contents(path("out/sq.dat")), sq) << "1:2 and 0.25:0.5 are the same fractions";
}

TEST_F(BatchRunnerTest, HelpAndUnusedOptions) {
    const Outcome h = run({"-h"});
    EXPECT_EQ(h.status, kBatchOk);
    EXPECT_NE(h.out.find("Usage: quol-batch"), std::string::npos);
    // Every column of the summary is described.
    for (const char* column : {"file", "status", "points", "normalisation_constant", "slope_density",
                               "fitted_density", "fitted_density_error", "fit_residual",
                               "sq_first_peak_q", "gr_first_peak_r", "warnings", "sigma_source",
                               "sq_first_peak_q_error", "gr_first_peak_r_error",
                               "normalisation_constant_error", "fitted_density_counting_error",
                               "shellK_n", "shellK_n_error"})
        EXPECT_NE(h.out.find(std::string("\n  ") + column + "  "), std::string::npos) << column;
    // The help fits a terminal of 80 columns.
    std::istringstream lines(h.out);
    // size() counts bytes, so a non-ASCII character such as δ counts more than once toward the 80.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    // A geometry given for a start at gr is warned about, and the run still succeeds.
    const Outcome u = run({"--start", "gr", "--geometry", "capillary", "--rmax", "5", "--dr",
                           "0.01", "--slope-density", "-o", path("out"), shell()});
    EXPECT_EQ(u.status, kBatchOk);
    EXPECT_NE(u.err.find("warning: --geometry is not used when the run starts at gr"),
              std::string::npos)
        << u.err;
}

// A calculation whose result is not finite stores and writes nothing, says
// which and why, and the command fails.
TEST_F(BatchRunnerTest, NonFiniteResultsFailTheRun) {
    struct Case {
        const char* what;
        Args extra;
        const char* calculation;
        const char* written;  // the last file written before it
        const char* dropped = "";  // an option of the run left out
    };
    // (A concentration of 1e308 no longer serves: concentrations are divided
    // by their sum.)
    const Case cases[] = {
        {"normalisation constant 1e308", {"--constant", "1e308"}, "S(q)", "corrected.dat", "--high-angle"},
        {"capillary with mu*R 1e300", {"--geometry", "capillary", "--mu-sample", "1e300"},
         "Data correction", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing "out" before each case lets written() reflect only this case's run.
        fs::remove_all(dir_ / "out");
        Args args = full_run(raw());
        // The case's options replace the run's own.
        Args replaced = c.extra;
        // The keys visited are the case's option names plus dropped. For the first case they are
        // "--constant" (k = 0) and "--high-angle" (k = 2). For the second they are "--geometry",
        // "--mu-sample" and the empty default, which matches nothing.
        replaced.push_back(c.dropped);
        for (std::size_t k = 0; k < replaced.size(); k += 2) {
            auto at = std::find(args.begin(), args.end(), replaced[k]);
            // Each matched option is removed together with the value that follows it.
            if (at != args.end()) args.erase(at, at + 2);
        }
        args.insert(args.begin(), c.extra.begin(), c.extra.end());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, kBatchFailed);
        EXPECT_NE(r.err.find(std::string(c.calculation) +
                             ": the result is not finite (NaN or infinity)\n"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("\nCause: "), std::string::npos) << r.err;
        // corrected.dat exists only when the failing calculation comes after the data correction,
        // which is the case that names a file in written.
        EXPECT_EQ(c.written != nullptr, written("corrected.dat"));
        EXPECT_FALSE(written("qsq.dat"));
        EXPECT_FALSE(written("Gr.dat"));
    }
}

// The calculations report to the run that called them: chains run in
// parallel threads give what each gives alone.
TEST_F(BatchRunnerTest, RunsInParallelThreadsKeepToThemselves) {
    const std::string input = raw();
    std::vector<Args> runs;
    // Four runs that differ only in output folder and in rmax, which goes from 4 to 7, so each
    // writes different results.
    for (int k = 0; k < 4; ++k) {
        Args args = full_run(input);
        const std::string out = path("out" + std::to_string(k));
        *std::find(args.begin(), args.end(), path("out")) = out;
        *(std::find(args.begin(), args.end(), "--rmax") + 1) = std::to_string(4 + k);
        runs.push_back(args);
    }
    const auto results = [this](std::size_t k) {
        std::string all;
        for (const char* f : {"corrected.dat", "qsq.dat", "sq.dat", "Gr.dat", "gr.dat"})
            all += file_contents(dir_ / ("out" + std::to_string(k)) / f);
        return all;
    };
    std::vector<Outcome> alone, together(runs.size());
    std::vector<std::string> files;
    // Run one after another first, to give the reference outputs and file contents.
    for (std::size_t k = 0; k < runs.size(); ++k) {
        alone.push_back(run(runs[k]));
        files.push_back(results(k));
    }
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < runs.size(); ++k)
        threads.emplace_back([&, k] { together[k] = run(runs[k]); });
    for (std::thread& t : threads) t.join();
    for (std::size_t k = 0; k < runs.size(); ++k) {
        ASSERT_EQ(alone[k].status, kBatchOk) << alone[k].err;
        EXPECT_EQ(together[k].status, kBatchOk) << together[k].err;
        // Identical text on both streams means no run's messages reached another run's streams.
        EXPECT_EQ(together[k].out, alone[k].out);
        EXPECT_EQ(together[k].err, alone[k].err);
        EXPECT_EQ(results(k), files[k]);
    }
}

}  // namespace
