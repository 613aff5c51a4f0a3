// Numbers in text files and reports: always with a decimal point, whatever
// the locale of the process.
#pragma once

#include <optional>
#include <string>

namespace model {

// The number at the start of `text` as the C library reads it in the "C"
// locale (leading blanks, a sign, decimals, an exponent); text that does not
// start with a finite number reads as 0.
double read_number(const char* text);
// The same, but nothing when that number is not finite: "inf", "nan" or a
// value beyond the range of a double.
std::optional<double> read_finite(const char* text);

// printf's "%*.*f" in the "C" locale: `decimals` decimals, padded on the left
// with blanks to `width` characters.
std::string format_fixed(double v, int decimals = 6, int width = 0);

// A computed result: "%f", or "%.6e" below 0.001 where six decimals would
// hide it (a normalisation constant of intensities near 1e10 is about 1e-10).
std::string format_result(double v);

// The shortest text in exponent notation that reads back as `v`.
std::string format_shortest(double v);
std::string format_shortest(float v);

// The integer part of `v` (toward zero), held within the range of int; NaN
// gives 0.
int truncated(double v);

}  // namespace model
