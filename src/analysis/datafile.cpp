#include "analysis/datafile.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <utility>
#include <system_error>

#include "analysis/callbacks.h"
#include "analysis/memory.h"

namespace {

// Longest part of a line that is kept for parsing. The two numbers of a point
// sit at the start of a line, so a longer line is cut and the rest skipped
// without being kept; a single line of a huge file then cannot exhaust the
// memory.
constexpr std::size_t kKeptLineLength = 1 << 16;
// Marks the cut of a long line: it is neither a digit nor a separator, so a
// number running into the cut, or a line that might go on with more numbers,
// does not read as complete.
constexpr char kCutMark = '\0';

// Hands out the lines of a stream one at a time, without the line end ("\n"
// or "\r\n").
class LineReader {
    using Traits = std::streambuf::traits_type;

public:
    explicit LineReader(std::streambuf& buffer) : buffer_(buffer) {}

    // False at the end of the input.
    bool next(std::string& line) {
        if (cut_) skip_rest();
        line.clear();
        int c = buffer_.sbumpc();
        if (c == Traits::eof()) return false;
        ++number_;
        for (; c != Traits::eof() && c != '\n'; c = buffer_.sbumpc()) {
            // The line end "\r\n" is no part of the line's length.
            if (line.size() == kKeptLineLength && !(c == '\r' && buffer_.sgetc() == '\n')) {
                line.push_back(kCutMark);
                cut_ = true;
                break;
            }
            line.push_back(static_cast<char>(c));
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

    // The number of the line last handed out, from 1.
    int number() const { return number_; }

private:
    void skip_rest() {
        int c = buffer_.sbumpc();
        while (c != Traits::eof() && c != '\n') c = buffer_.sbumpc();
        cut_ = false;
    }

    std::streambuf& buffer_;
    bool cut_ = false;
    int number_ = 0;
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

// Where the parts of a number sit in its line: the mantissa (digits with an
// optional point) and the exponent (sign and digits after the letter; empty,
// at the mantissa's end, when there is none).
struct NumberText {
    bool negative = false;
    std::size_t mantissa = 0, mantissa_end = 0, exponent = 0, end = 0;
    bool has_exponent() const { return exponent != mantissa_end; }
};

// Finds the number that starts at `pos` and ends at a separator or the end of
// the line: an optional sign, digits with an optional fraction, and an optional
// exponent introduced by E or D in either case.
bool scan_number(const std::string& s, std::size_t pos, NumberText& t) {
    std::size_t p = pos;
    t.negative = p < s.size() && s[p] == '-';
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    t.mantissa = p;
    p = skip_digits(s, p);
    std::size_t digits = p - t.mantissa;
    if (p < s.size() && s[p] == '.') {
        const std::size_t fraction = ++p;
        p = skip_digits(s, p);
        digits += p - fraction;
    }
    if (digits == 0) return false;
    t.mantissa_end = t.exponent = p;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E' || s[p] == 'd' || s[p] == 'D')) {
        t.exponent = ++p;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
        const std::size_t first = p;
        p = skip_digits(s, p);
        if (p == first) return false;
    }
    t.end = p;
    return ends_number(s, p);
}

// The power of ten of the first digit other than 0 in the mantissa, exponent
// included (only asked of a number with such a digit). The exponent is held
// within a range that cannot overflow; beyond it any value is far outside a
// double anyway.
long leading_power(const std::string& s, const NumberText& t) {
    long power = 0;
    if (t.has_exponent()) {
        std::size_t p = t.exponent;
        const bool negative = s[p] == '-';
        if (s[p] == '+' || s[p] == '-') ++p;
        for (; p < t.end && power < 100000; ++p) power = power * 10 + (s[p] - '0');
        if (negative) power = -power;
    }
    std::size_t point = t.mantissa_end;
    for (std::size_t p = t.mantissa; p < t.mantissa_end; ++p)
        if (s[p] == '.') point = p;
    for (std::size_t p = t.mantissa; p < t.mantissa_end; ++p) {
        if (s[p] == '.' || s[p] == '0') continue;
        return power + (p < point ? static_cast<long>(point - p) - 1 : -static_cast<long>(p - point));
    }
    return power;
}

// The value of a scanned number. A number too large for a double is not a
// number; one too small reads as 0.
bool convert(const std::string& s, const NumberText& t, double& value) {
    // The standard conversion is locale independent but wants no "+" and
    // knows only the letter E.
    std::string text = t.negative ? "-" : "";
    text.append(s, t.mantissa, t.mantissa_end - t.mantissa);
    if (t.has_exponent()) text.append("e").append(s, t.exponent, t.end - t.exponent);
    const std::errc error = std::from_chars(text.data(), text.data() + text.size(), value).ec;
    if (error != std::errc::result_out_of_range) return true;
    if (leading_power(s, t) > 0) return false;
    value = t.negative ? -0.0 : 0.0;
    return true;
}

// Reads the number at `pos` and advances `pos` past it.
bool read_number(const std::string& s, std::size_t& pos, double& value) {
    NumberText t;
    if (!scan_number(s, pos, t) || !convert(s, t, value)) return false;
    pos = t.end;
    return true;
}

// How many numbers a line gives at its start: 0 for an empty line, 1 for a
// line holding one number, 2 for a point, -1 for a line that is no data.
// `third` gets a third number when the point's line goes on with one.
int scan_line(const std::string& line, double& first, double& second,
              std::optional<double>* third = nullptr) {
    std::size_t p = skip_blanks(line, 0);
    if (p == line.size()) return 0;
    if (!read_number(line, p, first)) return -1;
    p = skip_blanks(line, p);
    if (p < line.size() && line[p] == ',') p = skip_blanks(line, p + 1);
    if (p == line.size()) return 1;
    if (!read_number(line, p, second)) return -1;
    if (third) {
        p = skip_blanks(line, p);
        if (p < line.size() && line[p] == ',') p = skip_blanks(line, p + 1);
        double value = 0.0;
        if (p < line.size() && read_number(line, p, value)) *third = value;
    }
    return 2;
}

bool is_comment(const std::string& line) {
    const std::size_t p = skip_blanks(line, 0);
    return p < line.size() && (line[p] == '#' || line[p] == '!');
}

bool is_empty(const std::string& line) { return skip_blanks(line, 0) == line.size(); }

// The next line that is not a comment; comments before the first point
// are read for what they say.
bool next_line(LineReader& lines, std::string& line, DataRecord& r) {
    while (lines.next(line)) {
        if (!is_comment(line)) return true;
        if (r.x.empty()) read_header_line(line, r.header);
    }
    return false;
}

// The number at the start of the next line that is neither empty nor a
// comment, for a point whose line held one number only.
bool read_second(LineReader& lines, std::string& line, DataRecord& r, double& value) {
    while (next_line(lines, line, r)) {
        std::size_t p = skip_blanks(line, 0);
        if (p < line.size()) return read_number(line, p, value);
    }
    return false;
}

// Appends a point; on failure reports which array could not grow.
bool append_point(DataRecord& r, double a, double b, const std::optional<double>& s,
                  CoreCallbacks& cb) {
    const char* table = "x";
    try {
        r.x.push_back(a);
        table = "y";
        r.y.push_back(b);
        // The uncertainties are kept while every point has one.
        table = "sigma";
        if (s && r.sigma.size() + 1 == r.x.size()) r.sigma.push_back(*s);
        else r.sigma.clear();
        return true;
    } catch (const std::bad_alloc&) {
        report_no_memory(cb, "Subroutine: read_data", table);
        return false;
    }
}

bool gives_point(const std::string& line) {
    double a = 0.0, b = 0.0;
    return scan_line(line, a, b) == 2;
}

// Skips a header that does not give a number: its lines up to the first
// run of three lines (empty ones and comments aside) that each give two
// numbers are read for what they say. Returns false when there is no such
// run; else `pending` holds the run's first two lines and `line` the third.
bool skip_header(LineReader& lines, std::string& line, DataRecord& r,
                 std::vector<std::pair<int, std::string>>& pending) {
    do {
        if (is_empty(line)) continue;
        if (!gives_point(line)) {
            for (const auto& [number, text] : pending) read_header_line(text, r.header);
            pending.clear();
            read_header_line(line, r.header);
            if (!r.decimal_comma_line && has_decimal_comma(line)) r.decimal_comma_line = lines.number();
            continue;
        }
        if (pending.size() == 2) return true;
        pending.emplace_back(lines.number(), line);
    } while (next_line(lines, line, r));
    return false;
}

// Where reading stopped, and how many lines after it are neither empty nor
// comments.
void stop_at(LineReader& lines, std::string& line, int number, DataRecord& r) {
    r.stop.line = number;
    r.stop.text = printable_text(line, 40);
    while (lines.next(line))
        if (!is_empty(line) && !is_comment(line)) ++r.stop.further;
}

// Appends the point of a line known to give one.
bool take_point(const std::string& line, int number, DataRecord& r, CoreCallbacks& cb) {
    double a = 0.0, b = 0.0;
    std::optional<double> s;
    scan_line(line, a, b, &s);
    if (r.x.empty()) {
        r.first_line = number;
        if (has_decimal_comma(line) && !r.decimal_comma_line) r.decimal_comma_line = number;
    }
    return append_point(r, a, b, s, cb);
}

// Reads the points from `line` on until the
// first line that is no point. Returns false when the memory ran out.
bool read_points(LineReader& lines, std::string& line, DataRecord& r, CoreCallbacks& cb) {
    do {
        const int number = lines.number();
        double a = 0.0, b = 0.0;
        const int found = scan_line(line, a, b);
        if (found == 0) continue;
        if (found < 0) {
            stop_at(lines, line, number, r);
            return true;
        }
        if (found == 1) {
            // The second number is at the start of the next line with any.
            if (!read_second(lines, line, r, b)) {
                if (!line.empty()) stop_at(lines, line, lines.number(), r);
                return true;
            }
            if (r.x.empty()) r.first_line = number;
            if (!append_point(r, a, b, std::nullopt, cb)) return false;
            continue;
        }
        if (!take_point(line, number, r, cb)) return false;
    } while (next_line(lines, line, r));
    return true;
}

int parse_points(std::istream& in, DataRecord& r, CoreCallbacks& cb) {
    r = DataRecord();
    LineReader lines(*in.rdbuf());
    std::string line;
    if (!lines.next(line)) return kDataNoLine;
    // A UTF-8 byte-order mark.
    if (line.compare(0, 3, "\xef\xbb\xbf") == 0) line.erase(0, 3);
    // The first line that is neither empty nor a comment.
    while (is_empty(line) || is_comment(line)) {
        if (is_comment(line)) read_header_line(line, r.header);
        if (!lines.next(line)) return kDataNoPoint;
    }
    double a = 0.0, b = 0.0;
    if (scan_line(line, a, b) < 0) {
        const DataStop header{lines.number(), printable_text(line, 40), 0};
        std::vector<std::pair<int, std::string>> pending;
        if (!skip_header(lines, line, r, pending)) {
            r.stop = header;
            return kDataNoPoint;
        }
        for (const auto& [number, text] : pending)
            if (!take_point(text, number, r, cb)) return kDataNoMemory;
    }
    if (!read_points(lines, line, r, cb)) return kDataNoMemory;
    return r.x.empty() ? kDataNoPoint : static_cast<int>(r.x.size());
}

}  // namespace

int parse_data_record(std::istream& in, DataRecord& record, CoreCallbacks& cb) {
    try {
        const int n = parse_points(in, record, cb);
        if (n == kDataNoMemory) record = DataRecord();
        return n;
    } catch (const std::bad_alloc&) {
        // The line or a number's text could not grow.
        record = DataRecord();
        report_no_memory(cb, "Subroutine: read_data", "line");
        return kDataNoMemory;
    }
}

int read_data_record(const std::string& path, DataRecord& record, CoreCallbacks& cb) {
    record = DataRecord();
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return kDataNoFile;
    // Folders, devices and pipes are refused before opening: a pipe or a
    // device could block the reader or never end.
    if (status.type() != fs::file_type::regular) return kDataUnreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in) return kDataUnreadable;
    return parse_data_record(in, record, cb);
}

namespace {

int points_of(int n, DataRecord& record, std::vector<double>& x, std::vector<double>& y) {
    x = std::move(record.x);
    y = std::move(record.y);
    if (n < 1) {
        x.clear();
        y.clear();
    }
    return n;
}

}  // namespace

int parse_data(std::istream& in, std::vector<double>& x, std::vector<double>& y,
               CoreCallbacks& cb) {
    DataRecord record;
    return points_of(parse_data_record(in, record, cb), record, x, y);
}

int read_data_file(const std::string& path, std::vector<double>& x, std::vector<double>& y,
                   CoreCallbacks& cb) {
    DataRecord record;
    return points_of(read_data_record(path, record, cb), record, x, y);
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
    case kDataWrongAbscissa:
        return "Error loading file: wrong abscissa";
    default:
        return "";
    }
}
