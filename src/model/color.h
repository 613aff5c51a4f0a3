// A color of the curve record: a device pixel value that drawing does not
// use, then 16-bit red, green and blue (each divided by 65535 to draw).
#pragma once

#include <cstdint>

namespace model {

struct color {
    std::uint32_t pixel = 0;
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
};

// Equal channels; the pixel value is not a property of the color.
inline bool same_color(const color& a, const color& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

constexpr color black = {0, 0, 0, 0};
constexpr color white = {0, 65535, 65535, 65535};
constexpr color red = {0, 65535, 0, 0};

}  // namespace model
