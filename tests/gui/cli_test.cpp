// The command line, and the help and version texts of the built program.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "shell/cli.h"
#include "base/paths.h"

namespace {

// Prepends the program name as argv[0], so that each case lists only its arguments; args.data()
// stays valid for the whole call.
CommandLine classify(std::vector<const char*> args) {
    args.insert(args.begin(), "quol");
    return classify_command_line(static_cast<int>(args.size()), args.data());
}

// One row of the table: the arguments, and the expected action, file kind and file name.
struct Case {
    std::vector<const char*> args;
    StartAction action;
    FileKind kind;
    const char* file;
};

TEST(CommandLine, ClassifiesEveryForm) {
    // A lone argument takes its kind from its last three letters in any case, so sampleqpf and
    // -qpf count too. A kind option followed by a name takes that name, but only with the option
    // spelled all lower or all upper case (-Nqp gives none). Two files after an option, or an
    // option mixed with a file, fall back to the interface with no file.
    const Case cases[] = {
        {{}, StartAction::interface, FileKind::none, ""},
        {{"-h"}, StartAction::help, FileKind::none, ""},
        {{"--help"}, StartAction::help, FileKind::none, ""},
        {{"-v"}, StartAction::version, FileKind::none, ""},
        {{"--version"}, StartAction::version, FileKind::none, ""},
        {{"-H"}, StartAction::interface, FileKind::none, ""},
        {{"sample.qpf"}, StartAction::interface, FileKind::xml, "sample.qpf"},
        {{"sample.QpF"}, StartAction::interface, FileKind::xml, "sample.QpF"},
        {{"sampleqpf"}, StartAction::interface, FileKind::xml, "sampleqpf"},
        {{"-qpf"}, StartAction::interface, FileKind::xml, "-qpf"},
        {{"glass.nqp"}, StartAction::interface, FileKind::project, "glass.nqp"},
        {{"all.NQW"}, StartAction::interface, FileKind::workspace, "all.NQW"},
        {{"data.dat"}, StartAction::interface, FileKind::none, ""},
        {{"pf"}, StartAction::interface, FileKind::none, ""},
        {{"-qpf", "x.dat"}, StartAction::interface, FileKind::xml, "x.dat"},
        {{"-QPF", "x"}, StartAction::interface, FileKind::xml, "x"},
        {{"-nqp", "p"}, StartAction::interface, FileKind::project, "p"},
        {{"-NQP", "p.nqp"}, StartAction::interface, FileKind::project, "p.nqp"},
        {{"-Nqp", "p.nqp"}, StartAction::interface, FileKind::none, ""},
        {{"-nqw", "w"}, StartAction::interface, FileKind::workspace, "w"},
        {{"-NQW", "w"}, StartAction::interface, FileKind::workspace, "w"},
        {{"--help", "p.nqp"}, StartAction::interface, FileKind::none, ""},
        {{"-v", "p.nqp"}, StartAction::interface, FileKind::none, ""},
        {{"-nqp", "a.nqp", "b.nqp"}, StartAction::interface, FileKind::none, ""},
        {{"-h", "-v", "x"}, StartAction::interface, FileKind::none, ""},
    };
    for (const Case& c : cases) {
        std::string line;
        // The arguments are joined back into the line as typed, so a failure names its row.
        for (const char* a : c.args) line += std::string(" ") + a;
        const CommandLine cl = classify(c.args);
        EXPECT_EQ(cl.action, c.action) << "quol" << line;
        EXPECT_EQ(cl.kind, c.kind) << "quol" << line;
        EXPECT_EQ(cl.file, c.file) << "quol" << line;
    }
}

// Each test returns 1 on a match: a.qpf.bak fails because it ends in bak, and names shorter than
// three letters never match.
TEST(CommandLine, FileNameTestsLookAtTheLastThreeLettersOnly) {
    EXPECT_EQ(test_xml("qpf"), 1);
    EXPECT_EQ(test_xml("QPF"), 1);
    EXPECT_EQ(test_xml("a.qpf.bak"), 0);
    EXPECT_EQ(test_xml("pf"), 0);
    EXPECT_EQ(test_xml(""), 0);
    EXPECT_EQ(test_nqp("x.Nqp"), 1);
    EXPECT_EQ(test_nqp("x.nqw"), 0);
    EXPECT_EQ(test_nqw("x.nQw"), 1);
}

TEST(InstallationDirectory, IsTheProgramsDirectoryOrTheParentOfBin) {
    // A program inside a bin folder gives that folder's parent; any other folder, even one whose
    // name starts with bin, is itself the installation directory.
    EXPECT_EQ(installation_dir_of("/opt/quol/bin/quol"), "/opt/quol");
    EXPECT_EQ(installation_dir_of("/home/me/build/quol"), "/home/me/build");
    EXPECT_EQ(installation_dir_of("/home/me/binaries/quol"), "/home/me/binaries");
    // init_paths sets global paths, so the last line puts them back to the build directory for
    // later tests; the checks before it are EXPECTs, so that reset always runs.
    init_paths("/opt/quol");
    EXPECT_EQ(PACKAGE_XML_FILE, "/opt/quol/quol.gui");
    EXPECT_EQ(PACKAGE_LOCALE_DIR, "/opt/quol/locale");
    EXPECT_EQ(PACKAGE_QUOL, "/opt/quol/pixmaps/logo-vs.png");
    init_paths(QUOL_BINARY_DIR);
}

// status is pclose's result, or -1 where the command could not start; lines holds standard output
// split at newlines.
struct ProgramRun {
    int status;
    std::vector<std::string> lines;
};

// Runs the built program without a display.
ProgramRun run_program(const char* option, const char* program = QUOL_PROGRAM) {
    // env -u DISPLAY removes the display variable, so the texts must be printed before any display
    // is needed; the program path is single-quoted for the shell.
    const std::string command = std::string("env -u DISPLAY '") + program + "' " + option;
    ProgramRun run{-1, {}};
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, out)) text += buf;
    // pclose returns the wait status, so 0 means the program exited with 0.
    run.status = pclose(out);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
}

