// quol-batch runs that can be repeated: settings files, the settings of a
// project printed as one, the provenance lines of every file written, the
// choice of outputs, and measured files with headers as inputs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/file_contents.h"
#include "command.h"
#include "model/sha256.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// lexically_normal removes any "." and ".." parts, so every path built from this one has a single
// spelling; the provenance and printed-settings tests compare such paths as text.
const fs::path kExample = (fs::path(QUOL_SOURCE_DIR) / "examples" / "sio2").lexically_normal();
const fs::path kIntegrated = fs::path(QUOL_SOURCE_DIR) / "tests" / "data" / "integrated";
// The five result files of a run from correction to g(r), compared one by one between runs.
const char* const kResults[] = {"corrected.dat", "qsq.dat", "sq.dat", "Gr.dat", "gr.dat"};

struct Outcome {
    int status;
    std::string out, err;
};

// Calls batch_main in this process with string streams, so the exit status and both outputs come
// back together without a child process.
Outcome run(const Args& args) {
    std::ostringstream out, err;
    const int status = batch_main(args, out, err);
    return {status, out.str(), err.str()};
}

// getline drops each '\n', so a text that ends in a newline gives no empty last line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

// The lines of a file that are not comments.
std::string data_lines(const fs::path& file) {
    std::string data;
    for (const std::string& line : lines_of(file_contents(file)))
        if (line.rfind('#', 0) != 0) data += line + '\n';
    return data;
}

// Splits on whitespace, which reproduces the options line only while no value in it contains a
// space.
Args words(const std::string& line) {
    Args all;
    std::istringstream in(line);
    for (std::string w; in >> w;) all.push_back(w);
    return all;
}

// The options of examples/sio2/settings written out, with absolute file names.
Args example_options() {
    return {"--species", "Si:0.333333:0.072:0.071,O:0.666667:0.008:0.006", "--wavelength",
            "0.7107", "--mu-sample", "1.8", "--dead-time", "1e-6", "--geometry", "reflection",
            "--polarisation", "circular", "--compton", "in", "--format", "2theta", "--background",
            (kExample / "background.dat").string(), "--smoothing", "moderate", "--high-angle", "11",
            "--recoil", "1", "--rmax", "10", "--dr", "0.01", "--damping", "0.005",
            "--slope-density"};
}

class BatchReproducibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the process id and the test name, so tests in separate processes,
        // or one after another, get their own folder; anything left over from an earlier run is
        // removed first.
        dir_ = fs::temp_directory_path() /
               ("quol_repro_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        // Binary mode writes the text unchanged; the full name is returned so it can be passed as
        // an argument.
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    // The example analysed through its settings file into `out`.
    void run_example(const std::string& out, const Args& extra = {}) const {
        Args args = {"--settings", (kExample / "settings").string(), "-o", path(out)};
        args.insert(args.end(), extra.begin(), extra.end());
        const Outcome r = run(args);
        // A fatal assertion here returns only from this helper and the calling test goes on, so
        // its later checks then report the missing files.
        ASSERT_EQ(r.status, 0) << r.err;
    }
    fs::path dir_;
};

// The settings file gives what the same options give on the command line, its
// file names taken from its own folder; an option given overrides it.
TEST_F(BatchReproducibleTest, SettingsFileEqualsItsOptions) {
    // Both passes write into the same two folders, which is why those folders are removed at the
    // end of each pass.
    for (const bool override : {false, true}) {
        SCOPED_TRACE(override ? "with --rmax 8 given" : "as written");
        const Args extra = override ? Args{"--rmax", "8"} : Args{};
        run_example("file", extra);
        Args args = example_options();
        // Replaces the value that follows --rmax: find gives the position of "--rmax", and one
        // past it is "10", which becomes "8".
        if (override) args[std::find(args.begin(), args.end(), "--rmax") - args.begin() + 1] = "8";
        // The settings run names no input, so the settings file must supply raw.dat; here it is
        // given explicitly, after the -o.
        args.insert(args.end(), {"-o", path("options"), (kExample / "raw.dat").string()});
        const Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* f : kResults)
            EXPECT_EQ(file_contents(dir_ / "file" / f), file_contents(dir_ / "options" / f)) << f;
        // Guards against both files being empty and so trivially equal.
        EXPECT_FALSE(data_lines(dir_ / "file" / "gr.dat").empty());
        fs::remove_all(dir_ / "file");
        fs::remove_all(dir_ / "options");
    }
}

