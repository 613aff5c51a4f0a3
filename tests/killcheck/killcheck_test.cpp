// Kill -9 at random moments while outputs are written, then check that
// every output is whole: each file holds all of one version, never a mix or
// a part, and no temporary file stays behind. QUOL_KILL_TRIALS sets the
// number of kills of each loop (default 5; tools/killcheck.sh runs 100).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../model/sample_project.h"
#include "../support/file_contents.h"
#include "model/projectfile.h"
#include "model/savefile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Files = std::map<std::string, std::string>;  // relative path -> bytes

int trials() {
    const char* n = std::getenv("QUOL_KILL_TRIALS");
    return n ? std::max(1, std::atoi(n)) : 5;
}

Files snapshot(const fs::path& root) {
    Files files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = file_contents(e.path().string());
    return files;
}

bool is_temporary(const std::string& name) {
    return fs::path(name).filename().string().rfind(".quol-save-", 0) == 0;
}

// Starts `argv` with its standard output into `out` (or /dev/null).
pid_t start(const std::vector<std::string>& argv, int out = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int sink = out >= 0 ? out : ::open("/dev/null", O_WRONLY);
        dup2(sink, 1);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

int finish(pid_t pid) {
    int status = -1;
    waitpid(pid, &status, 0);
    return status;
}

// What a kill left: files whole (one of the versions), temporary files.
struct Verdict {
    int damaged = 0;
    int temporaries = 0;
    std::string first_damaged;
};

Verdict check(const fs::path& root, const std::vector<const Files*>& versions) {
    Verdict v;
    for (const auto& [name, bytes] : snapshot(root)) {
        if (is_temporary(name)) {
            ++v.temporaries;
            continue;
        }
        bool whole = false;
        for (const Files* f : versions) {
            const auto at = f->find(name);
            whole = whole || (at != f->end() && at->second == bytes);
        }
        if (!whole && v.damaged++ == 0) v.first_damaged = name;
    }
    return v;
}

class KillCheck : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quol_killcheck_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Kills `argv` at a random moment within `span` after it started (after
    // it printed a line, when `wait_for_line`), `count` times; each kill is
    // followed by `check`. Returns the number of processes killed while
    // they ran (runs that ended before the kill do not count).
    int kill_loop(const std::vector<std::vector<std::string>>& commands, Clock::duration span,
                  bool wait_for_line, const std::function<void()>& after_kill) {
        std::mt19937 random(20261215);
        int killed = 0;
        for (int trial = 0; killed < trials(); ++trial) {
            int pipe_fds[2];
            if (pipe(pipe_fds) != 0) return killed;
            const pid_t pid = start(commands[trial % commands.size()], pipe_fds[1]);
            close(pipe_fds[1]);
            char c;
            if (wait_for_line)
                while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') {}
            const auto delay = std::uniform_int_distribution<long>(0, span.count())(random);
            std::this_thread::sleep_for(Clock::duration(delay));
            kill(pid, SIGKILL);
            const int status = finish(pid);
            close(pipe_fds[0]);
            if (WIFSIGNALED(status)) ++killed;
            after_kill();
            if (::testing::Test::HasFatalFailure()) return killed;
        }
        return killed;
    }

    fs::path dir_;
};

}  // namespace