// The four usage lines, the last of them empty, that open both the help and the version texts.
const std::vector<std::string> kUsage = {"Usage: QUOL [OPTION]", "       QUOL [FILE]",
                                         "       QUOL [OPTION] [FILE]", ""};

void expect_block(const std::vector<std::string>& lines, std::size_t at,
                  const std::vector<std::string>& block) {
    // An ASSERT here returns from this helper only; the calling test carries on after a short
    // output.
    ASSERT_GE(lines.size(), at + block.size());
    for (std::size_t i = 0; i < block.size(); ++i) EXPECT_EQ(lines[at + i], block[i]) << "line " << at + i;
}

// The last three lines are a blank line, the bug report address and another blank line.
void expect_bug_report_ending(const std::vector<std::string>& lines) {
    ASSERT_GE(lines.size(), 3u);
    const std::size_t n = lines.size();
    EXPECT_EQ(lines[n - 3], "");
    EXPECT_EQ(lines[n - 2], std::string("Report a bug to <") + QUOL_BUG_ADDRESS + ">");
    EXPECT_EQ(lines[n - 1], "");
}

TEST(ProgramText, HelpPrintsWithoutDisplayAndExitsZero) {
    for (const char* option : {"-h", "--help"}) {
        const ProgramRun run = run_program(option);
        EXPECT_EQ(run.status, 0) << option;
        expect_block(run.lines, 0, kUsage);
        // Help layout: usage at 0 to 3, a rule of 80 dashes and a blank line at 4 and 5, options
        // at 9 to 15, the project file line at 16, and the bug report ending at 17 to 19, for 20
        // lines in all.
        expect_block(run.lines, 4, {std::string(80, '-'), ""});
        const std::vector<std::string> options = {
            "options:",
            "  -v, --version             version informations",
            "  -h, --help                display this help message",
            "  -qpf [QUOL XML FILE]",
            "  -nqp [QUOL PROJECT FILE]",
            "  -nqw [QUOL WORKSPACE FILE]",
            ""};
        expect_block(run.lines, 9, options);
        ASSERT_GT(run.lines.size(), 16u);
        EXPECT_EQ(run.lines[16].rfind("  QUOL-GTK+ project file see ", 0), 0u);
        expect_bug_report_ending(run.lines);
        EXPECT_EQ(run.lines.size(), 20u);
    }
}

TEST(ProgramText, VersionPrintsWithoutDisplayAndExitsZero) {
    for (const char* option : {"-v", "--version"}) {
        const ProgramRun run = run_program(option);
        EXPECT_EQ(run.status, 0) << option;
        expect_block(run.lines, 0, kUsage);
        // The version text has a 72-dash rule, then a blank line and the version line at 6.
        expect_block(run.lines, 4, {std::string(72, '-'), "", "QUOL version 2.0 :"});
        ASSERT_EQ(run.lines.size(), 14u);
        // Four build lines, each naming its item and a value.
        for (std::size_t i = 7; i < 11; ++i) EXPECT_NE(run.lines[i].find(" : "), std::string::npos) << run.lines[i];
        // The first build line must contain the compiler identifier the tests were built with.
        EXPECT_NE(run.lines[7].find(QUOL_C_COMPILER_ID), std::string::npos);
        expect_bug_report_ending(run.lines);
    }
}

// The batch program prints the same version text, after no usage lines.
TEST(ProgramText, BatchVersionIsTheDesktopProgramsVersionText) {
    const ProgramRun quol = run_program("-v");
    const ProgramRun batch = run_program("--version", QUOL_BATCH_PROGRAM);
    EXPECT_EQ(batch.status, 0);
    ASSERT_EQ(quol.lines.size(), 14u);
    EXPECT_EQ(batch.lines, std::vector<std::string>(quol.lines.begin() + 4, quol.lines.end()));
}

}  // namespace
