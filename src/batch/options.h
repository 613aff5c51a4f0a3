// Command-line options of quol-batch: parsing (strict, locale-independent
// numbers) and the checks the calculations need before they run.
#pragma once

#include <string>
#include <vector>

#include "analysis/tables.h"
#include "shelloptions.h"

// The four calculations, in chain order.
enum BatchStage { kStageCorrection = 0, kStageSq = 1, kStageBending = 2, kStageGr = 3 };

struct SpeciesOption {
    int z = 0;
    double concentration = 0.0;
    double fp = 0.0;   // f'
    double fpp = 0.0;  // f''
    bool from_tables = false;  // given without f' and f'': from the X-ray tables
    double table_energy = 0.0;  // keV, once fp and fpp were filled from the tables
};

// --mu-sample-from THICKNESS_MM[:PACKING]: the thickness (or capillary
// radius) and the packing fraction the sample's mu*t is computed from.
struct SampleAbsorptionOption {
    double size_mm = 0.0;
    double packing = 1.0;
};

// --mu-cell-from FORMULA:DENSITY_G_CM3:THICKNESS_MM.
struct CellAbsorptionOption {
    std::string formula;
    double mass_density = 0.0;
    double thickness_mm = 0.0;
};

// Settings as given; doubles never given hold kUnset, choices never given 0.
struct BatchOptions {
    std::vector<SpeciesOption> species;
    double wavelength = kUnset;
    double mu_sample = kUnset;
    double mu_cell = 0.0;
    // Used while "--mu-sample-from" or "--mu-cell-from" is among `given`.
    SampleAbsorptionOption mu_sample_from;
    CellAbsorptionOption mu_cell_from;
    double density = kUnset;
    double dead_time = 0.0;
    int geometry = 0;      // 1 reflection, 2 transmission, 3 capillary
    int polarisation = 0;  // 1 circular, 2 linear
    int compton = 0;       // 1 in, 2 out
    int data_type = 0;     // 1 2theta in degrees, 2 Q
    std::string background, cell;
    // A project whose correction switch is on but names no file.
    bool needs_background = false, needs_cell = false;
    int smoothing = 0;     // 0 none, 1 slight, 2 moderate, 3 heavy, -1 on without a level
    bool has_additive = false;
    double additive = 0.0;
    // 0 high angle (q_limit), 1 trial and error (k_user), 2 Krogh-Moe/Norman,
    // 3 low-r fit (model/methods.h); -1 not chosen
    int method = -1;
    double fit_rmin = 1.0;        // end of the low-r fit range; 0: off the first peak
    int window = 0;               // 1 exponential damping, 2 Lorch, 3 none; 0 not given
    double transform_qmax = 0.0;  // upper Q limit of the G(r) transform; 0: all the data
    double q_limit = kUnset;
    double k_user = kUnset;
    int recoil = 0;   // 1, 2, 3
    bool bending = false;
    double q_bend = kUnset;
    double rmax = kUnset;
    double dr = kUnset;
    double damping = 0.0;
    bool slope_density = false;
    std::vector<ShellOption> shells;  // --shell, in the order given
    SigmaOption sigma;                // --sigma
    int start = kStageCorrection;
    bool no_bending = false;
    bool trace = false;
    std::string output_dir = ".";
    std::vector<std::string> inputs;  // in command-line order
    std::string project;              // --project FILE
    int jobs = 0;                     // 0: one per core
    std::string series_value;         // --series-value REGEX; empty: the index
    // Set when a project's concentrations did not sum to 1 and were divided
    // by their sum: the warning of every input.
    std::string species_warning;
    // The result files written (names from kOutputNames); empty: every one.
    std::vector<std::string> outputs;
    bool no_project = false;     // no STEM.nqp
    std::string settings_file;   // --settings FILE
    bool print_settings = false;
    // --shard K/N: this run analyses the inputs K, K+N, K+2N... (counted
    // from 0); shard_count 0: every input. --shard slurm: taken from the
    // job array's environment when the run starts.
    int shard_index = 0, shard_count = 0;
    bool shard_slurm = false;
    std::string merge_dir;       // --merge DIR: join the shard summaries of DIR
    bool resume = false;         // keep the inputs whose results are complete
    std::string watch;           // --watch FOLDER: analyse its files as they come
    std::string pattern = "*";   // --pattern GLOB: the names of those files
    double settle = 1.0;         // --settle S: seconds a new file must stay unchanged
    bool help = false;
    bool version = false;
    std::vector<std::string> given;  // the options that were given, as named
};

// Whether g(r) takes the density of the low-r fit: with that normalisation
// run, unless --slope-density is given.
bool uses_fitted_density(const BatchOptions& o);

// The result files of a run, in chain order, by their --outputs names (the
// file is NAME.dat), the calculation that computes each and whether only the
// low-r fit does (--normalisation fit).
struct OutputName {
    const char* name;
    int stage;
    bool fit_only = false;
};
extern const OutputName kOutputNames[8];
// Whether the run computes the result file `n`.
bool computes_output(const BatchOptions& options, const OutputName& n);
// Whether the result file `name` ("sq" for sq.dat) is written.
bool writes_output(const BatchOptions& options, const std::string& name);

// Reads the arguments (without the program name). Returns the empty string,
// or a message naming the faulty argument.
std::string parse_batch_options(const std::vector<std::string>& args, BatchOptions& options);

// Checks that the calculations the run will do have what they need, in the
// order the calculations run. Returns the empty string or the first problem,
// as "OPTION: message".
std::string check_batch_options(const BatchOptions& options);

// Whether option `name` ("--mu-sample-from") was among those given.
bool was_given(const BatchOptions& options, const std::string& name);

// Options given that no calculation of the run uses (the run starts later).
std::vector<std::string> unused_options(const BatchOptions& options);

// Whether option `name` ("--rmax", "-o") takes a value; false for unknown names.
bool option_takes_value(const std::string& name);
// Whether a calculation of the run uses option `name` (an unknown name: no).
bool option_used(const BatchOptions& options, const std::string& name);

// Whether calculation `stage` is part of the run.
bool runs(const BatchOptions& options, int stage);

// The project's input file slot of the calculation a run starts with: the
// sample file (0) for the data correction, else 3 to 5.
inline int input_slot(int stage) { return stage == kStageCorrection ? 0 : stage + 2; }

const char* batch_help();
