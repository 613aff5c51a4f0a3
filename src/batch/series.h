// A run of quol-batch over its inputs: one input writes its results into the
// output folder, several write each input's results into a folder named after
// it, with a summary table. Inputs run in parallel jobs; everything written is
// the same whatever the number of jobs.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "runner.h"

// Where each input's results go; the empty vector and a message in `problem`
// when two inputs would write to the same place. The inputs of a series
// (by default, more than one input) each have a folder of their own.
std::vector<RunTarget> run_targets(const BatchOptions& options, std::string& problem,
                                   bool series = false);

// An input of a series that is done: its name (the file's stem), its
// series value and its outcome.
struct DrawnInput {
    std::string name;
    double value;
    const RunOutcome* outcome;
};

// Draws the pictures of a series (overview.png, trends.png, the heat maps)
// into the output folder of `options` from the inputs done, in the order of
// the inputs, on its jobs; those that failed or lack a curve are left out.
// Returns false when a picture cannot be written (said on `err`).
bool draw_series(const BatchOptions& options, const std::vector<DrawnInput>& inputs,
                 std::ostream& out, std::ostream& err);

// Runs every input of checked options and returns the exit status. Results
// go to `out` in the order of the inputs; messages and, for several inputs,
// one progress line per finished input to `err`.
int run_series(const BatchOptions& options, std::ostream& out, std::ostream& err);

// A series that grows while it runs (quol-batch --watch): each input added
// is analysed at once, its results written as a series' are, and
// summary.tsv and the pictures are rewritten whole with it. The output
// folder must be held by the caller.
class GrowingSeries {
public:
    GrowingSeries(const BatchOptions& options, std::ostream& out, std::ostream& err);
    ~GrowingSeries();
    GrowingSeries(const GrowingSeries&) = delete;
    GrowingSeries& operator=(const GrowingSeries&) = delete;

    // Analyses `input` (or, with --resume, keeps its complete results) and
    // rewrites the summary and overview. An input whose name is that of an
    // input added before is refused with a message: false.
    bool add(const std::string& input);
    std::size_t size() const;
    // 0, or 1 once an input failed or a file could not be written.
    int status() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
