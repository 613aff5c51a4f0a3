// The "#" lines at the top of every text file quol-batch writes: the
// program, each input file with its SHA-256, and the options that repeat the
// run (but the output folder). Nothing in them depends on the time, the
// machine or the output folder, so identical inputs give identical files.
#pragma once

#include <string>
#include <utility>
#include <vector>

// `files` holds (role, path) pairs such as ("input", "raw.dat"); `args` the
// options of the run, written as one line for the shell.
std::string provenance_lines(const std::vector<std::pair<std::string, std::string>>& files,
                             const std::vector<std::string>& args);

// The line of one file, "# ROLE: PATH sha256 HEX", and the lines around
// such lines: those of a series that grows keep the lines of its inputs
// instead of reading every input again.
std::string provenance_file_line(const std::string& role, const std::string& path);
std::string provenance_around(const std::string& file_lines, const std::vector<std::string>& args);
