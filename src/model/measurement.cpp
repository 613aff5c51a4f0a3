/*
 * Reads one measured pattern for an analysis input and checks it against the request.
 * read_measurement reads the file with read_data_record; a result below 1 stops there, with the
 * error and a reason from no_data_reason. Otherwise the points move into the Measurement.
 * check_abscissa may then refuse the file or rescale x, and after it check_wavelength and
 * check_reading add warnings. error_lines and error_line format the error and reason for a message
 * box or a single line.
 */
#include "model/measurement.h"

#include <charconv>
#include <cmath>

#include "analysis/datafile.h"

namespace model {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string number_text(double value) {
    char buffer[32];
    // Six significant digits in general form: 1.540598 prints as "1.5406".
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, r.ptr);
}

bool is_two_theta(DataAbscissa a) {
    return a == DataAbscissa::kTwoThetaDegrees || a == DataAbscissa::kTwoThetaRadians;
}

std::string abscissa_name(DataAbscissa a) {
    switch (a) {
    case DataAbscissa::kTwoThetaDegrees: return "2\u03b8 in degrees";
    case DataAbscissa::kTwoThetaRadians: return "2\u03b8 in radians";
    case DataAbscissa::kQPerNanometre: return "Q in nm\u207b\u00b9";
    case DataAbscissa::kQPerAngstrom: return "Q in \u00c5\u207b\u00b9";
    // kUnknown falls here too, but check_abscissa returns before naming it.
    default: return "Q";
    }
}

std::string quoted(const std::string& text) { return "(\"" + text + "\")"; }

// Only the empty-file and no-point results get a reason; other failure codes leave it empty, and
// the error stands alone. A stop line of 0 means no data line was met.
std::string no_data_reason(int result, const DataRecord& r) {
    if (result == kDataNoLine) return "the file is empty";
    if (result != kDataNoPoint) return "";
    if (r.stop.line == 0) return "the file holds comments and empty lines only";
    std::string e = "line " + std::to_string(r.stop.line) + " " + quoted(r.stop.text) +
                    " gives no two numbers, and no three lines in a row after it do";
    if (r.decimal_comma_line) e += "; decimal comma? QUOL reads numbers with a decimal point";
    return e;
}

// Refuses an abscissa the input does not take; converts the units the
// analysis does not use.
bool check_abscissa(const MeasurementRequest& q, const DataRecord& r, Measurement& m) {
    const DataAbscissa a = r.header.abscissa;
    // A header that names no abscissa is taken as it is, with no refusal and no conversion.
    if (a == DataAbscissa::kUnknown) return true;
    const bool wants_two_theta = q.abscissa == InputAbscissa::kTwoTheta;
    // kAny accepts either kind. Otherwise a 2θ file for a Q input, or a Q file for a 2θ input, is
    // refused with kDataWrongAbscissa.
    if (q.abscissa != InputAbscissa::kAny && is_two_theta(a) != wants_two_theta) {
        m.result = kDataWrongAbscissa;
        m.error = data_file_error(kDataWrongAbscissa);
        m.reason = "the file gives " + abscissa_name(a) + " " + quoted(r.header.abscissa_text) +
                   " but the data format is " + (wants_two_theta ? "2\u03b8" : "Q");
        return false;
    }
    // Worked: 25 nm⁻¹ becomes 2.5 Å⁻¹, and π/2 rad becomes 90°. Degrees and Å⁻¹ keep a factor of 1
    // and add no note.
    double factor = 1.0;
    if (a == DataAbscissa::kQPerNanometre) {
        factor = 0.1;
        m.notes.push_back(q.name + ": Q in nm\u207b\u00b9 " + quoted(r.header.abscissa_text) +
                          " converted to \u00c5\u207b\u00b9 (divided by 10)");
    } else if (a == DataAbscissa::kTwoThetaRadians) {
        factor = 180.0 / kPi;
        m.notes.push_back(q.name + ": 2\u03b8 in radians " + quoted(r.header.abscissa_text) +
                          " converted to degrees");
    }
    if (factor != 1.0)
        for (double& x : m.x) x *= factor;
    return true;
}

void check_wavelength(const MeasurementRequest& q, const DataRecord& r, Measurement& m) {
    const double file = r.header.wavelength;
    // Skipped when either wavelength is unknown: the file's is 0 or less, or the request's is not
    // above 0 (the negated test also catches NaN).
    if (file <= 0.0 || !(q.wavelength > 0.0)) return;
    // The tolerance is 0.1 % of the requested wavelength. With 1.5406 Å requested, files within
    // 0.00154 pass, so 1.5420 passes and 1.5425 warns.
    if (std::fabs(file - q.wavelength) <= 1e-3 * q.wavelength) return;
    m.warnings.push_back(q.name + ": the file's wavelength " + number_text(file) + " \u00c5 " +
                         quoted(r.header.wavelength_text) + " differs from the wavelength of the settings, " +
                         number_text(q.wavelength) + " \u00c5");
}

void check_reading(const MeasurementRequest& q, const DataRecord& r, Measurement& m) {
    if (r.decimal_comma_line)
        m.warnings.push_back(q.name + ": line " + std::to_string(r.decimal_comma_line) +
                             " looks like numbers with a decimal comma; QUOL reads numbers with a "
                             "decimal point");
    const DataStop& s = r.stop;
    // No warning when reading reached the end of the file or stopped at no line.
    if (s.line == 0 || s.further == 0) return;
    m.warnings.push_back(q.name + ": reading stopped at line " + std::to_string(s.line) + " " +
                         quoted(s.text) + "; " + std::to_string(s.further) +
                         (s.further == 1 ? " further line was" : " further lines were") +
                         " not read");
}

}  // namespace

Measurement read_measurement(const MeasurementRequest& request, CoreCallbacks& cb) {
    Measurement m;
    DataRecord r;
    m.result = read_data_record(request.path, r, cb);
    // Results of 1 or more are point counts. Results of 0 and below are failure codes, and x, y
    // and sigma stay empty.
    if (m.result < 1) {
        m.error = data_file_error(m.result);
        m.reason = no_data_reason(m.result, r);
        return m;
    }
    // Only r's point vectors are moved out; its header and stop record are still read by the
    // checks below.
    m.x = std::move(r.x);
    m.y = std::move(r.y);
    m.sigma = std::move(r.sigma);
    // A refused file keeps its code and error but loses its points and any notes, so callers get
    // no data. Warnings are only added after this point.
    if (!check_abscissa(request, r, m)) {
        m.x.clear();
        m.y.clear();
        m.sigma.clear();
        m.notes.clear();
        return m;
    }
    check_wavelength(request, r, m);
    check_reading(request, r, m);
    return m;
}

std::string error_lines(const Measurement& m, const std::string& name) {
    // The reason goes on a second line, prefixed with the file's name; with no reason, the error
    // alone is returned.
    return m.reason.empty() ? m.error : m.error + "\n" + name + ": " + m.reason;
}

std::string error_line(const Measurement& m) {
    return m.reason.empty() ? m.error : m.error + ": " + m.reason;
}

}  // namespace model
