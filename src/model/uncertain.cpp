/*
 * Formats a value and its deviation with std::to_chars, which always writes a decimal point
 * regardless of locale; the deviation's leading digit decides how many decimals both numbers get.
 */
#include "model/uncertain.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace model {

namespace {

std::string fixed(double v, int decimals) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    // A to_chars failure, such as running out of the 64-byte buffer, yields "?" in place of the
    // number.
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("?");
}

std::string significant(double v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("?");
}

}  // namespace

std::string value_with_error(double value, double error) {
    error = std::fabs(error);
    if (!(error > 0.0) || !std::isfinite(error) || !std::isfinite(value)) return significant(value);
    // Example: error 0.013 gives exponent -2 and leading 1.3, so two digits and three decimals;
    // error 0.05 gives leading 5, so one digit and two decimals.
    const int exponent = static_cast<int>(std::floor(std::log10(error)));
    const double leading = error / std::pow(10.0, exponent);
    const int digits = leading < 3.0 ? 2 : 1;
    const int decimals = std::clamp(digits - 1 - exponent, 0, 15);
    return fixed(value, decimals) + " ± " + fixed(error, decimals);
}

}  // namespace model
