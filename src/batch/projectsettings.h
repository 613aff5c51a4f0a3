// The settings of a saved project for quol-batch: a project file (".nqp")
// gives every setting of the analysis, an XML project file (".qpf") the
// sample and the experiment. File names are looked up in the project file's
// folder.
#pragma once

#include <array>
#include <string>

#include "options.h"

struct ProjectSettings {
    BatchOptions options;
    // The project's own input of each calculation a run may start with (the
    // sample file for the data correction); empty when it names none.
    std::array<std::string, 4> inputs;
};

// Reads the file; returns the empty string or the problem, naming the file.
std::string read_project_settings(const std::string& path, ProjectSettings& settings);
