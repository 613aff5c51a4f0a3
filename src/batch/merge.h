// quol-batch --merge DIR: joins the summaries that the shards of a series
// wrote into DIR (summary.K-of-N.tsv) into summary.tsv, in the order of the
// inputs, and draws the series' pictures from the result files, so that DIR
// ends as a run of the whole series on one machine leaves it, byte for byte.
#pragma once

#include <ostream>
#include <string>

#include "options.h"

// The folder is options.merge_dir; --series-value and --jobs are those of
// the series' run. Returns the exit status: 0, 1 when an input of the
// series failed or a file cannot be written, 2 when the shards are missing
// or do not belong to one series.
int merge_series(const BatchOptions& options, std::ostream& out, std::ostream& err);
