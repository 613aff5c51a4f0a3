// A measured pattern read for one input of an analysis: the data file read
// (datafile.h), what its header says checked against the analysis, and the
// notes and warnings for the user. The desktop program and quol-batch read
// every input through it.
#pragma once

#include <string>
#include <vector>

#include "analysis/callbacks.h"

namespace model {

// The abscissa an input of the analysis takes (kAny: not chosen yet).
enum class InputAbscissa { kTwoTheta, kQ, kAny };

struct MeasurementRequest {
    std::string path;
    std::string name;  // the file's name in messages
    InputAbscissa abscissa = InputAbscissa::kQ;
    double wavelength = 0.0;  // the analysis's, in Angstrom; 0 or less when unknown
};

struct Measurement {
    int result = 0;     // the point count, or a DataFileResult code
    std::string error;   // for a failed read or a refused file: "Error loading file: ..."
    std::string reason;  // and why, about the file (empty when the error says it all)
    std::vector<double> x, y;
    std::vector<double> sigma;  // standard uncertainty of y, when the file gives it
    std::vector<std::string> notes;     // what was done to the data (a unit converted)
    std::vector<std::string> warnings;  // what the user should look at
};

// Reads the file. A file whose header names an abscissa other than the one
// asked for is refused (result kDataWrongAbscissa); Q in 1/nm is converted to
// 1/Angstrom and 2theta in radians to degrees, each with a note; a header
// wavelength more than 0.1 % from the analysis's, a decimal comma and points
// that end before the file does give warnings.
Measurement read_measurement(const MeasurementRequest& request, CoreCallbacks& cb);

// The error of a failed measurement with its reason, as "ERROR\nNAME: REASON"
// (several lines, for a message box) or "ERROR: REASON" (one line).
std::string error_lines(const Measurement& m, const std::string& name);
std::string error_line(const Measurement& m);

}  // namespace model
