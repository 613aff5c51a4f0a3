// A value with its standard deviation as the tool boxes and reports show it:
// "3.99 ± 0.01".
#pragma once

#include <string>

namespace model {

// The deviation rounded to one significant digit (two when they start with
// 1 or 2), the value to the same decimal place; with a decimal point
// whatever the locale. A deviation of 0 or one that is not finite leaves the
// value with six significant digits and no deviation.
std::string value_with_error(double value, double error);

}  // namespace model
