/*
 * Writes and reads the two- or three-column text of result curves. as_written and as_summarised
 * send a curve or a number through the text it is written as and read it back, so the values carry
 * the file's rounding. read_result_curve parses a whole file with parse_points.
 */
#include "resultcurve.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "analysis/curvefile.h"
#include "format.h"

namespace {

const char* skip_blanks(const char* p, const char* end) {
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
    return p;
}

// Reads the "x y" or "x y sigma" lines of `text`, locale-independent; false
// on a line that is neither, or when only some lines have a sigma.
bool parse_points(const std::string& text, Curve& c) {
    c = Curve();
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        const char* eol = std::find(p, end, '\n');
        // Blank lines and lines whose first non-blank character is '#' are skipped.
        if (*skip_blanks(p, eol) != '#' && skip_blanks(p, eol) != eol) {
            double x = 0.0, y = 0.0;
            // from_chars takes no leading blanks and ignores the locale, hence skip_blanks before
            // each number.
            const auto rx = std::from_chars(skip_blanks(p, eol), eol, x);
            if (rx.ec != std::errc()) return false;
            const auto ry = std::from_chars(skip_blanks(rx.ptr, eol), eol, y);
            if (ry.ec != std::errc()) return false;
            const char* rest = skip_blanks(ry.ptr, eol);
            if (rest != eol) {
                double sigma = 0.0;
                const auto rs = std::from_chars(rest, eol, sigma);
                if (rs.ec != std::errc() || skip_blanks(rs.ptr, eol) != eol) return false;
                c.sigma.push_back(sigma);
            }
            c.x.push_back(x);
            c.y.push_back(y);
        }
        // A last line without a newline is read too.
        p = eol == end ? end : eol + 1;
    }
    // For three points of which only two have a sigma, the result is false.
    return c.sigma.empty() || c.sigma.size() == c.x.size();
}

}  // namespace

Curve as_written(const Curve& c) {
    Curve written;
    const std::string text = data_lines(static_cast<int>(c.x.size()), c.x.data(), c.y.data(), kFormXY);
    parse_points(text, written);
    return written;
}

std::string result_lines(const Curve& c, const std::vector<double>& sigma) {
    // A sigma of any length other than the number of points gives two columns only.
    const bool third = sigma.size() == c.x.size();
    return data_lines(static_cast<int>(c.x.size()), c.x.data(), c.y.data(), kFormXY,
                      third ? sigma.data() : nullptr);
}

bool read_result_curve(const std::string& path, Curve& c) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A read error, a bad line or a file without points fails and leaves the curve empty.
    if ((in.good() || in.eof()) && parse_points(text, c) && !c.x.empty()) return true;
    c = Curve();
    return false;
}

std::optional<double> as_summarised(const std::optional<double>& v) {
    if (!v) return v;
    const std::string text = significant(*v);
    double read = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), read);
    return read;
}
