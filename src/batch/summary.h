// The summary table of a series (summary.tsv): one row per input.
#pragma once

#include <string>
#include <vector>

#include "runner.h"

struct SummaryRow {
    std::string file;
    std::string status;  // "ok", or the first line of the error
    const RunOutcome* outcome;
};

// The table as text: a header line and one tab-separated row per input.
std::string summary_table(const std::vector<SummaryRow>& rows);
