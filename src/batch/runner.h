// Runs the analysis chain of quol-batch: reads the input files, calls the
// calculations in order, writes every result curve as a two-column file and
// prints the normalisation constant and the slope density.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "options.h"

// Exit statuses of quol-batch.
enum BatchStatus { kBatchOk = 0, kBatchFailed = 1, kBatchUsage = 2 };

// Runs the chain for checked options. Results go to `out` (and the correction
// trace with --trace), errors and warnings to `err`. Returns a BatchStatus.
// A run keeps what it computes to itself, so runs may go in parallel threads.
int run_batch(const BatchOptions& options, std::ostream& out, std::ostream& err);

// The whole command: parses and checks the arguments (without the program
// name), prints the help or runs the chain. Returns the exit status.
int batch_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
