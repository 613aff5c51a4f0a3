// The --environment-locale option of the test programs (see test_main.cpp).
#pragma once

#include <clocale>
#include <cstdio>
#include <cstring>

// Exit code of a run whose locale is not installed (ctest shows it skipped:
// a rerun that silently stayed in "C" would prove nothing).
constexpr int kLocaleMissing = 77;

// Removes --environment-locale from the arguments and, when it was given,
// makes the environment's locale the process's C locale, as the desktop
// program does at start-up (C++ streams keep the classic locale, which
// neither program changes). False, with a message, when that locale cannot
// be set.
inline bool take_environment_locale(int* argc, char** argv) {
    bool asked = false;
    int kept = 0;
    for (int i = 0; i < *argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--environment-locale") == 0)
            asked = true;
        else
            argv[kept++] = argv[i];
    }
    *argc = kept;
    argv[kept] = nullptr;
    if (!asked) return true;
    if (!std::setlocale(LC_ALL, "")) {
        std::fprintf(stderr, "--environment-locale: the locale of the environment is not installed\n");
        return false;
    }
    std::fprintf(stderr, "locale %s, decimal point \"%s\"\n", std::setlocale(LC_ALL, nullptr),
                 std::localeconv()->decimal_point);
    return true;
}
