/*
 * Parses and formats numbers with GLib's ASCII routines, which always use a decimal point.
 * format_exact instead relies on std::to_chars for the shortest text that reads back exactly.
 */
#include "base/numbers.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>

double read_number(const char* text) {
    if (!text) return 0.0;
    const double v = g_ascii_strtod(text, nullptr);
    // "nan", "inf" and overflowing text are not numbers a parameter can take.
    return std::isfinite(v) ? v : 0.0;
}

std::string format_double(double v) {
    // "%f" of a value near 1e308 writes over 300 digits before the point, hence the extra room.
    char buf[G_ASCII_DTOSTR_BUF_SIZE + 320];
    g_ascii_formatd(buf, sizeof buf, "%f", v);
    return buf;
}

std::string format_exact(double v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string format_result(double v) {
    // Example: 0.0005 gives "5.000000e-04".
    if (v == 0.0 || std::fabs(v) >= 1e-3) return format_double(v);
    char buf[G_ASCII_DTOSTR_BUF_SIZE];
    g_ascii_formatd(buf, sizeof buf, "%.6e", v);
    return buf;
}

std::string format_int(int v) { return std::to_string(v); }

std::string format_with_error(double v, double error) {
    if (!(error > 0.0) || !std::isfinite(error)) return format_result(v) + " \u00b1 0";
    // Example: an error of 0.00003 gives log10 -4.52, floor -5, so five decimals. Errors of 1 or
    // more give none.
    const int decimals = std::clamp(-static_cast<int>(std::floor(std::log10(error))), 0, 15);
    const std::string form = "%." + std::to_string(decimals) + "f";
    char value[G_ASCII_DTOSTR_BUF_SIZE + 320], sigma[G_ASCII_DTOSTR_BUF_SIZE + 320];
    g_ascii_formatd(value, sizeof value, form.c_str(), v);
    g_ascii_formatd(sigma, sizeof sigma, form.c_str(), error);
    return std::string(value) + " \u00b1 " + sigma;
}
