// Numbers in the texts and files of quol-batch, written without the locale.
#pragma once

#include <string>

extern const char* const kProgram;  // "quol-batch: ", the start of every message

// "%f": six decimals.
std::string fixed6(double v);
// Seven significant digits: a normalisation constant of intensities near 1e10
// is about 1e-10, which "%f" would print as 0.
std::string significant(double v);
