#include "interrupt.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>

namespace {

// Lock-free, so that the handler may store into it.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction g_earlier[2];
const int kSignals[2] = {SIGINT, SIGTERM};

extern "C" void note_signal(int signal) { g_signal.store(signal); }

}  // namespace

InterruptWatch::InterruptWatch() {
    g_signal.store(0);
    struct sigaction action = {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    // Reads and writes in progress go on; the next signal is not caught.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &g_earlier[i]);
}

InterruptWatch::~InterruptWatch() {
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &g_earlier[i], nullptr);
}

int interrupt_signal() { return g_signal.load(); }

const char* signal_name(int signal) { return signal == SIGTERM ? "SIGTERM" : "SIGINT"; }

void test_stop_point(std::size_t position) {
    const char* at = std::getenv("QUOL_TEST_STOP_AT");
    if (at && std::to_string(position + 1) == at) std::raise(SIGSTOP);
}
