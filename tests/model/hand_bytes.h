// Bytes of a file written by hand, field by field, from the layout tables:
// little-endian int32, binary64 doubles, counted strings, 12-byte colors.
// Independent of the model's writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Builds a byte string by appending fields in order. Each writer returns *this so that calls
// chain, and bytes() gives everything appended so far.
class hand_bytes {
public:
    hand_bytes& i32(std::int32_t v) {
        // Going through uint32 writes negatives in two's complement, lowest byte first: 258 gives
        // 02 01 00 00, and -1 gives FF FF FF FF.
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) s_ += static_cast<char>((u >> (8 * i)) & 0xFF);
        return *this;
    }
    hand_bytes& f64(double v) {
        std::uint64_t u;
        // memcpy takes the double's bit pattern unchanged, and its eight bytes are then written
        // lowest first, like i32.
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) s_ += static_cast<char>((u >> (8 * i)) & 0xFF);
        return *this;
    }
    hand_bytes& u16(std::uint16_t v) {
        s_ += static_cast<char>(v & 0xFF);
        s_ += static_cast<char>(v >> 8);
        return *this;
    }
    hand_bytes& str(const std::string& t) {
        // The count is the byte length, written as an int32, with no terminator after the text:
        // "ab" gives 02 00 00 00 'a' 'b'.
        i32(static_cast<std::int32_t>(t.size()));
        s_ += t;
        return *this;
    }
    hand_bytes& color(std::uint32_t pixel, std::uint16_t r, std::uint16_t g, std::uint16_t b) {
        i32(static_cast<std::int32_t>(pixel));
        // The 4-byte pixel, three 2-byte channels and a zero pad make the 12 bytes.
        return u16(r).u16(g).u16(b).u16(0);
    }
    hand_bytes& raw(const std::string& t) {
        // Unlike str, nothing is prefixed, so damaged or partial layouts can be spliced in as they
        // are.
        s_ += t;
        return *this;
    }
    hand_bytes& ints(std::initializer_list<std::int32_t> v) {
        for (auto x : v) i32(x);
        return *this;
    }
    hand_bytes& doubles(std::initializer_list<double> v) {
        for (auto x : v) f64(x);
        return *this;
    }
    const std::string& bytes() const { return s_; }

private:
    std::string s_;
};
