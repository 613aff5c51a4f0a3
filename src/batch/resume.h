// Runs into a folder that holds an earlier run's results: with --resume an
// input whose results are complete and were made from the same bytes with
// the same settings is kept, its summary row as it was; any other input
// runs. The rows of inputs that the new run does not name are reported, as
// the new summary leaves them out.
#pragma once

#include <string>
#include <vector>

#include "runner.h"

// The rows of the summary that an earlier run left in the output folder.
class EarlierSummary {
public:
    // Reads `path`; a file that is missing or unreadable holds no row.
    explicit EarlierSummary(const std::string& path);

    // The row of `input`, or nullptr.
    const std::string* row_of(const std::string& input) const;

    // The inputs of the rows that are not among `targets`, in the order of
    // the rows.
    std::vector<std::string> others(const std::vector<RunTarget>& targets) const;

private:
    std::vector<std::pair<std::string, std::string>> rows_;  // (file, row)
};

// Whether the earlier results of `target` can stand for a new run: its row
// says it succeeded, its project file is there (unless --no-project) and
// every result file the run writes is there and begins with the provenance
// lines the new run would write (the same input and background bytes, by
// SHA-256, and the same settings). A gr.dat that a non-positive slope
// density left out may be missing.
bool results_complete(const BatchOptions& o, const RunTarget& target, const std::string& row);

// The outcome of an input as a run recorded it: the status, values and
// errors of its summary row (of the shells their values and errors only),
// and its S(Q), G(r) and g(r) read from the result files in `results_dir`
// (for one that succeeded).
RunOutcome recorded_outcome(const std::string& results_dir, const std::string& row);
