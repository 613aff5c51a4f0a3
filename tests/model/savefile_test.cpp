// Saves replace the file whole or not at all.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "model/projectfile.h"
#include "sample_project.h"

namespace {

class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quol-save-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/p.nqp";
        sample::full_project(w_, 0, 20);
        ASSERT_EQ(model::open_save(w_, 1, 0, path_), 0);
        ASSERT_EQ(model::read_whole_file(path_, before_), 0);
        w_.proj[0].name = "Changed";
    }
    void TearDown() override {
        chmod(dir_.c_str(), 0700);
        std::system(("rm -rf " + dir_).c_str());
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        DIR* d = opendir(dir_.c_str());
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
        return names;
    }
    std::string now() const {
        std::string s;
        model::read_whole_file(path_, s);
        return s;
    }
    model::workspace w_;
    std::string dir_, path_, before_;
};

}  // namespace

TEST_F(SaveFile, SaveOpensAgainWithThePathRecorded) {
    model::workspace back;
    ASSERT_EQ(model::open_save(back, 0, 0, path_), 0);
    EXPECT_EQ(back.proj[0].path, path_);
    EXPECT_EQ(back.proj[0].curves[1][1].title, "two\nlines");
    EXPECT_EQ(w_.proj[0].path, path_);
}

TEST_F(SaveFile, FailingWriteLeavesThePreviousFile) {
    int calls = 0;
    const model::write_fn failing = [&](int fd, const char* data, size_t n) -> long {
        if (++calls > 1) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, n / 2);  // half, then the disk is full
    };
    EXPECT_EQ(model::open_save(w_, 1, 0, path_, failing), 1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(now(), before_);
    EXPECT_EQ(entries(), std::vector<std::string>{"p.nqp"}) << "no temporary file is left";
    EXPECT_EQ(model::open_save_workspace(w_, 1, dir_ + "/w.nqw", [](int, const char*, size_t) -> long {
                  errno = EIO;
                  return -1;
              }),
              1);
    EXPECT_EQ(entries(), std::vector<std::string>{"p.nqp"});
}

TEST_F(SaveFile, ReadOnlyFolderLeavesThePreviousFile) {
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    // The superuser writes anywhere: the save runs as nobody.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
        _exit(model::open_save(w_, 1, 0, path_) == 1 ? 0 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(now(), before_);
    EXPECT_EQ(entries(), std::vector<std::string>{"p.nqp"});
}

TEST_F(SaveFile, ReplacingKeepsThePermissions) {
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    ASSERT_EQ(model::open_save(w_, 1, 0, path_), 0);
    struct stat st;
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_NE(now(), before_);
    model::workspace back;
    ASSERT_EQ(model::open_save(back, 0, 0, path_), 0);
    EXPECT_EQ(back.proj[0].name, "Changed");
}

// New files take their permissions from the process's mask; saves from
// parallel threads (a series of batch runs) must neither see nor leave the
// mask of 0 that reading it sets for a moment.
TEST_F(SaveFile, ParallelSavesOfNewFilesKeepTheMask) {
    const mode_t saved = umask(022);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 100; ++i)
                model::save_file_atomically(dir_ + "/f" + std::to_string(t) + "_" + std::to_string(i), "x");
        });
    for (std::thread& t : threads) t.join();
    const mode_t after = umask(saved);
    EXPECT_EQ(after, 022u);
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 100; ++i) {
            struct stat st;
            ASSERT_EQ(stat((dir_ + "/f" + std::to_string(t) + "_" + std::to_string(i)).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0644u) << t << " " << i;
        }
}

// The replacement without waiting for the disk still replaces whole and
// leaves no temporary file; the flush afterwards reports a missing folder.
TEST_F(SaveFile, ReplacingWithoutWaitingThenFlushing) {
    ASSERT_EQ(model::replace_file(path_, "new content"), 0);
    EXPECT_EQ(now(), "new content");
    EXPECT_EQ(entries(), std::vector<std::string>{"p.nqp"});
    EXPECT_EQ(model::flush_file_system(dir_), 0);
    EXPECT_EQ(model::replace_file(dir_ + "/none/p.nqp", "x"), ENOENT);
    EXPECT_EQ(model::flush_file_system(dir_ + "/none"), ENOENT);
}

