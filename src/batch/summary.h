// The summary table of a series (summary.tsv): one row per input.
#pragma once

#include <string>
#include <vector>

#include "runner.h"

struct SummaryRow {
    std::string file;
    const RunOutcome* outcome;
    std::string kept;  // a row kept from an earlier run (--resume), written as it was
};

// The status of an input: "ok", "warning" when it succeeded with warnings,
// or "error: " and the whole first error.
std::string summary_status(const RunOutcome& o);

// The table as text: a header line and one tab-separated row per input, with
// the columns of `shells` coordination shells.
std::string summary_table(const std::vector<SummaryRow>& rows, std::size_t shells = 0);