TEST_F(BatchReproducibleTest, SettingsFileProblemsAreNamed) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string file = path("s");
    const Case cases[] = {
        {"open quote", "--rmax 5\n--background \"a b.dat\n", file + ": line 2: a double quote is not closed"},
        {"nested", "# c\n--settings other\n", file + ": a settings file cannot name another"},
        {"unknown option", "--rmax 5 --frobnicate 2\n", "unknown option '--frobnicate'"},
        {"given twice", "--rmax 5\n--rmax 6\n", "option --rmax given twice"},
    };
    // Every settings problem exits with status 2 behind the prefix "quol-batch: --settings: ". An
    // unknown or repeated option in the file gives the same message as it would on the command
    // line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("s", c.text);
        // in.dat is given so that the settings file, not a missing input, is what fails; the one
        // file s is rewritten for each case.
        const Outcome r = run({"--settings", file, "in.dat"});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("quol-batch: --settings: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    const Outcome missing = run({"--settings", path("none"), "in.dat"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find(path("none") + ": file does not exist"), std::string::npos);
}

// Every result file begins with the program, the input's digest and the
// options; pasted after quol-batch, those options repeat the run byte for byte.
TEST_F(BatchReproducibleTest, ProvenanceLinesRepeatTheRun) {
    run_example("first");
    const std::string raw = (kExample / "raw.dat").string();
    const std::string background = (kExample / "background.dat").string();
    // The header lines are the program, then the input and the background each with the SHA-256 of
    // its bytes, then the options; the fifth line is the first point.
    const std::vector<std::string> head = lines_of(file_contents(dir_ / "first" / "sq.dat"));
    ASSERT_GT(head.size(), 4u);
    EXPECT_EQ(head[0], "# quol-batch (QUOL 2.0)");
    EXPECT_EQ(head[1], "# input: " + raw + " sha256 " + model::sha256_hex(file_contents(raw)));
    EXPECT_EQ(head[2], "# background: " + background + " sha256 " +
                           model::sha256_hex(file_contents(background)));
    ASSERT_EQ(head[3].rfind("# options: ", 0), 0u) << head[3];
    EXPECT_EQ(head[4].rfind('#', 0), std::string::npos) << "the points follow";
    // substr(11) drops the 11 characters of "# options: ". The options line can carry no -o: the
    // one added here would then be refused as given twice, and the comparison below includes the
    // headers.
    Args again = words(head[3].substr(11));
    EXPECT_EQ(again.back(), raw);
    again.insert(again.end(), {"-o", path("again")});
    const Outcome r = run(again);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* f : kResults)
        EXPECT_EQ(file_contents(dir_ / "first" / f), file_contents(dir_ / "again" / f)) << f;
}

// Results written by quol-batch are inputs again: the chain started at S(Q)
// on the corrected intensity gives what the whole chain gave.
TEST_F(BatchReproducibleTest, AnOutputFedBackGivesTheSameResult) {
    run_example("first");
    // The second run reads the first run's corrected.dat and starts at S(Q); the input and --start
    // given here take the place of the settings file's.
    run_example("second", {"--start", "sq", path("first/corrected.dat")});
    for (const char* f : {"qsq.dat", "sq.dat", "Gr.dat", "gr.dat"}) {
        const std::vector<std::string> a = lines_of(data_lines(dir_ / "first" / f)),
                                       b = lines_of(data_lines(dir_ / "second" / f));
        ASSERT_EQ(a.size(), b.size()) << f;
        for (std::size_t i = 0; i < a.size(); ++i) {
            double xa, ya, xb, yb;
            std::istringstream(a[i]) >> xa >> ya;
            std::istringstream(b[i]) >> xb >> yb;
            ASSERT_EQ(xa, xb) << f << " line " << i;
            // Abscissae must match exactly. Ordinates may differ by 1e-9 times (1 + |y|): 1e-9
            // near 0, and about 1e-6 near 1000.
            ASSERT_NEAR(ya, yb, 1e-9 * (1.0 + std::fabs(ya))) << f << " line " << i;
        }
    }
}

// The settings of a saved project, printed as a settings file and read back,
// give the project's results.
TEST_F(BatchReproducibleTest, PrintedSettingsReadBack) {
    // The first run's raw.nqp is the project file that a default run writes;
    // OutputsAndProjectAreChosen leaves it out with --no-project.
    run_example("first");
    // A project beside its data, as one saved by the desktop program.
    fs::create_directories(dir_ / "data");
    for (const char* f : {"raw.dat", "background.dat"}) fs::copy_file(kExample / f, dir_ / "data" / f);
    fs::copy_file(dir_ / "first" / "raw.nqp", dir_ / "data" / "sio2.nqp");
    const Outcome printed = run({"--project", path("data/sio2.nqp"), "--print-settings"});
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out.rfind("# quol-batch settings", 0), 0u) << printed.out;
    EXPECT_NE(printed.out.find("\n--format 2theta\n"), std::string::npos) << printed.out;
    // The printed --background names the copy in data, beside the project, and not the example's
    // own file.
    EXPECT_NE(printed.out.find("\n--background " + path("data/background.dat") + "\n"),
              std::string::npos)
        << printed.out;
    write("printed", printed.out);
    const Outcome a = run({"--project", path("data/sio2.nqp"), "-o", path("project")});
    const Outcome b = run({"--settings", path("printed"), "-o", path("settings")});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // The project run and the printed settings must give identical files, headers included. Their
    // points must also equal the first run's, whose headers name other input paths.
    for (const char* f : kResults) {
        EXPECT_EQ(file_contents(dir_ / "project" / f), file_contents(dir_ / "settings" / f)) << f;
        EXPECT_EQ(data_lines(dir_ / "first" / f), data_lines(dir_ / "settings" / f)) << f;
    }
}

