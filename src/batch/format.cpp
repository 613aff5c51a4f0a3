/*
 * Writes doubles with std::to_chars, which ignores the locale. fixed6 returns a marker text when a
 * value needs more than the 64-byte buffer.
 */
#include "format.h"

#include <charconv>

const char* const kProgram = "quol-batch: ";

std::string fixed6(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("(out of range)");
}

std::string significant(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    return std::string(buf, r.ptr);
}