// A project reached through a symbolic link (say from a folder of the
// current work into an archive) is saved into the file the link names; the
// link stays a link, also when it is relative and in another folder.
TEST_F(SaveFile, SavingThroughALinkReplacesTheFileItNames) {
    ASSERT_EQ(mkdir((dir_ + "/work").c_str(), 0700), 0);
    const std::string link = dir_ + "/work/current.nqp";
    ASSERT_EQ(symlink("../p.nqp", link.c_str()), 0);
    for (bool durable : {true, false}) {
        ASSERT_EQ(durable ? model::save_file_atomically(link, "through the link")
                          : model::replace_file(link, "through the link"),
                  0);
        struct stat st;
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_TRUE(now() == "through the link") << "the named file is replaced";
        std::vector<std::string> names = entries();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"p.nqp", "work"}));
        ASSERT_EQ(model::replace_file(path_, "reset"), 0);
    }
}

// A file the user protected against writing is not replaced by a save, by
// either kind of replacement; the superuser, who may write anything, is
// held back by the missing write permissions all the same.
TEST_F(SaveFile, WriteProtectedFileIsRefused) {
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
    EXPECT_EQ(model::open_save(w_, 1, 0, path_), 1);
    EXPECT_EQ(model::save_file_atomically(path_, "x"), EACCES);
    EXPECT_EQ(model::replace_file(path_, "x"), EACCES);
    EXPECT_EQ(now(), before_);
    EXPECT_EQ(entries(), std::vector<std::string>{"p.nqp"});
    ASSERT_EQ(chmod(path_.c_str(), 0644), 0);
    EXPECT_EQ(model::open_save(w_, 1, 0, path_), 0);
    EXPECT_EQ(model::replace_file(dir_, "x"), EISDIR) << "a folder is not replaced";
}

// A link whose file does not exist yet: the file is created where the link
// points, as it is replaced through a link to an existing file; a loop of
// links is refused.
TEST_F(SaveFile, DanglingLinkCreatesTheFileItNames) {
    ASSERT_EQ(mkdir((dir_ + "/archive").c_str(), 0700), 0);
    const std::string link = dir_ + "/current.nqp", second = dir_ + "/second.nqp";
    ASSERT_EQ(symlink("archive/new.nqp", link.c_str()), 0);
    ASSERT_EQ(symlink("current.nqp", second.c_str()), 0);
    for (const std::string& through : {link, second}) {
        ASSERT_EQ(model::save_file_atomically(through, "through " + through), 0);
        struct stat st;
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        std::string content;
        ASSERT_EQ(model::read_whole_file(dir_ + "/archive/new.nqp", content), 0);
        EXPECT_EQ(content, "through " + through);
    }
    const std::string loop = dir_ + "/loop.nqp";
    ASSERT_EQ(symlink("loop.nqp", loop.c_str()), 0);
    EXPECT_EQ(model::save_file_atomically(loop, "x"), ELOOP);
}

// While a save writes, no new name shows in the folder (the file system
// here has unnamed temporary files); temporary files of processes that died
// in the middle of a save are removed by the next save, those of running
// processes are left.
TEST_F(SaveFile, TemporaryFilesAreUnnamedAndStaleOnesRemoved) {
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const std::string stale = ".quol-save-" + std::to_string(dead) + "-1a2b3c";
    const std::string ours = ".quol-save-" + std::to_string(getpid()) + "-4d5e6f";
    const std::string init = ".quol-save-1-7a8b9c";
    const std::string other = ".quol-save-notapid";
    for (const std::string& name : {stale, ours, init, other})
        std::ofstream(dir_ + "/" + name) << "left";
    std::vector<std::string> during;
    const model::write_fn watching = [&](int fd, const char* data, size_t n) -> long {
        during = entries();
        return ::write(fd, data, n);
    };
    ASSERT_EQ(model::open_save(w_, 1, 0, path_, watching), 0);
    std::sort(during.begin(), during.end());
    std::vector<std::string> after = entries();
    std::sort(after.begin(), after.end());
    std::vector<std::string> expected = {init, ours, other, "p.nqp"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(during, expected) << "the stale file is gone and the new one has no name";
    EXPECT_EQ(after, expected);
}
