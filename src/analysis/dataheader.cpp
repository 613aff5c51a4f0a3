#include "analysis/dataheader.h"

#include <charconv>
#include <vector>

namespace {

std::string lower(const std::string& s) {
    std::string l = s;
    for (char& c : l)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return l;
}

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The words of a line between blanks, tabs, commas and semicolons.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> all;
    std::string word;
    for (char c : line + ' ') {
        if (!is_separator(c)) {
            word += c;
        } else if (!word.empty()) {
            all.push_back(word);
            word.clear();
        }
    }
    return all;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The text without the comment mark and the blanks around it.
std::string trimmed(const std::string& line) {
    std::size_t first = line.find_first_not_of(" \t#!");
    if (first == std::string::npos) return "";
    std::size_t last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
}

bool starts_with(const std::string& s, const char* start) { return s.rfind(start, 0) == 0; }

// A column name as integration programs write it ("2th_deg", "q_nm^-1").
DataAbscissa column_unit(const std::string& word) {
    if (starts_with(word, "2th_deg")) return DataAbscissa::kTwoThetaDegrees;
    if (starts_with(word, "2th_rad")) return DataAbscissa::kTwoThetaRadians;
    if (starts_with(word, "q_a^-1")) return DataAbscissa::kQPerAngstrom;
    if (starts_with(word, "q_nm^-1")) return DataAbscissa::kQPerNanometre;
    return DataAbscissa::kUnknown;
}

// An axis or column line, which names the abscissa first: "2-Theta Angle
// (Degrees)", "Q (nm-1)", "q,I". A line that mentions one later (such as the
// options line of quol-batch's own results) names none.
DataAbscissa axis_line(const std::string& l, const std::vector<std::string>& w) {
    const std::string& first = w.front();
    if (starts_with(first, "2-theta") || starts_with(first, "2theta") ||
        starts_with(first, "two-theta") || starts_with(first, "2\xce\xb8"))
        return contains(l, "rad") ? DataAbscissa::kTwoThetaRadians : DataAbscissa::kTwoThetaDegrees;
    if (first != "q" && !starts_with(first, "q(") && !starts_with(first, "q[") && !starts_with(first, "q/"))
        return DataAbscissa::kUnknown;
    if (contains(l, "nm")) return DataAbscissa::kQPerNanometre;
    if (contains(l, "angstrom") || contains(l, "a^-1") || contains(l, "a-1") ||
        contains(l, "1/a") || contains(l, "\xc3\xa5") || contains(l, "\xc3\x85"))
        return DataAbscissa::kQPerAngstrom;
    return DataAbscissa::kQ;
}

void read_abscissa(const std::string& line, const std::string& l, DataHeader& h) {
    const std::vector<std::string> w = words(l);
    if (w.empty()) return;
    const std::vector<std::string> original = words(line);
    for (std::size_t i = 0; i < w.size(); ++i) {
        const DataAbscissa a = column_unit(w[i]);
        if (a == DataAbscissa::kUnknown) continue;
        h.abscissa = a;
        h.abscissa_text = printable_text(original[i], 40);
        return;
    }
    const DataAbscissa a = axis_line(l, w);
    if (a == DataAbscissa::kUnknown) return;
    h.abscissa = a;
    h.abscissa_text = printable_text(trimmed(line), 40);
}

// The first number at or after `p`, and where it ends.
bool number_after(const std::string& l, std::size_t p, double& value, std::size_t& end) {
    for (; p < l.size(); ++p) {
        const bool starts = is_digit(l[p]) || ((l[p] == '.' || l[p] == '-') && p + 1 < l.size() &&
                                               (is_digit(l[p + 1]) || l[p + 1] == '.'));
        if (!starts) continue;
        const auto r = std::from_chars(l.data() + p, l.data() + l.size(), value);
        if (r.ec != std::errc()) return false;
        end = static_cast<std::size_t>(r.ptr - l.data());
        return true;
    }
    return false;
}

// The wavelength in Angstrom from a value and the words around it: a named
// unit (metres, nm, Angstrom) wins; without one, a value below 1e-6 is in
// metres (as integration programs write it) and any other in Angstrom.
double in_angstrom(double value, const std::string& l, std::size_t unit_from) {
    const std::vector<std::string> w = words(l.substr(unit_from));
    const std::vector<std::string> all = words(l);
    auto named = [&](const char* unit) {
        for (const std::string& x : all)
            if (x == unit || x == std::string("(") + unit + ")" || x == std::string("[") + unit + "]" ||
                x.find(std::string("(") + unit + ")") != std::string::npos)
                return true;
        return !w.empty() && w.front() == unit;
    };
    if (contains(l, "angstrom") || contains(l, "\xc3\xa5") || contains(l, "\xc3\x85") ||
        named("a"))
        return value;
    if (named("nm")) return value * 10.0;
    if (named("m")) return value * 1e10;
    return value < 1e-6 ? value * 1e10 : value;
}

void read_wavelength(const std::string& line, const std::string& l, DataHeader& h) {
    const std::size_t at = l.find("wavelength");
    if (at == std::string::npos) return;
    double value = 0.0;
    std::size_t end = 0;
    if (!number_after(l, at + 10, value, end) || !(value > 0.0)) return;
    h.wavelength = in_angstrom(value, l, end);
    h.wavelength_text = printable_text(trimmed(line), 40);
}

// A number written with a decimal comma: digits, a comma, digits, and an
// optional exponent.
bool decimal_comma_number(const std::string& w) {
    std::size_t p = w[0] == '-' || w[0] == '+' ? 1 : 0;
    const std::size_t digits = p;
    while (p < w.size() && is_digit(w[p])) ++p;
    if (p == digits || p == w.size() || w[p] != ',') return false;
    const std::size_t fraction = ++p;
    while (p < w.size() && is_digit(w[p])) ++p;
    if (p == fraction) return false;
    if (p < w.size() && (w[p] == 'e' || w[p] == 'E')) {
        ++p;
        if (p < w.size() && (w[p] == '-' || w[p] == '+')) ++p;
        while (p < w.size() && is_digit(w[p])) ++p;
    }
    return p == w.size();
}

// The length of the valid UTF-8 character at `p`, 0 for a faulty byte.
std::size_t utf8_length(const std::string& s, std::size_t p) {
    const unsigned char c = static_cast<unsigned char>(s[p]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || p + n > s.size() || (n == 2 && c < 0xc2)) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[p + k]) & 0xc0) != 0x80) return 0;
    return n;
}

}  // namespace

void read_header_line(const std::string& line, DataHeader& header) {
    const std::string l = lower(line);
    if (header.abscissa == DataAbscissa::kUnknown) read_abscissa(line, l, header);
    if (header.wavelength == 0.0) read_wavelength(line, l, header);
}

bool has_decimal_comma(const std::string& line) {
    std::vector<std::string> parts;
    std::string word;
    for (char c : line + ' ') {
        if (c != ' ' && c != '\t' && c != ';') {
            word += c;
        } else if (!word.empty()) {
            parts.push_back(word);
            word.clear();
        }
    }
    return parts.size() >= 2 && decimal_comma_number(parts[0]) && decimal_comma_number(parts[1]);
}

std::string printable_text(const std::string& text, std::size_t limit) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t p = 0; p < text.size();) {
        if (characters == limit) return out + "...";
        const std::size_t n = utf8_length(text, p);
        const unsigned char c = static_cast<unsigned char>(text[p]);
        if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7f))) {
            out += '?';
            ++p;
        } else {
            out.append(text, p, n);
            p += n;
        }
        ++characters;
    }
    return out;
}
