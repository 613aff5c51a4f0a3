// Settings files of quol-batch: options written in a text file (one or more
// per line, "#" starts a comment, the names of the command line), read with
// --settings and printed with --print-settings; and the options as one line a
// user can paste after "quol-batch".
#pragma once

#include <string>
#include <vector>

#include "options.h"

// Reads the arguments of a settings file. A word in double quotes may hold
// blanks; a file name (an input, or the value of --background, --cell,
// --project or -o) that is not absolute is taken relative to the file's
// folder. Returns the empty string or the problem, naming the file.
std::string read_settings_file(const std::string& path, std::vector<std::string>& args);

// The options that give these settings, in the order of the help text:
// the options the run uses, then --outputs, --no-project and --trace. The
// inputs, -o, --jobs and --project are not among them.
std::vector<std::string> settings_arguments(const BatchOptions& options);

// The settings as a settings file, one option per line in groups, with the
// output folder (unless it is the current one) and the inputs at the end.
std::string settings_text(const BatchOptions& options);

// The arguments as one line for a POSIX shell: a word with characters the
// shell would read is put in single quotes.
std::string shell_line(const std::vector<std::string>& args);
