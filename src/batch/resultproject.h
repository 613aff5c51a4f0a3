// The project file written beside a run's results: the run's settings and
// every curve it read or computed, as the desktop program would hold them
// after the same analysis (without window styles).
#pragma once

#include <ostream>
#include <string>

#include "capture.h"
#include "options.h"

struct RunTarget;

// Writes the project of a completed run to target.project_file atomically; says so on `out`, or why not on
// `err` and returns false. The project keeps `provenance`, the "#" lines of
// the run's result files (shown by the desktop program's settings report).
bool write_result_project(const BatchOptions& options, const RunTarget& target,
                          const Capture& results, const std::string& provenance,
                          std::ostream& out, std::ostream& err);
