// A run of quol-batch over its inputs: one input writes its results into the
// output folder, several write each input's results into a folder named after
// it, with a summary table. Inputs run in parallel jobs; everything written is
// the same whatever the number of jobs.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "runner.h"

// Where each input's results go; the empty vector and a message in `problem`
// when two inputs would write to the same place.
std::vector<RunTarget> run_targets(const BatchOptions& options, std::string& problem);

// Runs every input of checked options and returns the exit status. Results
// go to `out` in the order of the inputs; messages and, for several inputs,
// one progress line per finished input to `err`.
int run_series(const BatchOptions& options, std::ostream& out, std::ostream& err);
