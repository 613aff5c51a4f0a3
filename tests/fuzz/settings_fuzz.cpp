// libFuzzer harness of quol-batch's settings file reader (--settings FILE).
// Every input is read as a settings file; when its words parse as options,
// the settings printed from them (--print-settings) must read and parse again
// and print the same text.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "options.h"
#include "settingsfile.h"

namespace {

// The reader takes a path: the text goes into a file in memory, named
// through /proc (relative names are then taken from /proc/self/fd).
const std::string& settings_path() {
    static const std::string path = "/proc/self/fd/" + std::to_string(memfd_create("settings", 0));
    return path;
}

bool read_options(const std::string& text, BatchOptions& options) {
    const int fd = std::stoi(settings_path().substr(14));
    if (ftruncate(fd, 0) != 0 ||
        pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        std::abort();
    std::vector<std::string> args;
    return read_settings_file(settings_path(), args).empty() &&
           parse_batch_options(args, options).empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BatchOptions first;
    if (!read_options(std::string(reinterpret_cast<const char*>(data), size), first)) return 0;
    const std::string once = settings_text(first);
    BatchOptions second;
    if (!read_options(once, second)) std::abort();
    if (settings_text(second) != once) std::abort();
    return 0;
}
