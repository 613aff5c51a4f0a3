// Switches the process to the locale of the environment (a decimal comma in
// the model_decimal_comma run), or to a named one, for the life of the
// object: numbers must be written and read the same under it.
#pragma once

#include <clocale>
#include <string>

class locale_scope {
public:
    explicit locale_scope(const char* name = "") : saved_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~locale_scope() { std::setlocale(LC_ALL, saved_.c_str()); }
    locale_scope(const locale_scope&) = delete;
    locale_scope& operator=(const locale_scope&) = delete;
    // False when the locale is not installed.
    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_;
};
