// A series split into shards (--shard K/N, --shard slurm) and joined again
// with --merge gives the files of a run on one machine, byte for byte.
#include <gtest/gtest.h>

#include <map>

#include "options.h"
#include "series_folder.h"
#include "shard.h"

namespace {

using namespace series_folder;

TEST(Shard, TheOptionTakesKOfNCountedFromZero) {
    struct Case {
        const char* value;
        int index, count;  // count 0: refused
    } cases[] = {{"0/1", 0, 1},  {"0/4", 0, 4},  {"3/4", 3, 4},  {"4/4", 0, 0}, {"1/0", 0, 0},
                 {"-1/4", 0, 0}, {"1/-4", 0, 0}, {"1", 0, 0},    {"a/b", 0, 0}, {"1/4/2", 0, 0},
                 {"/4", 0, 0},   {"1/", 0, 0}};
    for (const Case& c : cases) {
        BatchOptions o;
        const std::string e = shard_into(c.value, o);
        EXPECT_EQ(e.empty(), c.count > 0) << c.value << ": " << e;
        if (c.count > 0) {
            EXPECT_EQ(o.shard_index, c.index) << c.value;
            EXPECT_EQ(o.shard_count, c.count) << c.value;
        }
    }
    BatchOptions slurm;
    EXPECT_EQ(shard_into("slurm", slurm), "");
    EXPECT_TRUE(slurm.shard_slurm);
}

// K and N from the variables that Slurm sets in each task of a job array,
// whatever the array's first index and step.
TEST(Shard, SlurmArrayVariablesGiveTheShard) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        int index, count;  // count 0: refused
        const char* problem;
    } cases[] = {
        {{{"SLURM_ARRAY_TASK_ID", "2"}, {"SLURM_ARRAY_TASK_MIN", "0"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, 2, 4, ""},
        {{{"SLURM_ARRAY_TASK_ID", "3"}, {"SLURM_ARRAY_TASK_MIN", "1"}, {"SLURM_ARRAY_TASK_MAX", "4"}}, 2, 4, ""},
        {{{"SLURM_ARRAY_TASK_ID", "14"}, {"SLURM_ARRAY_TASK_MIN", "10"}, {"SLURM_ARRAY_TASK_STEP", "2"},
          {"SLURM_ARRAY_TASK_MAX", "16"}}, 2, 4, ""},
        {{{"SLURM_ARRAY_TASK_ID", "0"}, {"SLURM_ARRAY_TASK_COUNT", "1"}}, 0, 1, ""},
        {{{"SLURM_ARRAY_TASK_COUNT", "4"}}, 0, 0, "SLURM_ARRAY_TASK_ID is not set"},
        {{{"SLURM_ARRAY_TASK_ID", "x"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, 0, 0, "SLURM_ARRAY_TASK_ID is not set"},
        {{{"SLURM_ARRAY_TASK_ID", "1"}}, 0, 0, "neither SLURM_ARRAY_TASK_COUNT"},
        {{{"SLURM_ARRAY_TASK_ID", "3"}, {"SLURM_ARRAY_TASK_STEP", "2"}, {"SLURM_ARRAY_TASK_COUNT", "4"}},
         0, 0, "is not a task of the array"},
        {{{"SLURM_ARRAY_TASK_ID", "7"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, 0, 0, "counted from 0 to 3"},
    };
    for (const Case& c : cases) {
        BatchOptions o;
        const std::string e = shard_from_slurm(o, [&](const char* name) {
            const auto at = c.env.find(name);
            return at == c.env.end() ? nullptr : at->second.c_str();
        });
        EXPECT_NE(e.find(c.problem), std::string::npos) << e;
        EXPECT_EQ(e.empty(), c.count > 0) << e;
        if (c.count > 0) {
            EXPECT_EQ(o.shard_index, c.index);
            EXPECT_EQ(o.shard_count, c.count);
        }
    }
}

class ShardedSeries : public SeriesFolder {};

// Five inputs, one of them unreadable, in three shards (2, 2 and 1 inputs)
// into one folder, merged: every file equals those of one run, and the
// status is that of the series; with shells as well (their panels in
// trends.png, drawn by the merge from the summaries alone).
TEST_F(ShardedSeries, MergedShardsEqualOneRunByteForByte) {
    const Args inputs = {noisy("a.dat", 1), noisy("b.dat", 2), data("missing.dat"), noisy("d.dat", 4),
                         noisy("e.dat", 5)};
    for (const Args& shells : {Args{}, Args{"--shell", "auto:Si-O", "--shell", "1.3:2.07"}}) {
        SCOPED_TRACE(shells.empty() ? "no shells" : "two shells");
        const std::string one = shells.empty() ? "one" : "one_shells";
        const std::string split = shells.empty() ? "split" : "split_shells";
        const Outcome whole = run_batch(example_run(path(one), inputs, shells));
        ASSERT_EQ(whole.status, 1) << whole.err;
        // In an order that is not theirs, as on a cluster.
        for (int k : {2, 0, 1}) {
            Args more = shells;
            more.insert(more.end(), {"--shard", std::to_string(k) + "/3"});
            const Outcome part = run_batch(example_run(path(split), inputs, more));
            EXPECT_EQ(part.status, k == 2 ? 1 : 0) << part.err;
            EXPECT_FALSE(fs::exists(dir_ / split / "summary.tsv"));
            EXPECT_FALSE(fs::exists(dir_ / split / "overview.png"));
        }
        EXPECT_EQ(tree(dir_ / split / "d"), tree(dir_ / one / "d"));
        const Outcome merged = run_batch({"--merge", path(split)});
        EXPECT_EQ(merged.status, 1) << merged.err;
        EXPECT_NE(merged.out.find("summary.tsv: 5 inputs"), std::string::npos) << merged.out;
        EXPECT_NE(merged.out.find("overview.png: 4 inputs drawn"), std::string::npos) << merged.out;
        expect_same_tree(dir_ / one, dir_ / split,
                         {"summary.0-of-3.tsv", "summary.1-of-3.tsv", "summary.2-of-3.tsv"});
    }
}

// With --series-value the merge places the inputs as the run did; without
// it, the trends' axis is the inputs' places, not the same picture.
TEST_F(ShardedSeries, TheMergeTakesTheSeriesValueOfTheRun) {
    const Args inputs = {noisy("s_300K.dat", 1), noisy("s_500K.dat", 2), noisy("s_350K.dat", 3)};
    const Args value = {"--series-value", "_([0-9]+)K"};
    ASSERT_EQ(run_batch(example_run(path("one"), inputs, value)).status, 0);
    for (const char* k : {"0/2", "1/2"}) {
        Args args = value;
        args.insert(args.end(), {"--shard", k});
        ASSERT_EQ(run_batch(example_run(path("split"), inputs, args)).status, 0);
    }
    EXPECT_EQ(run_batch({"--merge", path("split")}).status, 0);
    EXPECT_NE(file_contents(path("one/trends.png")), file_contents(path("split/trends.png")));
    const Outcome merged = run_batch({"--merge", path("split"), "--series-value", "_([0-9]+)K"});
    EXPECT_EQ(merged.status, 0) << merged.err;
    expect_same_tree(dir_ / "one", dir_ / "split", {"summary.0-of-2.tsv", "summary.1-of-2.tsv"});
}

// The merge refuses shards that are not the parts of one series.
TEST_F(ShardedSeries, TheMergeRefusesShardsThatDoNotMakeOneSeries) {
    const Args inputs = {noisy("a.dat", 1), noisy("b.dat", 2), noisy("c.dat", 3)};
    const auto shard = [&](const std::string& out, const std::string& k, const Args& more = {}) {
        Args args = {"--shard", k};
        args.insert(args.end(), more.begin(), more.end());
        ASSERT_EQ(run_batch(example_run(path(out), inputs, args)).status, 0);
    };
    const auto refusal = [&](const std::string& out) {
        const Outcome r = run_batch({"--merge", path(out)});
        EXPECT_EQ(r.status, 2);
        EXPECT_FALSE(fs::exists(dir_ / out / "summary.tsv"));
        return r.err;
    };
    shard("missing", "1/3");
    EXPECT_NE(refusal("missing").find("the shards summary.0-of-3.tsv, summary.2-of-3.tsv are missing"),
              std::string::npos);
    shard("splits", "0/2");
    shard("splits", "1/3");
    EXPECT_NE(refusal("splits").find("are shards of different splits"), std::string::npos);
    shard("settings", "0/2");
    shard("settings", "1/2", {"--rmax", "8"});
    EXPECT_NE(refusal("settings").find("were run with other settings or other inputs"), std::string::npos);
    // A shard stopped before its last input (as SIGINT leaves it): its
    // summary lacks that input's lines; run again with --resume, it is whole.
    shard("unfinished", "0/2");
    shard("unfinished", "1/2");
    const fs::path first = dir_ / "unfinished" / "summary.0-of-2.tsv";
    std::string text = file_contents(first.string());
    const std::size_t line = text.find("# input: " + data("c.dat"));
    text.erase(line, text.find('\n', line) + 1 - line);
    text.erase(text.rfind(data("c.dat") + "\t"));
    std::ofstream(first, std::ios::binary) << text;
    EXPECT_NE(refusal("unfinished").find("'summary.0-of-2.tsv' holds 1 of its 2 inputs: the shard did not finish"),
              std::string::npos);
    const Outcome again = run_batch(example_run(path("unfinished"), inputs, {"--shard", "0/2", "--resume"}));
    EXPECT_NE(again.err.find("--resume: 1 of 2 inputs have complete results"), std::string::npos) << again.err;
    EXPECT_EQ(run_batch({"--merge", path("unfinished")}).status, 0);
    fs::create_directories(dir_ / "empty");
    EXPECT_NE(refusal("empty").find("no shard summary"), std::string::npos);
    const Outcome extra = run_batch({"--merge", path("settings"), "--rmax", "8"});
    EXPECT_EQ(extra.status, 2);
    EXPECT_NE(extra.err.find("--merge: takes no input and no option but --series-value and --jobs"),
              std::string::npos);
}

}  // namespace
