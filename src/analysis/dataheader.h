// What the comment and header lines of a data file say about its points:
// the abscissa with its unit, and the wavelength. Integration programs write
// them as column names ("2th_deg", "q_A^-1", "q_nm^-1"), as axis lines
// ("2-Theta Angle (Degrees)", "Q (nm-1)", "Q (Angstrom-1)") and as
// "Wavelength: 2.064e-11" (metres unless a unit is named).
#pragma once

#include <string>

enum class DataAbscissa {
    kUnknown,
    kTwoThetaDegrees,
    kTwoThetaRadians,
    kQ,  // a column named "q" without a unit
    kQPerAngstrom,
    kQPerNanometre,
};

struct DataHeader {
    DataAbscissa abscissa = DataAbscissa::kUnknown;
    std::string abscissa_text;  // the words that named it, as written
    double wavelength = 0.0;    // in Angstrom; 0 when no line gives one
    std::string wavelength_text;
};

// Takes what one comment or header line says into `header`; the first line
// that names an abscissa, or a wavelength, is the one kept.
void read_header_line(const std::string& line, DataHeader& header);

// Whether the line holds two numbers written with a decimal comma
// ("0,5 12,25", "0,5;12,25") where a decimal point is expected.
bool has_decimal_comma(const std::string& line);

// The text as valid UTF-8 without control characters (each faulty byte a
// "?"), cut to `limit` characters with "..." after the cut.
std::string printable_text(const std::string& text, std::size_t limit);
