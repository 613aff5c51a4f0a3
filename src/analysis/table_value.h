// A number looked up in or derived from the X-ray tables, or the reason there
// is none, worded for the user (the value is then 0).
#pragma once

#include <string>
#include <utility>

struct TableValue {
    double value = 0.0;
    std::string error;  // empty when `value` holds
    bool ok() const { return error.empty(); }
};

inline TableValue table_error(std::string message) { return {0.0, std::move(message)}; }
