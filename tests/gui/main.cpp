// The desktop tests start the toolkit the way the program does, so that they
// see the locale the program works in.
#include <gtest/gtest.h>

#include "shell/paths.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    init_paths(QUOL_BINARY_DIR);
    start_toolkit(&argc, &argv);
    return RUN_ALL_TESTS();
}
