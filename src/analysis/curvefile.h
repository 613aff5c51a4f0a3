// Writers of curve data files: two plain columns, four columns (x, y, 0.0, 1.0),
// or a Grace project file with axis labels, log scales and one legend per set.
// Numbers are always written with a decimal point, whatever the locale.
#pragma once

#include <fstream>
#include <string>

// Output forms.
enum CurveFileForm {
    kFormXY = 0,     // "(x,y) ASCII file (*.dat)"
    kFormXY01 = 1,   // "(x,y,0.,1.) ASCII file (*.dat)"
    kFormGrace = 2,  // "Xmgrace file (*.agr)"
};

// Results of the writers: 0 on success, a positive code on failure.
enum CurveFileResult {
    kCurveFileOk = 0,
    kCurveFileNotCreated = 1,  // the file could not be created (missing folder,
                               // no permission, a folder of that name)
    kCurveFileNotWritten = 2,  // writing or closing failed (full disk, I/O error)
};

// The message for a failed writer result.
const char* curve_file_error(int result);

// Label texts of a curve identified by (calculation, curve): the x label
// followed by a double quote, padded to 65 characters, and the y label in
// double quotes, padded to 35 characters. An identity without a label gives
// the empty label.
std::string xlegend(int calculation, int curve);
std::string ylegend(int calculation, int curve);
// k in decimal digits without blanks.
std::string charint(int k);

// Data lines: x and y right-justified in 20 characters with 10 decimals, three
// blanks between them; form 1 appends "   0.0   1.0". A value too wide for its
// field (1e9 and above, -1e8 and below) is written in exponent notation in the
// same 20 characters. The standard deviations of y (`sigma`, n values), when
// given, follow as a third field in the same way (not in form 1, whose
// columns are fixed); a Grace set with them has the type xydy.

// The data lines of n points in a plain form (kFormXY or kFormXY01), as the
// writers write them.
std::string data_lines(int n, const double* x, const double* y, int form,
                       const double* sigma = nullptr);

// Writes one data set to `path` (created or overwritten). Scales are 1 for a
// logarithmic axis; aspect is nonzero for a curve drawn as bars.
int save_to_file(const std::string& path, int n, const double* x, const double* y,
                 int x_scale, int y_scale, int aspect, int calculation, int curve, int form,
                 const double* sigma = nullptr);

// A file being written set by set: made by prep_file, filled by append_to_file.
// The file is closed by the last set, or when the object is destroyed.
class CurveFile {
public:
    CurveFile(CurveFile&&) = default;
    CurveFile& operator=(CurveFile&&) = default;

    // kCurveFileOk while everything so far was written, else the failure.
    int status() const;

private:
    CurveFile(const std::string& path, int form);
    friend CurveFile prep_file(const std::string&, int, int, int, int, int);
    friend int append_to_file(CurveFile&, int, const double*, const double*, int, int, int,
                              int, int, const double*);

    std::ofstream out_;
    int form_;
    int result_ = kCurveFileOk;
};

// Creates the file for several data sets and, for the Grace form, writes the
// header (without the y axis label, each set carrying its own legend). A file
// that cannot be created gives an object whose status() is nonzero; appending
// to it writes nothing and returns that status.
CurveFile prep_file(const std::string& path, int form, int x_scale, int y_scale,
                    int calculation, int curve);
// Writes set k of `sets` (its legend and type lines for the Grace form, its
// data lines, an empty line). The set k = sets - 1 closes the file. Returns
// 0, or the failure so far (for the last set, including the close).
int append_to_file(CurveFile& file, int n, const double* x, const double* y, int aspect,
                   int calculation, int curve, int k, int sets, const double* sigma = nullptr);
