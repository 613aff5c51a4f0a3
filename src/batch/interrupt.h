// Stopping a run cleanly on SIGINT (Ctrl-C) or SIGTERM (a scheduler's or
// the system's request): the handler only notes the signal; the run starts
// no further input, finishes those in progress and writes what is done. A
// second signal of the same kind ends the process at once, as usual.
#pragma once

#include <cstddef>

// Installs the handlers while it lives and puts back the earlier ones after.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;
};

// The signal received since the watch began (SIGINT or SIGTERM), or 0.
int interrupt_signal();

// The exit status of a run ended by `signal`: 128 + its number (130, 143).
inline int interrupted_status(int signal) { return 128 + signal; }

// "SIGINT" or "SIGTERM"
const char* signal_name(int signal);

// For the tests of interruptions: with QUOL_TEST_STOP_AT=N in the
// environment, the process stops itself (SIGSTOP, as a debugger would stop
// it) when input N of its list (from 1) starts, so that a test can send its
// signal while that input is surely in progress, then let it go on.
void test_stop_point(std::size_t position);
