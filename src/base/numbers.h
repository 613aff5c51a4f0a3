// Numbers typed by the user and shown to the user: always with a decimal
// point, whatever the locale of the environment.
#pragma once

#include <string>

// Reads the number at the start of `text` as the C library does in the "C"
// locale; text that does not start with a finite number reads as 0.
double read_number(const char* text);
std::string format_double(double v);  // "%f"
// The shortest text that reads back as exactly v: "1e-07", "0.123456789",
// "2.5", "840".
std::string format_exact(double v);
// A computed result: "%f", or "%.6e" below 0.001 where six decimals would hide
// it (a normalisation constant of intensities near 1e10 is about 1e-10).
std::string format_result(double v);
std::string format_int(int v);        // "%d"
// A value with its standard error, both to the decimal of the error's first
// significant digit: "0.02500 ± 0.00003". An error that is not above 0 gives
// the value as format_result does, with "± 0".
std::string format_with_error(double v, double error);
