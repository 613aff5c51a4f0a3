// The "#" lines at the top of every text file quol-batch writes: the
// program, each input file with its SHA-256, and the options that repeat the
// run (but the output folder). Nothing in them depends on the time, the
// machine or the output folder, so identical inputs give identical files.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// `files` holds (role, path) pairs such as ("input", "raw.dat"); `args` the
// options of the run, written as one line for the shell. `known` gives the
// SHA-256 of files already hashed by path; the others are read.
std::string provenance_lines(const std::vector<std::pair<std::string, std::string>>& files,
                             const std::vector<std::string>& args,
                             const std::map<std::string, std::string>& known = {});
