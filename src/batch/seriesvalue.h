// The place of each input in a series: its index from 1, or with
// --series-value REGEX a number read from its file name (a temperature, a
// time), the first capture group of the first match of REGEX (ECMAScript
// syntax) in the name without its folders.
#pragma once

#include <optional>
#include <string>
#include <vector>

// An empty string when `pattern` is a regular expression with a capture
// group, else what is wrong with it.
std::string check_series_pattern(const std::string& pattern);

// The number `pattern` finds in the name of `file`; nothing when it does not
// match there or its first group is not a whole decimal number ("295",
// "-12.5", "1e3").
std::optional<double> series_value_of(const std::string& pattern, const std::string& file);

// The value of every input: 1, 2, ... without a pattern. With one, an input
// whose name gives no number stops the series before it starts: the empty
// vector, and the reason in `problem`.
std::vector<double> series_values(const std::string& pattern,
                                  const std::vector<std::string>& inputs, std::string& problem);
