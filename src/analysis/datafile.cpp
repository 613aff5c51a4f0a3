#include "datafile.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include "callbacks.h"

namespace {

// Longest part of a line that is kept for parsing. The two numbers of a point
// sit at the start of a line, so a longer line is cut and the rest skipped
// unread; a single line of a huge file then cannot exhaust the memory.
constexpr std::size_t kKeptLineLength = 1 << 16;
// Marks the cut of a long line: it is neither a digit nor a separator, so a
// number running into the cut, or a line that might go on with more numbers,
// does not read as complete.
constexpr char kCutMark = '\0';

// Hands out the lines of a stream one at a time, without the line end ("\n"
// or "\r\n").
class LineReader {
public:
    explicit LineReader(std::streambuf& buffer) : buffer_(buffer) {}

    // False at the end of the input.
    bool next(std::string& line) {
        if (cut_) skip_rest();
        line.clear();
        int c = buffer_.sbumpc();
        if (c == EOF) return false;
        for (; c != EOF && c != '\n'; c = buffer_.sbumpc()) {
            if (line.size() == kKeptLineLength) {
                line.push_back(kCutMark);
                cut_ = true;
                break;
            }
            line.push_back(static_cast<char>(c));
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

private:
    void skip_rest() {
        int c = buffer_.sbumpc();
        while (c != EOF && c != '\n') c = buffer_.sbumpc();
        cut_ = false;
    }

    std::streambuf& buffer_;
    bool cut_ = false;
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool ends_number(const std::string& s, std::size_t p) {
    return p == s.size() || is_blank(s[p]) || s[p] == ',';
}

std::size_t skip_blanks(const std::string& s, std::size_t p) {
    while (p < s.size() && is_blank(s[p])) ++p;
    return p;
}

std::size_t skip_digits(const std::string& s, std::size_t p) {
    while (p < s.size() && is_digit(s[p])) ++p;
    return p;
}

// The power of ten of the first digit other than 0 in the mantissa
// [begin, end), before the exponent is applied (only asked of a mantissa that
// holds such a digit).
long leading_power(const std::string& s, std::size_t begin, std::size_t end) {
    std::size_t point = end;
    for (std::size_t p = begin; p < end; ++p)
        if (s[p] == '.') point = p;
    for (std::size_t p = begin; p < end; ++p) {
        if (s[p] == '.' || s[p] == '0') continue;
        return p < point ? static_cast<long>(point - p) - 1 : -static_cast<long>(p - point);
    }
    return 0;
}

// The exponent digits [begin, end) with their sign, held within a range that
// cannot overflow (any value beyond it is far outside a double).
long exponent_value(const std::string& s, std::size_t begin, std::size_t end) {
    bool negative = false;
    if (s[begin] == '+' || s[begin] == '-') negative = s[begin++] == '-';
    long value = 0;
    for (std::size_t p = begin; p < end && value < 100000; ++p) value = value * 10 + (s[p] - '0');
    return negative ? -value : value;
}

// Reads the number that starts at `pos` and ends at a separator or the end of
// the line: an optional sign, digits with an optional fraction, and an optional
// exponent introduced by E or D in either case. Advances `pos` past it. A
// number too large for a double is not a number; one too small reads as 0.
bool read_number(const std::string& s, std::size_t& pos, double& value) {
    std::size_t p = pos;
    const bool negative = p < s.size() && s[p] == '-';
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    const std::size_t mantissa = p;
    p = skip_digits(s, p);
    std::size_t digits = p - mantissa;
    if (p < s.size() && s[p] == '.') {
        const std::size_t fraction = ++p;
        p = skip_digits(s, p);
        digits += p - fraction;
    }
    if (digits == 0) return false;
    const std::size_t mantissa_end = p;
    std::size_t exponent = p;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E' || s[p] == 'd' || s[p] == 'D')) {
        exponent = ++p;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
        const std::size_t first = p;
        p = skip_digits(s, p);
        if (p == first) return false;
    }
    if (!ends_number(s, p)) return false;

    // The standard conversion is locale independent but wants no "+" and
    // knows only the letter E.
    std::string text = negative ? "-" : "";
    text.append(s, mantissa, mantissa_end - mantissa);
    if (exponent != mantissa_end) text.append("e").append(s, exponent, p - exponent);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        const long power = leading_power(s, mantissa, mantissa_end) +
                           (exponent != mantissa_end ? exponent_value(s, exponent, p) : 0);
        if (power > 0) return false;  // overflow
        value = negative ? -0.0 : 0.0;
    } else if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    pos = p;
    return true;
}

// How many numbers a line gives at its start: 0 for an empty line, 1 for a
// line holding one number, 2 for a point, -1 for a line that is no data.
int scan_line(const std::string& line, double& first, double& second) {
    std::size_t p = skip_blanks(line, 0);
    if (p == line.size()) return 0;
    if (!read_number(line, p, first)) return -1;
    p = skip_blanks(line, p);
    if (p < line.size() && line[p] == ',') p = skip_blanks(line, p + 1);
    if (p == line.size()) return 1;
    return read_number(line, p, second) ? 2 : -1;
}

// The number at the start of the next line that is not empty, for a point
// whose line held one number only.
bool read_second(LineReader& lines, std::string& line, double& value) {
    while (lines.next(line)) {
        std::size_t p = skip_blanks(line, 0);
        if (p < line.size()) return read_number(line, p, value);
    }
    return false;
}

// Appends a point; on failure reports which array could not grow.
bool append_point(std::vector<double>& x, std::vector<double>& y, double a, double b) {
    const char* table = "Table: x";
    try {
        x.push_back(a);
        table = "Table: y";
        y.push_back(b);
        return true;
    } catch (const std::bad_alloc&) {
        core_callbacks().show_error_("Impossible to allocate memory", "Subroutine: read_data", table);
        return false;
    }
}

}  // namespace

int parse_data(std::istream& in, std::vector<double>& x, std::vector<double>& y) {
    x.clear();
    y.clear();
    LineReader lines(*in.rdbuf());
    std::string line;
    if (!lines.next(line)) return kDataNoLine;
    do {
        double a = 0.0, b = 0.0;
        const int found = scan_line(line, a, b);
        if (found < 0) break;
        if (found == 0) continue;
        if (found == 1 && !read_second(lines, line, b)) break;
        if (!append_point(x, y, a, b)) {
            x = {};
            y = {};
            return kDataNoMemory;
        }
    } while (lines.next(line));
    return x.empty() ? kDataNoPoint : static_cast<int>(x.size());
}

int read_data_file(const std::string& path, std::vector<double>& x, std::vector<double>& y) {
    x.clear();
    y.clear();
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return kDataNoFile;
    // Folders, devices and pipes are refused before opening: a pipe or a
    // device could block the reader or never end.
    if (status.type() != fs::file_type::regular) return kDataUnreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in) return kDataUnreadable;
    return parse_data(in, x, y);
}

const char* data_file_error(int result) {
    switch (result) {
    case kDataNoMemory:
        return "Error loading file: memory allocation error";
    case kDataNoPoint:
    case kDataNoLine:
        return "Error loading file: format not supported";
    case kDataNoFile:
        return "Error loading file: file does not exist";
    case kDataUnreadable:
        return "Error loading file: file exists but cannot be read";
    default:
        return "";
    }
}
