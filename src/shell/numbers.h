// Numbers typed by the user and shown to the user: always with a decimal
// point, whatever the locale of the environment.
#pragma once

#include <string>

// Reads the number at the start of `text` as the C library does in the "C"
// locale; text that does not start with a finite number reads as 0.
double read_number(const char* text);
std::string format_double(double v);  // "%f"
std::string format_int(int v);        // "%d"
