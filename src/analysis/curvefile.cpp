/*
 * Formats curve points as fixed-width text lines and writes them to a file, either in one call
 * (save_to_file) or set by set through a CurveFile that prep_file opens and append_to_file fills.
 * For the Grace form a header with axis labels and scales comes first, and each set gets its
 * legend and type lines before its data. A CurveFile keeps its stream, its form and its first
 * failure, and after a failure further appends write nothing. Results are kCurveFile codes, which
 * curve_file_error turns into messages.
 */
#include "analysis/curvefile.h"

#include <charconv>
#include <ostream>

namespace {

// Every number takes a 20-character field, and the legend texts are padded to 65 and 35
// characters, so header label lines have fixed widths.
constexpr int kFieldWidth = 20;
constexpr int kDecimals = 10;
constexpr size_t kXLegendWidth = 65;
constexpr size_t kYLegendWidth = 35;

// Appends v right-justified in its field: fixed notation when it fits, else
// exponent notation. std::to_chars never consults the locale.
void append_field(std::string& line, double v) {
    // 32 bytes hold any scientific form with 10 decimals, at most 18 characters as in
    // "-1.0000000000e+308". A fixed form of a huge value does not fit, and to_chars then reports
    // value_too_large, which also leads to exponent notation.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, kDecimals);
    // For example, 1e9 in fixed form is "1000000000.0000000000", 21 characters, so it is rewritten
    // as "1.0000000000e+09" and padded with 4 blanks. -1e8 likewise needs 21 characters because of
    // its sign.
    if (r.ec != std::errc() || r.ptr - buf > kFieldWidth)
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, kDecimals);
    const auto len = static_cast<size_t>(r.ptr - buf);
    if (len < kFieldWidth) line.append(kFieldWidth - len, ' ');
    line.append(buf, len);
}

std::string data_line(double x, double y, const double* sigma, int form) {
    std::string line;
    append_field(line, x);
    line += "   ";
    append_field(line, y);
    // Form 1 has four fixed columns, so the constant "0.0 1.0" pair takes the place of the sigma
    // column even when sigma is given.
    if (form == kFormXY01) line += "   0.0   1.0";
    if (sigma && form != kFormXY01) {
        line += "   ";
        append_field(line, *sigma);
    }
    line += '\n';
    return line;
}

void write_points(std::ostream& out, int n, const double* x, const double* y,
                  const double* sigma, int form) {
    for (int i = 0; i < n; ++i) out << data_line(x[i], y[i], sigma ? sigma + i : nullptr, form);
}

// The Grace type line of a set: bars, or lines, with the sigma column as dy.
const char* grace_type(int aspect, const double* sigma) {
    return aspect != 0 ? "@type bar\n" : sigma ? "@type xydy\n" : "@type xy\n";
}

std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

const char* x_label(int calculation, int curve) {
    // The r axis is tested first: calculation 3 with curves 1 to 4 takes r, while its curve 0
    // falls through to the Q label below.
    if (calculation == 3 && curve >= 1 && curve <= 4) return "r[\\cE\\C]";
    if (calculation == 0 && curve >= 0 && curve <= 2)
        return "2\\f{12}q\\f{}\\C or Q[\\cE\\C\\S-1\\N]";
    if (calculation == 1 || calculation == 2 || calculation == 3 ||
        (calculation == 0 && curve == 3))
        return "Q[\\cE\\C\\S-1\\N]";
    return "";
}

const char* y_label(int calculation, int curve) {
    static const char* const labels[4][5] = {
        {"Raw data", "Background scattering", "Substrate/cell scattering", "Corrected data", ""},
        {"Corrected intensity", "Q[S(Q)-1]", "S(Q)", "", ""},
        {"Raw Q[S(Q)-1]", "Corrected Q[S(Q)-1]", "", "", ""},
        {"Q[S(Q)-1]", "G(r)", "g(r)- rho[exp]", "g(r)- rho[slope G(r)]", "N(r)"},
    };
    // An identity outside the 4 by 5 table gives the empty label instead of indexing past the
    // table.
    if (calculation < 0 || calculation > 3 || curve < 0 || curve > 4) return "";
    return labels[calculation][curve];
}

