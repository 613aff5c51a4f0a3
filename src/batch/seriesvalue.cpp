/*
 * Reads a series value from each input's file name: the first capture group of the first
 * ECMAScript match in the name without its folders must parse, whole, as a finite decimal.
 * check_series_pattern refuses patterns that do not compile or have no group. series_values
 * compiles the pattern once and numbers the inputs 1, 2, ... when it is empty; otherwise it stops
 * at the first name that yields no number.
 */
#include "seriesvalue.h"

#include <charconv>
#include <cmath>
#include <regex>

#include "model/pathnames.h"

namespace {

// std::from_chars does not accept a leading '+', so it is skipped; the text must be consumed whole
// and finite, so "12K", "" and "inf" give nothing.
std::optional<double> number(const std::string& text) {
    double v = 0.0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    const auto r = std::from_chars(first, last, v);
    if (first == last || r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return {};
    return v;
}

std::optional<double> value_in(const std::regex& pattern, const std::string& file) {
    const std::string name = model::base_name(file);
    std::smatch m;
    // The group can exist yet not take part in the match, as in "(\d+)?" on "abc"; that also gives
    // nothing.
    if (!std::regex_search(name, m, pattern) || !m[1].matched) return {};
    return number(m[1].str());
}

}  // namespace

std::string check_series_pattern(const std::string& pattern) {
    try {
        if (std::regex(pattern, std::regex::ECMAScript).mark_count() == 0)
            return "'" + pattern + "' has no capture group: put the number in ( )";
    } catch (const std::regex_error& e) {
        return "'" + pattern + "' is not a regular expression: " + e.what();
    }
    return {};
}

std::optional<double> series_value_of(const std::string& pattern, const std::string& file) {
    return value_in(std::regex(pattern, std::regex::ECMAScript), file);
}

std::vector<double> series_values(const std::string& pattern,
                                  const std::vector<std::string>& inputs, std::string& problem) {
    std::vector<double> values;
    const std::regex compiled(pattern, std::regex::ECMAScript);
    for (const std::string& input : inputs) {
        if (pattern.empty()) {
            // Values are then positions from 1: three inputs give 1, 2, 3.
            values.push_back(static_cast<double>(values.size() + 1));
            continue;
        }
        const std::optional<double> v = value_in(compiled, input);
        if (!v) {
            problem = "--series-value: '" + pattern + "' finds no number in the name of '" +
                      input + "'";
            return {};
        }
        values.push_back(*v);
    }
    return values;
}
