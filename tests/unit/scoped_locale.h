// Switches the process to another locale (C and C++) for the life of the
// object, to show that numbers are read and written the same under it.
#pragma once

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : saved_c_(std::setlocale(LC_ALL, nullptr)) {
        try {
            std::locale::global(std::locale(name));
            active_ = true;
        } catch (const std::runtime_error&) {
            active_ = false;
        }
    }
    ~ScopedLocale() {
        std::locale::global(saved_cpp_);
        std::setlocale(LC_ALL, saved_c_.c_str());
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // False when the locale is not installed.
    bool active() const { return active_; }

private:
    std::string saved_c_;
    std::locale saved_cpp_;
    bool active_ = false;
};
