// Little-endian encoding of the binary files: int32, IEEE binary64 doubles,
// strings as an int32 byte count and the bytes, colors as 12 bytes (uint32
// pixel, uint16 red, green, blue, 2 bytes of padding).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/color.h"

namespace model {

class byte_writer {
public:
    void i32(std::int32_t v);
    void f64(double v);
    void ints(const int* v, std::size_t n);
    void doubles(const double* v, std::size_t n);
    void bytes(std::string_view s) { out_.append(s); }
    void str(const std::string& s);
    // An absent string is written with the count -1.
    void optional_str(const std::optional<std::string>& s);
    void color(const model::color& c);
    const std::string& data() const { return out_; }

private:
    std::string out_;
};

// Reads from a buffer and never past its end: every read checks the bytes
// left first and fails (returns false, leaving the output unchanged) when
// they are too few. A failed read fails every later one.
class byte_reader {
public:
    explicit byte_reader(std::string_view in) : in_(in) {}
    bool i32(int& v);
    bool f64(double& v);
    bool ints(int* v, std::size_t n);
    bool doubles(double* v, std::size_t n);
    // n doubles into a new vector, allocated only when the bytes are there.
    bool doubles(std::vector<double>& v, int n);
    bool skip(int n);
    // The next n bytes as they are, without copying them.
    bool raw(std::size_t n, std::string_view& s);
    // A count below 0 fails.
    bool str(std::string& s);
    // A negative count is an absent string.
    bool optional_str(std::optional<std::string>& s);
    bool color(model::color& c);
    std::size_t left() const { return failed_ ? 0 : in_.size() - pos_; }
    // True when n records of at least `size` bytes each can still follow.
    bool room_for(int n, std::size_t size) const {
        return n >= 0 && static_cast<std::size_t>(n) <= left() / size;
    }
    bool ok() const { return !failed_; }

private:
    bool take(std::size_t n, const char*& p);
    std::string_view in_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace model
