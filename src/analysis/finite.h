// The check of a result before it is stored: a calculation whose result holds
// NaN or infinity stores nothing and says why.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/callbacks.h"

// Index of the first value that is NaN or infinite; v.size() when there is none.
std::size_t first_non_finite(const std::vector<double>& v);

// The three-line error of a result that is not finite: the calculation's
// name, the subroutine, and the cause.
void report_non_finite(CoreCallbacks& cb, const char* calculation, const char* subroutine,
                       const std::string& cause);

// "%f" and "%g" without the locale, for the causes.
std::string fixed_text(double value);
std::string general_text(double value);
