// The number at the start of a text (after blanks), read with a decimal point
// whatever the locale: the tests read the programs' outputs with it also in
// the *_decimal_comma runs. NaN when the text does not start with a number.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

inline double c_number(const std::string& text) {
    const std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos) return NAN;
    double value = NAN;
    const auto r = std::from_chars(text.data() + at, text.data() + text.size(), value);
    return r.ec == std::errc() ? value : NAN;
}
