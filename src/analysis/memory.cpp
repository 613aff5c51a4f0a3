#include "analysis/memory.h"

#include <charconv>
#include <cmath>

namespace {

// Whole megabytes, a need rounded up and what is available rounded down.
std::string megabytes(long double bytes, bool need) {
    const long double exact = bytes / (1024.0L * 1024.0L);
    const long double mb = need ? std::ceil(exact) : std::floor(exact);
    if (!(mb < 1e18L)) return "more than 10^18 MB";
    return std::to_string(static_cast<unsigned long long>(mb)) + " MB";
}

// A whole count as digits, a huge one in exponent form.
std::string count_text(long double count) {
    if (count < 1e18L) return std::to_string(static_cast<unsigned long long>(count));
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, static_cast<double>(count),
                                 std::chars_format::scientific, 3);
    return std::string(text, r.ptr);
}

}  // namespace

bool fits_in_memory(CoreCallbacks& cb, const char* subroutine, long double doubles,
                    long double count, const char* unit) {
    const long double bytes = doubles * static_cast<long double>(sizeof(double));
    const std::size_t limit = cb.memory_limit();
    if (bytes <= static_cast<long double>(limit)) return true;
    cb.show_error_("Impossible to allocate memory", subroutine,
                   "Needs " + megabytes(bytes, true) + " for " + count_text(count) + " " + unit + ", " + megabytes(limit, false) +
                       " available");
    return false;
}

void report_no_memory(CoreCallbacks& cb, const char* subroutine, const char* table) noexcept {
    try {
        cb.show_error_("Impossible to allocate memory", subroutine, std::string("Table: ") + table);
    } catch (...) {
        // Not even the message could be made; the routine still fails.
    }
}
