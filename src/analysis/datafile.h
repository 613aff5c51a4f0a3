// Reader of the plain-text two-column data files.
#pragma once

#include <istream>
#include <string>
#include <vector>

// Result codes of read_data_file besides a point count n >= 1.
enum DataFileResult {
    kDataNoMemory = 0,
    kDataNoPoint = -1,      // not a single point could be read
    kDataNoLine = -2,       // the file holds no line at all
    kDataNoFile = -3,       // no file of that name exists
    kDataUnreadable = -4,   // it exists but cannot be read (a folder, no permission)
};

// Reads the points of a data file. Returns n >= 1 and fills x and y, or one of
// the codes above with x and y left empty.
int read_data_file(const std::string& path, std::vector<double>& x, std::vector<double>& y);
// The same on an open stream (kDataNoFile and kDataUnreadable do not arise).
int parse_data(std::istream& in, std::vector<double>& x, std::vector<double>& y);
// The message shown for a failed read_data_file result.
const char* data_file_error(int result);