TEST_F(BatchReproducibleTest, OutputsAndProjectAreChosen) {
    // --outputs keeps only the listed results, and --no-project leaves out raw.nqp.
    run_example("out", {"--outputs", "corrected,gr", "--no-project"});
    for (const char* f : {"corrected.dat", "gr.dat"}) EXPECT_TRUE(fs::exists(dir_ / "out" / f)) << f;
    for (const char* f : {"qsq.dat", "sq.dat", "Gr.dat", "raw.nqp"})
        EXPECT_FALSE(fs::exists(dir_ / "out" / f)) << f;
    struct Case {
        Args extra;
        std::string message;
    };
    // An unknown output name is refused with status 2, and so is an output this run does not
    // compute. fit needs --normalisation fit, qsq_bent needs a bending correction, and corrected
    // is not made when the run starts at sq.
    const Case cases[] = {
        {{"--outputs", "sq,sofq"}, "--outputs: 'sofq' is not one of corrected, qsq, sq, fit, qsq_bent, Gr, gr, nr"},
        {{"--outputs", "fit"}, "--outputs: fit is not computed by this run (no --normalisation fit)"},
        {{"--outputs", "qsq_bent"}, "--outputs: qsq_bent is not computed by this run (no bending correction)"},
        {{"--outputs", "corrected", "--start", "sq"}, "--outputs: corrected is not computed by this run (it starts later)"},
    };
    for (const Case& c : cases) {
        Args args = {"--settings", (kExample / "settings").string(), "-o", path("bad")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("quol-batch: " + c.message + "\n"), std::string::npos) << r.err;
    }
}

// Measured files as integration programs write them, through quol-batch.
TEST_F(BatchReproducibleTest, IntegratedFilesAreCheckedAgainstTheOptions) {
    // Every setting except --format, --wavelength and the input; each case adds those after the
    // -o.
    const Args correction = {"--species", "Si:0.3333:0:0,O:0.6667:0:0", "--mu-sample", "1",
                             "--geometry", "transmission", "--polarisation", "linear",
                             "--compton", "in", "--high-angle", "8", "--recoil", "1",
                             "--rmax", "8", "--dr", "0.02", "--density", "0.066"};
    struct Case {
        const char* what;
        Args args;
        int status;
        std::string message;
    };
    const std::string two_theta = (kIntegrated / "glass_2th.xy").string();
    const std::string q_nm = (kIntegrated / "glass_qnm.chi").string();
    // Reading stops at the fourth line, the nan; the fifth line is the one further line the
    // warning counts.
    const std::string stopped = write("stopped.dat", "0.1 1\n0.2 2\n0.3 3\nnan 4\n0.5 5\n");
    const Case cases[] = {
        {"2theta in a Q run", {"--format", "q", "--wavelength", "0.2064", two_theta}, 1,
         "quol-batch: " + two_theta + ": Error loading file: wrong abscissa: the file gives "
         "2\u03b8 in degrees (\"2th_deg\") but the data format is Q\n"},
        {"Q in a 2theta run", {"--format", "2theta", "--wavelength", "0.2064", q_nm}, 1,
         "but the data format is 2\u03b8\n"},
        // The warning comes first; at that wavelength Qmax is below the limit.
        {"2theta at another wavelength", {"--format", "2theta", "--wavelength", "0.7107", two_theta}, 2,
         "quol-batch: warning: " + two_theta + ": the file's wavelength 0.2064 \u00c5"},
        {"2theta as written", {"--format", "2theta", "--wavelength", "0.2064", two_theta}, 0, ""},
        {"Q in 1/nm", {"--format", "q", "--wavelength", "0.2064", q_nm}, 0,
         "quol-batch: " + q_nm + ": Q in nm\u207b\u00b9 (\"q_nm^-1\") converted to \u00c5\u207b\u00b9 (divided by 10)\n"},
        {"reading stopped", {"--start", "gr", stopped}, 0,
         "quol-batch: warning: " + stopped + ": reading stopped at line 4 (\"nan 4\"); 1 further line was not read\n"},
    };
    // Status 1 for a file that cannot be loaded, 2 when the checks refuse the settings, and 0 when
    // the run completes, even with a warning or a note on stderr.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Args args = correction;
        args.insert(args.end(), {"-o", path("out")});
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // An empty message means stderr must stay empty.
        if (c.message.empty()) EXPECT_EQ(r.err, "");
        else EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The output folder is removed so that each case starts without one.
        fs::remove_all(dir_ / "out");
    }
}

}  // namespace
