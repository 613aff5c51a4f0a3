// Reader of the plain-text two-column data files.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "callbacks.h"

// Result codes of read_data_file besides a point count n >= 1.
enum DataFileResult {
    kDataNoMemory = 0,
    kDataNoPoint = -1,      // not a single point could be read
    kDataNoLine = -2,       // the file holds no line at all
    kDataNoFile = -3,       // no file of that name exists
    kDataUnreadable = -4,   // it exists but cannot be read (a folder, no permission)
};

// Reads the points of a data file. Returns n >= 1 and fills x and y, or one of
// the codes above with x and y left empty. Folders, pipes and devices count as
// unreadable.
//
// Format: each point is a line whose first two numbers are x and y. Numbers are
// decimal with an optional sign, fraction and exponent (E or D, either case),
// read without regard to the locale, and separated by blanks, tabs or a single
// comma. Anything after the second number is ignored; empty lines are skipped;
// a line holding one number takes the second from the next line that is not
// empty. Reading stops at the first line that does not give two numbers (text,
// NaN, infinities and numbers too large for a double), so the data set is the
// run of readable points at the top of the file. Lines may end in CRLF. Only
// the first 65536 characters of a line (its end not counted) are parsed.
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
