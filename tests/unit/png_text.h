// The text of a PNG file's uncompressed iTXt chunk with a given keyword, read
// from the file's bytes chunk by chunk (as an image viewer finds it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

inline std::optional<std::string> png_itxt(const std::string& png, const std::string& keyword) {
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = u32(at);
        if (length > png.size() - at - 12) return std::nullopt;
        const std::string type = png.substr(at + 4, 4), data = png.substr(at + 8, length);
        at += 12 + length;
        if (type != "iTXt" || data.compare(0, keyword.size() + 1, keyword + '\0') != 0) continue;
        // keyword \0, compression flag and method, language \0, translated keyword \0, text
        std::size_t p = keyword.size() + 1;
        if (data.size() < p + 2 || data[p] != 0) return std::nullopt;
        p = data.find('\0', p + 2);
        if (p != std::string::npos) p = data.find('\0', p + 1);
        if (p == std::string::npos) return std::nullopt;
        return data.substr(p + 1);
    }
    return std::nullopt;
}
