// Entry point of the toolkit-free test programs. With --environment-locale
// the whole run takes the locale of the environment, for the C library and
// for C++ streams alike: the *_decimal_comma reruns set LC_ALL=fr_FR.UTF-8,
// under which every number read from or written to a file must stay the same.
#include <gtest/gtest.h>

#include "environment_locale.h"

int main(int argc, char** argv) {
    if (!take_environment_locale(&argc, argv)) return kLocaleMissing;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