// A series of quol-batch runs that each overwrite a complete earlier run
// of the other settings: after a kill every file is one run's whole file.
TEST_F(KillCheck, BatchSeriesOverwritingAnEarlierRun) {
    const fs::path example = fs::path(QUOL_SOURCE_DIR) / "examples" / "sio2";
    const std::string batch = QUOL_BINARY_DIR "/quol-batch";
    std::vector<std::string> inputs;
    for (const char* name : {"raw", "second", "third"}) {
        const fs::path to = dir_ / (std::string(name) + ".dat");
        fs::copy_file(example / "raw.dat", to);
        inputs.push_back(to.string());
    }
    const fs::path out = dir_ / "out";
    std::vector<std::vector<std::string>> commands;
    for (const char* wavelength : {"0.7107", "0.7093"}) {
        std::vector<std::string> c = {batch, "--species", "Si:0.333333:0.072:0.071,O:0.666667:0.008:0.006",
                                      "--wavelength", wavelength, "--mu-sample", "1.8", "--dead-time", "1e-6",
                                      "--geometry", "reflection", "--polarisation", "circular", "--compton",
                                      "in", "--format", "2theta", "--high-angle", "11", "--recoil", "1",
                                      "--rmax", "10", "--dr", "0.01", "--damping", "0.005", "--slope-density",
                                      "-o", out.string(), "--jobs", "2"};
        c.insert(c.end(), inputs.begin(), inputs.end());
        commands.push_back(c);
    }
    // The two complete versions, and how long a run takes.
    Files versions[2];
    Clock::duration longest{};
    for (int v : {0, 1}) {
        const auto begun = Clock::now();
        const int status = finish(start(commands[v]));
        longest = std::max(longest, Clock::now() - begun);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        versions[v] = snapshot(out);
    }
    ASSERT_EQ(versions[0].size(), versions[1].size());
    for (const auto& [name, bytes] : versions[0]) ASSERT_NE(bytes, versions[1].at(name)) << name;
    int damaged = 0, temporaries = 0, trial = 0;
    const int killed = kill_loop(commands, longest, false, [&] {
        const Verdict v = check(out, {&versions[0], &versions[1]});
        EXPECT_EQ(v.damaged, 0) << "trial " << trial << ": " << v.first_damaged;
        damaged += v.damaged;
        temporaries += v.temporaries;
        ++trial;
    });
    // A complete run after the last kill leaves its own version and nothing else.
    ASSERT_EQ(finish(start(commands[0])), 0);
    EXPECT_EQ(snapshot(out), versions[0]);
    std::printf("quol-batch: %d trials, %d killed while writing, %d damaged files, "
                "%d temporary files seen right after a kill (removed by the next run)\n",
                trial, killed, damaged, temporaries);
    EXPECT_GE(killed, trials());
}

// The desktop program's project Save of a 4 MB project, killed again and
// again: the file holds one of the two versions, whole.
TEST_F(KillCheck, DesktopProjectSaves) {
    model::workspace w;
    sample::full_project(w, 1, 4);
    sample::store(w, 3, 1, 250000);
    const std::string project = (dir_ / "big.nqp").string(), target = (dir_ / "saved.nqp").string();
    model::byte_writer bytes;
    ASSERT_EQ(model::save_project(bytes, w, 0, 0), model::kFileOk);
    ASSERT_EQ(model::replace_file(project, bytes.data()), 0);
    w = model::workspace{};
    const std::vector<std::string> command = {QUOL_SAVE_LOOP, project, target};
    const std::string big = file_contents(project);
    int damaged = 0, temporaries = 0, trial = 0;
    const int killed = kill_loop({command}, std::chrono::milliseconds(400), true, [&] {
        // The two versions, as the helper saved them before it began.
        const std::string a = file_contents(target + ".a"), b = file_contents(target + ".b");
        ASSERT_NE(a, b);
        Files version_a = {{"big.nqp", big}, {"saved.nqp", a}, {"saved.nqp.a", a}, {"saved.nqp.b", b}};
        Files version_b = version_a;
        version_b["saved.nqp"] = b;
        const Verdict v = check(dir_, {&version_a, &version_b});
        EXPECT_EQ(v.damaged, 0) << "trial " << trial << ": " << v.first_damaged;
        damaged += v.damaged;
        temporaries += v.temporaries;
        ++trial;
    });
    // The next save in the folder removes what killed saves left.
    ASSERT_EQ(model::save_file_atomically((dir_ / "next.nqp").string(), "next"), 0);
    for (const auto& [name, content] : snapshot(dir_)) EXPECT_FALSE(is_temporary(name)) << name;
    std::printf("desktop saves: %d trials, %d killed, %d damaged files, %d temporary files seen "
                "right after a kill\n", trial, killed, damaged, temporaries);
    EXPECT_GE(killed, trials());
}
