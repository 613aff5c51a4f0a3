// A scratch folder with patterns made from the bundled example, for the
// tests of series runs: sharded, interrupted, resumed and watched.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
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

namespace series_folder {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

const fs::path kExampleDir = fs::path(QUOL_SOURCE_DIR) / "examples" / "sio2";

struct Outcome {
    int status;
    std::string out, err;
};

inline Outcome run_batch(const Args& args) {
    std::ostringstream out, err;
    const int status = batch_main(args, out, err);
    return {status, out.str(), err.str()};
}

// The files and folders under `root`, relative to it, sorted.
inline std::vector<fs::path> tree(const fs::path& root) {
    std::vector<fs::path> all;
    for (const auto& e : fs::recursive_directory_iterator(root))
        all.push_back(e.path().lexically_relative(root));
    std::sort(all.begin(), all.end());
    return all;
}

// Every file of folder `a` is in `b` with the same bytes, and `b` holds no
// other file but those named in `extra`.
inline void expect_same_tree(const fs::path& a, const fs::path& b,
                             const std::vector<std::string>& extra = {}) {
    std::vector<fs::path> in_b = tree(b);
    in_b.erase(std::remove_if(in_b.begin(), in_b.end(),
                              [&](const fs::path& p) {
                                  return std::find(extra.begin(), extra.end(), p.string()) != extra.end();
                              }),
               in_b.end());
    const std::vector<fs::path> in_a = tree(a);
    ASSERT_EQ(in_a, in_b);
    for (const fs::path& f : in_a) {
        if (fs::is_directory(a / f)) continue;
        EXPECT_TRUE(file_contents(a / f) == file_contents(b / f)) << f << " differs";
    }
}

inline const std::string kBatch = std::string(QUOL_BINARY_DIR) + "/quol-batch";

// Starts quol-batch with `args`, its output and messages into files; it
// stops itself as input `stop_at` (from 1) starts.
inline pid_t start_batch(const Args& args, int stop_at, const std::string& out, const std::string& err) {
    std::vector<char*> argv = {const_cast<char*>(kBatch.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::string stop = "QUOL_TEST_STOP_AT=" + std::to_string(stop_at);
    std::vector<char*> env = {stop.data()};
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
        execve(argv[0], argv.data(), env.data());
        _exit(127);
    }
    return pid;
}

class SeriesFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quol_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        fs::copy_file(kExampleDir / "background.dat", data("background.dat"));
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string data(const std::string& name) const { return (dir_ / "data" / name).string(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // The example's raw pattern with its counts moved by up to 1 % in a
    // pattern of its own for each seed, as text.
    static std::string pattern(int seed) {
        std::ifstream in(kExampleDir / "raw.dat");
        std::ostringstream out;
        out.precision(17);
        int i = 0;
        for (double t, y; in >> t >> y; ++i)
            out << t << ' ' << y * (1.0 + 0.01 * std::sin(1.7 * i * seed)) << '\n';
        return out.str();
    }

    std::string noisy(const std::string& name, int seed) const {
        std::ofstream(data(name), std::ios::binary) << pattern(seed);
        return data(name);
    }

    // The example's settings, with `more` options and the inputs after them.
    Args example_run(const std::string& out_dir, const Args& inputs, const Args& more = {}) const {
        Args args = {"--settings", (kExampleDir / "settings").string(), "--background",
                     data("background.dat"), "--jobs", "1", "-o", out_dir};
        args.insert(args.end(), more.begin(), more.end());
        args.insert(args.end(), inputs.begin(), inputs.end());
        return args;
    }

    fs::path dir_;
};

}  // namespace series_folder
