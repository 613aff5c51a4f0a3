/*
 * Estimates how much memory a calculation may use. It takes the kernel's MemAvailable figure, or
 * total physical memory when that is unknown, capped by the address-space and data-size resource
 * limits. Each source reports the largest size_t when it has no bound, so std::min keeps only the
 * bounds that exist.
 */
#include "analysis/callbacks.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

namespace {

// "MemAvailable" of the kernel's memory report, in bytes; 0 when unknown.
std::size_t reported_available() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    unsigned long long kib = 0;
    while (in >> key) {
        if (key == "MemAvailable:" && in >> kib)
            return static_cast<std::size_t>(
                std::min<unsigned long long>(kib, std::numeric_limits<std::size_t>::max() / 1024) * 1024);
        // Skips the rest of a line whose key did not match, so the next read starts at the next
        // key.
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

std::size_t physical_memory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page <= 0) return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(page);
}

std::size_t resource_limit(int resource) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace

std::size_t available_memory() {
    const std::size_t reported = reported_available();
    // A report of 0 means unknown, so physical memory is used instead.
    const std::size_t system = reported > 0 ? reported : physical_memory();
    return std::min({system, resource_limit(RLIMIT_AS), resource_limit(RLIMIT_DATA)});
}

std::size_t CoreCallbacks::memory_limit() const { return available_memory(); }
