// The parts of a path, as the file choosers, the data slots and quol-batch
// take them.
#include <gtest/gtest.h>

#include "model/pathnames.h"

TEST(PathNames, FolderAndBaseNameByTheSlashes) {
    struct Case {
        const char* path;
        const char* folder;
        const char* base;
    };
    for (const Case& c : {Case{"/data/run/a.dat", "/data/run", "a.dat"}, Case{"a.dat", ".", "a.dat"},
                          Case{"/a.dat", "/", "a.dat"}, Case{"run/a.dat", "run", "a.dat"},
                          Case{"/data//a.dat", "/data", "a.dat"}, Case{"//a.dat", "/", "a.dat"},
                          Case{"/data/run/", "/data/run", "run"}, Case{"/", "/", "/"},
                          Case{"", ".", "."}, Case{"/usr/bin", "/usr", "bin"}}) {
        EXPECT_EQ(model::folder_of(c.path), c.folder) << c.path;
        EXPECT_EQ(model::base_name(c.path), c.base) << c.path;
    }
}
