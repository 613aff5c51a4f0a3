/*
 * Finds the first NaN or infinity in a curve, reports it through the error callback, and formats
 * numbers for the cause with std::to_chars, which ignores the locale.
 */
#include "analysis/finite.h"

#include <charconv>
#include <cmath>

std::size_t first_non_finite(const std::vector<double>& v) {
    std::size_t i = 0;
    while (i < v.size() && std::isfinite(v[i])) ++i;
    return i;
}

void report_non_finite(CoreCallbacks& cb, const char* calculation, const char* subroutine,
                       const std::string& cause) {
    cb.show_error_(std::string(calculation) + ": the result is not finite (NaN or infinity)",
                   subroutine, cause);
}

std::string fixed_text(double value) {
    // Large enough for any double in fixed form: up to 309 integer digits, plus sign, point and
    // six decimals.
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, r.ptr);
}

std::string general_text(double value) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, r.ptr);
}
