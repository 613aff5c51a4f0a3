// A series stopped by SIGINT or SIGTERM keeps what is done and says so in
// its exit status; --resume then runs only what is missing or changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "series_folder.h"

namespace {

using namespace series_folder;

std::vector<std::string> rows_of(const std::string& summary) {
    std::vector<std::string> rows;
    std::istringstream in(file_contents(summary));
    for (std::string line; std::getline(in, line);)
        if (line.rfind('#', 0) != 0 && line.rfind("file\t", 0) != 0) rows.push_back(line);
    return rows;
}

class InterruptedSeries : public SeriesFolder {};

// The run stops itself as the third of six inputs starts, the test sends
// the signal and lets it go on: that input, in progress, is finished, the
// others are not started, and the summary and overview hold the inputs
// done. A --resume then runs the rest and gives the files of a run that was
// never stopped; an input changed afterwards is the only one run again.
TEST_F(InterruptedSeries, ASignalKeepsWhatIsDoneAndResumeRunsTheRest) {
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        fs::remove_all(dir_ / "out");
        const Args inputs = {noisy("a.dat", 1), noisy("b.dat", 2), noisy("c.dat", 3),
                             noisy("d.dat", 4), noisy("e.dat", 5), noisy("f.dat", 6)};
        const pid_t batch = start_batch(example_run(path("out"), inputs), 3, path("out.txt"), path("err.txt"));
        int wstatus = 0;
        ASSERT_EQ(waitpid(batch, &wstatus, WUNTRACED), batch);
        ASSERT_TRUE(WIFSTOPPED(wstatus));
        kill(batch, signal);
        kill(batch, SIGCONT);
        ASSERT_EQ(waitpid(batch, &wstatus, 0), batch);
        ASSERT_TRUE(WIFEXITED(wstatus));
        const std::string err = file_contents(path("err.txt"));
        EXPECT_EQ(WEXITSTATUS(wstatus), status) << err;
        EXPECT_NE(err.find(std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") +
                           ": stopped after 3 of 6 inputs; --resume runs the rest"),
                  std::string::npos)
            << err;
        const std::vector<std::string> rows = rows_of(path("out/summary.tsv"));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].rfind(data("a.dat") + "\tok\t", 0), 0u) << rows[0];
        EXPECT_EQ(rows[1].rfind(data("b.dat") + "\tok\t", 0), 0u) << rows[1];
        EXPECT_EQ(rows[2].rfind(data("c.dat") + "\tok\t", 0), 0u) << rows[2];
        EXPECT_NE(file_contents(path("out.txt")).find("overview.png: 3 inputs drawn"), std::string::npos);
        EXPECT_FALSE(fs::exists(dir_ / "out" / "d"));
        EXPECT_FALSE(fs::exists(dir_ / "out" / "f"));
    }

    const Args inputs = {data("a.dat"), data("b.dat"), data("c.dat"),
                         data("d.dat"), data("e.dat"), data("f.dat")};
    const Outcome resumed = run_batch(example_run(path("out"), inputs, {"--resume"}));
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.err.find("--resume: 3 of 6 inputs have complete results and are kept"),
              std::string::npos)
        << resumed.err;
    EXPECT_EQ(resumed.out.find(path("out/a/")), std::string::npos) << "a is not run again";
    EXPECT_EQ(resumed.out.find(path("out/c/")), std::string::npos) << "c is not run again";
    EXPECT_NE(resumed.out.find(path("out/d/gr.dat")), std::string::npos);
    ASSERT_EQ(run_batch(example_run(path("fresh"), inputs)).status, 0);
    expect_same_tree(dir_ / "fresh", dir_ / "out");

    // New bytes in b, and the same settings: only b runs.
    noisy("b.dat", 9);
    const Outcome changed = run_batch(example_run(path("out"), inputs, {"--resume"}));
    EXPECT_EQ(changed.status, 0) << changed.err;
    EXPECT_NE(changed.err.find("5 of 6 inputs have complete results"), std::string::npos) << changed.err;
    EXPECT_NE(changed.out.find(path("out/b/gr.dat")), std::string::npos);
    for (const char* other : {"a", "c", "d", "e", "f"})
        EXPECT_EQ(changed.out.find(path("out/") + other + "/"), std::string::npos) << other;
    ASSERT_EQ(run_batch(example_run(path("fresh2"), inputs)).status, 0);
    expect_same_tree(dir_ / "fresh2", dir_ / "out");

    // Other settings: nothing is kept.
    const Outcome settings = run_batch(example_run(path("out"), inputs, {"--resume", "--rmax", "8"}));
    EXPECT_EQ(settings.status, 0) << settings.err;
    EXPECT_NE(settings.err.find("0 of 6 inputs have complete results"), std::string::npos) << settings.err;
}

// An input that failed, or whose result file was removed or damaged, is not
// complete: it runs again.
TEST_F(InterruptedSeries, ResumeRunsAgainAnInputThatFailedOrLostAResult) {
    const Args inputs = {noisy("a.dat", 1), noisy("b.dat", 2), noisy("c.dat", 3), data("d.dat")};
    ASSERT_EQ(run_batch(example_run(path("out"), inputs)).status, 1);
    noisy("d.dat", 4);
    fs::remove(dir_ / "out" / "a" / "sq.dat");
    std::ofstream(dir_ / "out" / "c" / "Gr.dat", std::ios::binary) << "# damaged\n";
    const Outcome r = run_batch(example_run(path("out"), inputs, {"--resume"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("1 of 4 inputs have complete results"), std::string::npos) << r.err;
    for (const char* rerun : {"a/sq.dat", "c/Gr.dat", "d/gr.dat"})
        EXPECT_NE(r.out.find(path("out/") + rerun), std::string::npos) << rerun;
    EXPECT_EQ(r.out.find(path("out/b/")), std::string::npos);
    ASSERT_EQ(run_batch(example_run(path("fresh"), inputs)).status, 0);
    expect_same_tree(dir_ / "fresh", dir_ / "out");
}

// A rerun with other inputs into the same folder names the inputs of the
// earlier summary that the new one leaves out.
TEST_F(InterruptedSeries, ARerunWithOtherInputsNamesThoseLeftOut) {
    ASSERT_EQ(run_batch(example_run(path("out"), {noisy("a.dat", 1), noisy("b.dat", 2), noisy("c.dat", 3)})).status, 0);
    const Outcome r = run_batch(example_run(path("out"), {data("a.dat"), noisy("d.dat", 4)}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("quol-batch: warning: " + path("out/summary.tsv") +
                         " lists 2 inputs that this run does not name; the new summary leaves "
                         "them out, their results stay in the folder: " +
                         data("b.dat") + " " + data("c.dat") + "\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(rows_of(path("out/summary.tsv")).size(), 2u);
    const Outcome same = run_batch(example_run(path("out"), {data("a.dat"), data("d.dat")}));
    EXPECT_EQ(same.err.find("warning"), std::string::npos) << same.err;
}

}  // namespace
