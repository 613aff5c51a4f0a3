// The checks that say whether a project's settings are complete and whether
// a calculation may run: each check with the warning that the desktop shows
// when it fails, so that silent tests (the reports) and warning ones (the
// tool boxes, the settings dialog) share them.
#pragma once

#include <vector>

#include "model/project.h"

namespace model {

struct check {
    bool passed;
    const char* warning;
};

// The warning of the first failing check, or nullptr when all pass.
const char* first_failure(const std::vector<check>& checks);

// 1 when input `input` (0 to 5: sample, background, substrate/cell, then the
// inputs of calculations 1 to 3) is available: the settings are applied and
// the input's file name is recorded or its curve holds points.
int test_data(const project& p, int input);

// The sample: at least one species, each with an atomic number and a
// positive concentration (one check per species that fails).
std::vector<check> sample_checks(const project& p);
// The experiment: wavelength, absorptions, density, dead time and the three
// choices, in the order the settings dialog reports them.
std::vector<check> experiment_checks(const project& p);
// The tool box checks of calculation `calc` (0 to 3), in the order they run.
std::vector<check> calculation_checks(const project& p, int calc);

}  // namespace model
