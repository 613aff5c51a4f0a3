// The settings of a saved project for quol-batch: a project file (".nqp")
// gives every setting of the analysis, an XML project file (".qpf") the
// sample and the experiment. File names are looked up in the project file's
// folder.
#pragma once

#include <array>
#include <string>

#include "model/project.h"
#include "options.h"

struct ProjectSettings {
    BatchOptions options;
    // The project's own input of each calculation a run may start with (the
    // sample file for the data correction); empty when it names none.
    std::array<std::string, 4> inputs;
};

// Reads the file; returns the empty string or the problem, naming the file.
std::string read_project_settings(const std::string& path, ProjectSettings& settings);

// The other way: the options' settings as a project keeps them, the species,
// the experiment, the parameters and the switches (a background or cell file
// given switches its correction on); the results of a run (the constant, the
// slope density) unset. The calculations of a run take their arguments from
// this project, as those of the tool boxes from the desktop's.
void store_settings(const BatchOptions& options, model::project& p);
model::project settings_project(const BatchOptions& options);
