// Curves as the two-column result files hold them. A series draws its
// pictures from the values as written, so that a merge of shards, which
// reads them back from the files, draws the very same pictures.
#pragma once

#include <optional>
#include <string>

#include "capture.h"

// The curve with each value as it reads back from its result file.
Curve as_written(const Curve& c);

// A value as the summary writes it (7 significant digits) and reads back.
std::optional<double> as_summarised(const std::optional<double>& v);

// The lines of a result file: x and y as data_lines writes them, and when
// `sigma` holds one value per point, the standard deviation of y in a third
// column of the same form (which readers of this program take as y's
// uncertainty).
std::string result_lines(const Curve& c, const std::vector<double>& sigma = {});

// Reads the points of a result file (x y, or x y sigma) ('#' lines are its provenance). Returns
// false when the file cannot be read or holds no point.
bool read_result_curve(const std::string& path, Curve& c);
