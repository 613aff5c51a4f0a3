/*
 * Reads and writes numbers in the C locale's form whatever the process locale is, reading through
 * strtod_l with one shared C locale and writing through std::to_chars.
 */
#include "model/textnumber.h"

#include <locale.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace model {

namespace {

locale_t c_locale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

template <typename T>
std::string to_chars_text(T v, std::chars_format format, int precision = -1) {
    char buf[400];
    // A negative precision selects the shortest round-trip form of to_chars.
    const auto r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, v, format)
                                 : std::to_chars(buf, buf + sizeof buf, v, format, precision);
    return std::string(buf, r.ptr);
}

}  // namespace

double read_number(const char* text) {
    if (!text) return 0.0;
    const double v = strtod_l(text, nullptr, c_locale());
    // Text without a number reads as 0, and an overflow such as "1e400" becomes infinite and then
    // 0.
    return std::isfinite(v) ? v : 0.0;
}

std::optional<double> read_finite(const char* text) {
    if (!text) return 0.0;
    const double v = strtod_l(text, nullptr, c_locale());
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::string format_fixed(double v, int decimals, int width) {
    std::string s = std::isfinite(v) ? to_chars_text(v, std::chars_format::fixed, decimals)
                                     : (std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf"));
    // Shorter results are padded on the left with spaces up to width; longer ones are not cut.
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

std::string format_result(double v) {
    if (v == 0.0 || !std::isfinite(v) || std::fabs(v) >= 1e-3) return format_fixed(v);
    // Small nonzero values keep six digits, so 0.00012345 gives "1.234500e-04".
    return to_chars_text(v, std::chars_format::scientific, 6);
}

std::string format_shortest(double v) { return to_chars_text(v, std::chars_format::scientific); }
std::string format_shortest(float v) { return to_chars_text(v, std::chars_format::scientific); }

int truncated(double v) {
    if (std::isnan(v)) return 0;
    // Out-of-range values saturate, and the rest truncate toward zero, so -3.7 gives -3.
    if (v <= INT_MIN) return INT_MIN;
    if (v >= INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}

}  // namespace model
