// The quol-batch command: arguments, the settings of a saved project, checks,
// and the run over the inputs.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "runner.h"

// Parses and checks the arguments (without the program name), prints the help
// or runs every input. Returns the exit status (BatchStatus).
int batch_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
