// Reader of the plain-text two-column data files.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "analysis/callbacks.h"
#include "analysis/dataheader.h"

// Result codes of read_data_file besides a point count n >= 1.
enum DataFileResult {
    kDataNoMemory = 0,
    kDataNoPoint = -1,      // not a single point could be read
    kDataNoLine = -2,       // the file holds no line at all
    kDataNoFile = -3,       // no file of that name exists
    kDataUnreadable = -4,   // it exists but cannot be read (a folder, no permission)
    kDataWrongAbscissa = -5,  // its header names an abscissa the analysis does not take
};

// Reads the points of a data file. Returns n >= 1 and fills x and y, or one of
// the codes above with x and y left empty. Folders, pipes and devices count as
// unreadable.
//
// Format: each point is a line whose first two numbers are x and y (a third
// number, when every point has one, is the standard uncertainty of y). Numbers are
// decimal with an optional sign, fraction and exponent (E or D, either case),
// read without regard to the locale, and separated by blanks, tabs or a single
// comma. Anything after the second number is ignored; empty lines are skipped;
// a line holding one number takes the second from the next line that is not
// empty. Reading stops at the first line that does not give two numbers (text,
// NaN, infinities and numbers too large for a double), so the data set is the
// run of readable points at the top of the file. Lines may end in CRLF. Only
// the first 65536 characters of a line (its end not counted) are parsed.
// Lines whose first character other than a blank is "#" or "!" are comments,
// skipped wherever they are. A byte-order mark at the start is skipped. When
// the first line that is neither empty nor a comment gives no number, the
// lines up to the first run of three lines that each give two numbers are a
// header, skipped too (so the title, axis names and point count of a
// four-line header, or the column names of a CSV file, are passed over).
// What the comments and the header say about the abscissa and the
// wavelength is kept in the record (dataheader.h).
// When the points outgrow the memory, the three-line error "Impossible to
// allocate memory" / "Subroutine: read_data" / "Table: x" (or "Table: y") is
// shown through `cb` and kDataNoMemory returned.
int read_data_file(const std::string& path, std::vector<double>& x, std::vector<double>& y,
                   CoreCallbacks& cb);
// The same on an open stream (kDataNoFile and kDataUnreadable do not arise).
int parse_data(std::istream& in, std::vector<double>& x, std::vector<double>& y,
               CoreCallbacks& cb);
// The message shown for a failed read_data_file result ("" for a point count).
const char* data_file_error(int result);

// Where the reading of the points stopped before the end of the file.
struct DataStop {
    int line = 0;      // from 1; 0 when the points ran to the end of the file
    std::string text;  // that line, cut to 40 characters, as valid UTF-8
    int further = 0;   // lines after it that are neither empty nor comments
};

// Everything a data file gave.
struct DataRecord {
    std::vector<double> x, y;
    std::vector<double> sigma;  // standard uncertainty of y; empty unless every point has one
    DataHeader header;
    int first_line = 0;  // line of the first point (from 1)
    DataStop stop;
    // A line that would be data with a decimal point holds a decimal comma
    // ("1,5;2,5" or "0,5 12,25"): the first such line, else 0.
    int decimal_comma_line = 0;
};

// The same as read_data_file and parse_data, keeping the whole record.
int read_data_record(const std::string& path, DataRecord& record, CoreCallbacks& cb);
int parse_data_record(std::istream& in, DataRecord& record, CoreCallbacks& cb);
