/*
 * Writes and reads the little-endian binary format. `byte_writer` appends encoded values to a
 * string. `byte_reader` walks a string_view using a position and a failure flag that stays set
 * once raised. Every read passes through `take`, which checks the bytes left before it advances.
 * On little-endian hosts, arrays of doubles are copied in bulk because the memory layout already
 * matches the file layout.
 */
#include "model/bytes.h"

#include <cstring>

namespace model {

namespace {

// Predefined compiler macros decide whether double arrays can be copied byte for byte.
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

std::uint64_t bits_of(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

template <typename T>
void put_le(std::string& out, T v, int size) {
    char b[8];
    // Byte i holds bits 8i to 8i+7, so 0x01020304 with size 4 is written as 04 03 02 01.
    for (int i = 0; i < size; ++i) b[i] = static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
    out.append(b, size);
}

std::uint64_t get_le(const char* p, int size) {
    std::uint64_t v = 0;
    // Starts at the last byte and shifts each earlier one in below it: bytes 04 03 02 01 give
    // 0x01020304.
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

double double_of(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

}  // namespace

void byte_writer::i32(std::int32_t v) { put_le(out_, static_cast<std::uint32_t>(v), 4); }

void byte_writer::f64(double v) { put_le(out_, bits_of(v), 8); }

void byte_writer::ints(const int* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) i32(v[i]);
}

void byte_writer::doubles(const double* v, std::size_t n) {
    if (kLittleEndian) {
        out_.append(reinterpret_cast<const char*>(v), n * sizeof(double));
        return;
    }
    for (std::size_t i = 0; i < n; ++i) f64(v[i]);
}

void byte_writer::str(const std::string& s) {
    i32(static_cast<std::int32_t>(s.size()));
    out_.append(s);
}

void byte_writer::optional_str(const std::optional<std::string>& s) {
    if (s) str(*s);
    else i32(-1);
}

void byte_writer::color(const model::color& c) {
    put_le(out_, c.pixel, 4);
    put_le(out_, c.red, 2);
    put_le(out_, c.green, 2);
    put_le(out_, c.blue, 2);
    // Two zero bytes pad the record to 12 bytes.
    put_le(out_, 0, 2);
}

bool byte_reader::take(std::size_t n, const char*& p) {
    // Compares n with the bytes left instead of adding n to pos_, so a huge n cannot overflow.
    // Once failed_ is set, every later take fails.
    if (failed_ || n > in_.size() - pos_) {
        failed_ = true;
        return false;
    }
    p = in_.data() + pos_;
    pos_ += n;
    return true;
}

bool byte_reader::i32(int& v) {
    const char* p;
    if (!take(4, p)) return false;
    // Passes through uint32 so the top bit becomes the sign: bytes FF FF FF FF read as -1.
    v = static_cast<std::int32_t>(static_cast<std::uint32_t>(get_le(p, 4)));
    return true;
}

bool byte_reader::f64(double& v) {
    const char* p;
    if (!take(8, p)) return false;
    v = double_of(get_le(p, 8));
    return true;
}

bool byte_reader::ints(int* v, std::size_t n) {
    // The whole n*4 bytes are checked first, so the per-element reads below cannot fail partway
    // through.
    if (!room_for(static_cast<int>(n), 4)) return !(failed_ = true);
    for (std::size_t i = 0; i < n; ++i) i32(v[i]);
    return true;
}

bool byte_reader::doubles(double* v, std::size_t n) {
    const char* p;
    // Dividing left() by 8 instead of multiplying n keeps n*8 from overflowing before take runs.
    if (n > left() / 8 || !take(n * 8, p)) return !(failed_ = true);
    if (kLittleEndian) {
        if (n) std::memcpy(v, p, n * 8);
    } else {
        for (std::size_t i = 0; i < n; ++i) v[i] = double_of(get_le(p + 8 * i, 8));
    }
    return true;
}

bool byte_reader::doubles(std::vector<double>& v, int n) {
    // Checks before allocating, so a corrupt count never allocates a huge vector; v is replaced
    // only when the read succeeds.
    if (!room_for(n, 8)) return !(failed_ = true);
    std::vector<double> read(n);
    if (!doubles(read.data(), read.size())) return false;
    v = std::move(read);
    return true;
}

bool byte_reader::skip(int n) {
    const char* p;
    return n >= 0 ? take(static_cast<std::size_t>(n), p) : !(failed_ = true);
}

bool byte_reader::raw(std::size_t n, std::string_view& s) {
    const char* p;
    if (!take(n, p)) return false;
    s = std::string_view(p, n);
    return true;
}

bool byte_reader::str(std::string& s) {
    int n;
    const char* p;
    if (!i32(n)) return false;
    // A negative count fails the reader here, whereas optional_str treats it as an absent string.
    if (n < 0 || !take(static_cast<std::size_t>(n), p)) return !(failed_ = true);
    s.assign(p, static_cast<std::size_t>(n));
    return true;
}

bool byte_reader::optional_str(std::optional<std::string>& s) {
    int n;
    const char* p;
    if (!i32(n)) return false;
    if (n < 0) {
        s.reset();
        return true;
    }
    if (!take(static_cast<std::size_t>(n), p)) return false;
    s.emplace(p, static_cast<std::size_t>(n));
    return true;
}

bool byte_reader::color(model::color& c) {
    const char* p;
    // The two padding bytes are consumed along with the rest but never read.
    if (!take(12, p)) return false;
    c.pixel = static_cast<std::uint32_t>(get_le(p, 4));
    c.red = static_cast<std::uint16_t>(get_le(p + 4, 2));
    c.green = static_cast<std::uint16_t>(get_le(p + 6, 2));
    c.blue = static_cast<std::uint16_t>(get_le(p + 8, 2));
    return true;
}

}  // namespace model
