// quol-batch --watch: files dropped into a folder during a run, some written
// slowly in pieces, are each analysed once, and only when complete.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <map>
#include <thread>

#include "model/sha256.h"
#include "series_folder.h"
#include "watch.h"

namespace {

using namespace series_folder;
using namespace std::chrono_literals;

// Waits until `file` holds `text`, for at most a minute.
bool wait_for_text(const std::string& file, const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (file_contents(file).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

std::map<std::string, std::string> rows_by_file(const std::string& summary) {
    std::map<std::string, std::string> rows;
    std::istringstream in(file_contents(summary));
    for (std::string line; std::getline(in, line);)
        if (line.rfind('#', 0) != 0 && line.rfind("file\t", 0) != 0)
            rows.emplace(line.substr(0, line.find('\t')), line);
    return rows;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class WatchedFolder : public SeriesFolder {};

TEST_F(WatchedFolder, EachFileIsAnalysedOnceAndOnlyWhenComplete) {
    const fs::path in = dir_ / "incoming";
    fs::create_directories(in);
    fs::create_directories(dir_ / "staging");
    const auto file = [&](const std::string& name) { return (in / name).string(); };
    std::ofstream(file("a.dat"), std::ios::binary) << pattern(1);  // there at the start
    std::ofstream(file("notes.txt"), std::ios::binary) << pattern(9);  // not of the pattern
    const pid_t batch = start_batch(
        example_run(path("out"), {}, {"--watch", in.string(), "--pattern", "*.dat", "--settle", "0.2"}), 0,
        path("out.txt"), path("err.txt"));
    ASSERT_TRUE(wait_for_text(path("err.txt"), "watching")) << file_contents(path("err.txt"));

    // b: written in three pieces, cut inside lines, held open for far longer
    // than the settle time between them.
    {
        const std::string text = pattern(2);
        std::ofstream b(file("b.dat"), std::ios::binary);
        for (int piece = 0; piece < 3; ++piece) {
            b << text.substr(piece * text.size() / 3, text.size() / 3 + (piece == 2 ? 3 : 0)) << std::flush;
            std::this_thread::sleep_for(600ms);
        }
    }
    // c: written elsewhere and moved in whole; d: written at once.
    std::ofstream(dir_ / "staging" / "c.dat", std::ios::binary) << pattern(3);
    fs::rename(dir_ / "staging" / "c.dat", file("c.dat"));
    std::ofstream(file("d.dat"), std::ios::binary) << pattern(4);
    ASSERT_TRUE(wait_for_text(path("err.txt"), "[4/4]")) << file_contents(path("err.txt"));
    // e: a fifth, while the run goes on.
    std::ofstream(file("e.dat"), std::ios::binary) << pattern(5);
    ASSERT_TRUE(wait_for_text(path("err.txt"), "[5/5]")) << file_contents(path("err.txt"));

    kill(batch, SIGINT);
    int wstatus = 0;
    ASSERT_EQ(waitpid(batch, &wstatus, 0), batch);
    const std::string err = file_contents(path("err.txt"));
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 130) << err;
    EXPECT_NE(err.find("SIGINT: stopped after 5 inputs"), std::string::npos) << err;

    // Each row equals that of a plain run of the complete files: none was
    // read before it was whole.
    const Args all = {file("a.dat"), file("b.dat"), file("c.dat"), file("d.dat"), file("e.dat")};
    ASSERT_EQ(run_batch(example_run(path("plain"), all)).status, 0);
    const auto watched = rows_by_file(path("out/summary.tsv"));
    EXPECT_EQ(watched, rows_by_file(path("plain/summary.tsv")));
    EXPECT_EQ(watched.size(), 5u);
    const std::string out = file_contents(path("out.txt"));
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        EXPECT_EQ(count(out, path("out/") + name + "/gr.dat:"), 1u) << name << " analysed once";
        EXPECT_EQ(file_contents(path("out/") + name + "/gr.dat"), file_contents(path("plain/") + name + "/gr.dat"))
            << name;
    }
    EXPECT_FALSE(fs::exists(dir_ / "out" / "notes"));
    EXPECT_NE(out.find("overview.png: 5 inputs drawn"), std::string::npos);

    // Watched again with --resume: the five are kept, not run again.
    const std::string summary = file_contents(path("out/summary.tsv"));
    const pid_t again = start_batch(example_run(path("out"), {}, {"--watch", in.string(), "--pattern", "*.dat",
                                                                  "--settle", "0.2", "--resume"}),
                                    0, path("out2.txt"), path("err2.txt"));
    ASSERT_TRUE(wait_for_text(path("err2.txt"), "e: complete results kept")) << file_contents(path("err2.txt"));
    kill(again, SIGTERM);
    ASSERT_EQ(waitpid(again, &wstatus, 0), again);
    EXPECT_EQ(WEXITSTATUS(wstatus), 143);
    EXPECT_EQ(file_contents(path("out2.txt")).find("gr.dat"), std::string::npos) << file_contents(path("out2.txt"));
    EXPECT_EQ(file_contents(path("out/summary.tsv")), summary);
}

// A file that a process holds open for writing is not complete, whatever
// its size does; once closed, it is.
TEST_F(WatchedFolder, AFileOpenForWritingIsSeen) {
    const std::string name = path("held.dat");
    {
        std::ofstream held(name, std::ios::binary);
        held << "1 2\n" << std::flush;
        EXPECT_TRUE(open_for_writing(name));
        std::ifstream reader(name);
        EXPECT_TRUE(open_for_writing(name));
    }
    EXPECT_FALSE(open_for_writing(name));
    std::ifstream reader(name);
    EXPECT_FALSE(open_for_writing(name));
}

TEST_F(WatchedFolder, FoldersThatCannotBeWatchedAreRefused) {
    fs::create_directories(dir_ / "incoming");
    struct Case {
        Args more;
        const char* problem;
    } cases[] = {
        {{"--watch", path("none")}, "--watch: '" },
        {{"--watch", path("incoming"), data("x.dat")}, "--watch: the files of the folder are the inputs"},
        {{"--watch", path("incoming"), "--settle", "-1"}, "--settle: '-1' is not a number of seconds"},
        {{"--watch", path("incoming"), "--shard", "0/2"}, "--watch: a watched folder is not split"},
    };
    for (const Case& c : cases) {
        const Outcome r = run_batch(example_run(path("out"), {}, c.more));
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    }
    const Outcome same = run_batch(example_run(path("incoming"), {}, {"--watch", path("incoming")}));
    EXPECT_EQ(same.status, 2);
    EXPECT_NE(same.err.find("must be another folder"), std::string::npos) << same.err;
}

}  // namespace
