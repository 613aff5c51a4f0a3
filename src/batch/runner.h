// Runs the analysis chain of quol-batch on one input: reads the input files,
// calls the calculations in order, writes every result curve as a two-column
// file, prints the normalisation constant and the slope density, and writes a
// project file with the settings and the results.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "capture.h"
#include "model/errorchain.h"
#include "options.h"

// Exit statuses of quol-batch.
enum BatchStatus { kBatchOk = 0, kBatchFailed = 1, kBatchUsage = 2 };

// One input and where its results go.
struct RunTarget {
    std::string input;
    std::string results_dir;   // the two-column result files
    std::string project_file;  // written after a successful run
    std::string name;          // the written project's name
};

struct RunOutcome {
    int status = kBatchOk;
    std::string error;               // the first error, whole
    std::vector<std::string> warnings;  // every warning, in order
    int points = 0;                  // points read from the input (0: unread)
    std::optional<double> constant;  // normalisation constant, found or given
    std::optional<double> density;   // number density from the slope of G(r)
    // The low-r fit's density, its standard error and rms residual.
    std::optional<double> fitted_density, fitted_density_error, fit_residual;
    Curve sq, gr;                    // S(Q) and g(r); empty when not computed
    Curve reduced_gr;                // G(r); empty when not computed
    std::string input_sha256;        // of the input as it was read; empty: unread
    // Standard deviations propagated from the raw points (errorchain.h).
    std::optional<double> sq_peak_error, gr_peak_error;
    // Those of the constant found (not given) and of the low-r fit's density.
    std::optional<double> constant_error, fitted_density_counting_error;
    std::vector<std::optional<model::shell_value>> shells;  // one per --shell, when g(r) ran
    std::string sigma_source;  // sigma_source_name of the run; empty: unread
};

// Runs the chain for checked options. Results go to `out` (and the correction
// trace with --trace), errors and warnings to `err`. A run keeps what it
// computes to itself, so runs may go in parallel threads.
// The provenance lines of the result files of one input: the input, the
// background and cell it subtracts, and the options that repeat its run
// alone (the output folder left out, so that the files do not depend on it).
// `input_sha256`, when given, is the input's hash already known.
std::string run_provenance(const BatchOptions& options, const RunTarget& target,
                           const std::string& input_sha256 = {});

RunOutcome run_input(const BatchOptions& options, const RunTarget& target, std::ostream& out,
                     std::ostream& err);
