// Every allocation of a calculation's run made to fail in turn: each failure
// ends the run with the three-line "Impossible to allocate memory" error and
// a result of 0, never with an exception, and the next run works.
#include <gtest/gtest.h>

// The replaced operators pair malloc with free, which the compiler cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "analysis/bending.h"
#include "analysis/correction.h"
#include "analysis/datafile.h"
#include "analysis/normalisation.h"
#include "analysis/pdf.h"
#include "recording_callbacks.h"
#include "small_inputs.h"

namespace {

// Allocations counted, and the number of allocations still to pass before
// one fails (negative: none fails).
std::atomic<long> allocations{0};
std::atomic<long> failing_in{-1};

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (failing_in.load() >= 0 && failing_in.fetch_sub(1) == 0) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The library's temporary buffers (std::stable_sort) use the nothrow form;
// it must take its memory where the delete above returns it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Reads a string in place, without a copy (that would allocate).
class TextBuffer : public std::streambuf {
public:
    explicit TextBuffer(const std::string& text) {
        char* p = const_cast<char*>(text.data());
        setg(p, p, p + text.size());
    }
};

struct Routine {
    const char* subroutine;
    std::function<int(RecordingCallbacks&)> run;
};

std::vector<Routine> routines() {
    DrArgs d = dr_input();
    d.smoothing = 1;
    CdArgs c = cd_input();
    c.density_choice = 1;
    return {
        {"Subroutine: dr ", [d](RecordingCallbacks& r) { return dr(d, r); }},
        {"Subroutine: nm ", [n = nm_input()](RecordingCallbacks& r) { return nm(n, r); }},
        {"Subroutine: zd ", [z = zd_input()](RecordingCallbacks& r) { return zd(z, r); }},
        {"Subroutine: cd ", [c](RecordingCallbacks& r) { return cd(c, r); }},
        {"Subroutine: read_data",
         [text = "1 2\n3 4\n5 " + std::string(40, '6') + "\n7 8\n"](RecordingCallbacks& r) {
             TextBuffer buffer(text);
             std::istream in(&buffer);
             std::vector<double> x, y;
             return parse_data(in, x, y, r) == 4 ? 1 : 0;
         }},
    };
}

TEST(AllocationFailure, EachOneEndsTheRunWithTheError) {
    for (const Routine& routine : routines()) {
        SCOPED_TRACE(routine.subroutine);
        // The allocations of a whole run, the recorder's included.
        RecordingCallbacks counted;
        const long before = allocations.load();
        ASSERT_EQ(routine.run(counted), 1);
        const long total = allocations.load() - before;
        ASSERT_GT(total, 3);
        for (long k = 0; k < total; ++k) {
            RecordingCallbacks rec;
            rec.errors.reserve(4);  // the report itself must not be the one to fail
            failing_in = k;
            int result = -1;
            EXPECT_NO_THROW(result = routine.run(rec)) << "allocation " << k;
            const bool failed = failing_in.load() < 0;
            failing_in = -1;
            ASSERT_TRUE(failed) << "allocation " << k << " was not made";
            EXPECT_EQ(result, 0) << "allocation " << k;
            ASSERT_EQ(rec.errors.size(), 1u) << "allocation " << k;
            EXPECT_EQ(rec.errors[0][0], "Impossible to allocate memory") << "allocation " << k;
            EXPECT_EQ(rec.errors[0][1], routine.subroutine) << "allocation " << k;
        }
        RecordingCallbacks again;
        EXPECT_EQ(routine.run(again), 1);
        EXPECT_TRUE(again.errors.empty());
    }
}

}  // namespace
