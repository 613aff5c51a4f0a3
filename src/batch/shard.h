// Running a series on several machines: shard K of N analyses the inputs
// K, K+N, K+2N... of the list as given (K counted from 0) and writes its
// rows to summary.K-of-N.tsv; quol-batch --merge joins the shards (merge.h).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "options.h"

// The value of --shard: "K/N" (0 <= K < N) or "slurm".
std::string shard_into(const std::string& value, BatchOptions& o);

// Reads the environment variable `name`; nullptr when it is not set.
using Environment = std::function<const char*(const char* name)>;

// For --shard slurm: takes K and N from a Slurm job array's variables
// (SLURM_ARRAY_TASK_ID, _MIN, _STEP and _COUNT, or _MAX). Returns the empty
// string or the problem, naming the variable.
std::string shard_from_slurm(BatchOptions& o, const Environment& env);

// The positions of the inputs of shard `index` of `count` among `inputs`
// inputs (every one when count is 0).
std::vector<std::size_t> shard_positions(std::size_t inputs, int index, int count);

// "summary.K-of-N.tsv"
std::string shard_summary_name(int index, int count);

// The line of a shard's summary that says which shard it is and how many
// inputs the whole series has: "# shard: K of N, series of M inputs".
std::string shard_line(int index, int count, std::size_t inputs);
// Reads the number of inputs of the series from such a line; false for
// another line.
bool read_shard_line(const std::string& line, std::size_t& inputs);