// The Grace header; the y axis label (line 9) only for a single data set.
// The legend and the sets' legend texts use Grace's keyword "legend": Grace
// reports any other spelling as a syntax error and drops the line.
void write_grace_header(std::ostream& out, int x_scale, int y_scale, int calculation,
                        int curve, bool single_set) {
    // xlegend supplies the x label's closing quote and padding, so only the opening quote is
    // written here.
    out << "@with g0\n"
        << "@    xaxis label \"" << xlegend(calculation, curve) << '\n'
        << "@    xaxis tick on\n";
    if (x_scale == 1) out << "@    xaxes scale Logarithmic\n";
    out << "@    xaxis tick major size 1.000000\n"
        << "@    xaxis tick minor size 0.500000\n"
        << "@    xaxis ticklabel on\n"
        << "@    xaxis ticklabel char size 0.800000\n";
    if (single_set) out << "@    yaxis label " << ylegend(calculation, curve) << '\n';
    out << "@    yaxis tick on\n";
    if (y_scale == 1) out << "@    yaxes scale Logarithmic\n";
    out << "@    yaxis tick major size 1.000000\n"
        << "@    yaxis tick minor size 0.500000\n"
        << "@    yaxis ticklabel on\n"
        << "@    yaxis ticklabel char size 0.800000\n"
        << "@    legend on\n"
        << "@    legend box linestyle 0\n";
}

// Binary mode writes each '\n' as a single byte on every platform, and trunc overwrites an
// existing file.
std::ios::openmode write_mode() { return std::ios::out | std::ios::trunc | std::ios::binary; }

}  // namespace

std::string data_lines(int n, const double* x, const double* y, int form, const double* sigma) {
    std::string lines;
    for (int i = 0; i < n; ++i) lines += data_line(x[i], y[i], sigma ? sigma + i : nullptr, form);
    return lines;
}

const char* curve_file_error(int result) {
    switch (result) {
    case kCurveFileOk: return "";
    case kCurveFileNotCreated: return "Error saving data: the file could not be created";
    default: return "Error saving data: the file could not be written completely";
    }
}

std::string xlegend(int calculation, int curve) {
    return padded(std::string(x_label(calculation, curve)) + '"', kXLegendWidth);
}

std::string ylegend(int calculation, int curve) {
    return padded('"' + std::string(y_label(calculation, curve)) + '"', kYLegendWidth);
}

std::string charint(int k) { return std::to_string(k); }

int save_to_file(const std::string& path, int n, const double* x, const double* y,
                 int x_scale, int y_scale, int aspect, int calculation, int curve, int form,
                 const double* sigma) {
    std::ofstream out(path, write_mode());
    if (!out) return kCurveFileNotCreated;
    if (form == kFormGrace) {
        write_grace_header(out, x_scale, y_scale, calculation, curve, true);
        out << "@    s0 legend  " << ylegend(calculation, curve) << '\n'
            << "@target G0.S0\n"
            << grace_type(aspect, sigma);
    }
    write_points(out, n, x, y, sigma, form);
    out.close();
    // close flushes the buffer. failbit and badbit stay set after any earlier failed write, so
    // this one check after closing covers the whole file.
    return out.fail() ? kCurveFileNotWritten : kCurveFileOk;
}

CurveFile::CurveFile(const std::string& path, int form) : out_(path, write_mode()), form_(form) {
    if (!out_) result_ = kCurveFileNotCreated;
}

int CurveFile::status() const { return result_; }

CurveFile prep_file(const std::string& path, int form, int x_scale, int y_scale,
                    int calculation, int curve) {
    CurveFile file(path, form);
    if (file.result_ == kCurveFileOk && form == kFormGrace)
        write_grace_header(file.out_, x_scale, y_scale, calculation, curve, false);
    return file;
}

int append_to_file(CurveFile& file, int n, const double* x, const double* y, int aspect,
                   int calculation, int curve, int k, int sets, const double* sigma) {
    // The first failure sticks. A file that was not created, or whose earlier write failed,
    // receives nothing more, and the same code is returned.
    if (file.result_ != kCurveFileOk) return file.result_;
    std::ostream& out = file.out_;
    if (file.form_ == kFormGrace) {
        out << " @target G0.S" << charint(k) << '\n'
            << " @s" << charint(k) << " legend " << ylegend(calculation, curve) << '\n';
        if (aspect == 1) out << " @s" << charint(k) << " line linestyle 0\n";
        // Unlike save_to_file, only aspect 1 gives a bar set here, and the same aspect also turns
        // off that set's line style.
        out << grace_type(aspect == 1, sigma);
    }
    write_points(out, n, x, y, sigma, file.form_);
    out << '\n';
    // Only the set with k = sets - 1 closes the stream, so only its result includes the flush on
    // close. If no call passes that index, the file stays open until the object is destroyed.
    if (k == sets - 1) file.out_.close();
    if (file.out_.fail()) file.result_ = kCurveFileNotWritten;
    return file.result_;
}
