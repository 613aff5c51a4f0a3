// Guards of the calculations against running out of memory: a calculation
// whose arrays would not fit is refused before it starts, and an allocation
// that fails while it runs ends it with the three-line error instead of
// ending the program.
#pragma once

#include <new>
#include <string>

#include "analysis/callbacks.h"

// False, after the three-line error "Impossible to allocate memory" /
// `subroutine` / the size needed and the size available, when `doubles`
// values of 8 bytes exceed cb.memory_limit(). `count` and `unit` name what
// drives the size, e.g. 1e8 "distances".
bool fits_in_memory(CoreCallbacks& cb, const char* subroutine, long double doubles,
                    long double count, const char* unit);

// The three-line error of an allocation that failed ("Table: " and `table`).
void report_no_memory(CoreCallbacks& cb, const char* subroutine, const char* table) noexcept;

// Runs `routine` (returning 1 or 0); an allocation failure anywhere in it,
// the callbacks included, reports the three-line error and gives 0.
template <typename Routine>
int guarded(CoreCallbacks& cb, const char* subroutine, Routine&& routine) {
    try {
        return routine();
    } catch (const std::bad_alloc&) {
        report_no_memory(cb, subroutine, "working storage");
        return 0;
    }
}
