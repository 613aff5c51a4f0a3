// The checks that say whether a project's settings are complete and whether
// a calculation may run: each check with the warning that the desktop shows
// when it fails, so that silent tests (the reports) and warning ones (the
// tool boxes, the settings dialog) share them.
#pragma once

#include <optional>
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

// The values of an input source selector (`usecalc`) of calculation k + 1.
constexpr int kSourceFile = 0;
constexpr int kSourcePrevious = 1;
constexpr int kSourceSqResult = 2;  // the bending correction's input from S(q)

// An earlier result feeding calculation k + 1 (k 0 to 2): its calculation,
// the curve copied into the input and the curve whose points show.
struct input_source {
    int calculation;
    int copied;
    int shown;
};
// The result a source value feeds in, or nothing for a file or no choice.
std::optional<input_source> source_of(int k, int value);
// True when calculation k + 1 has its input: the settings are applied, the
// input curve holds points and, when the input comes from an earlier result,
// that result is there.
bool input_ready(const project& p, int k);

// The sample: at least one species, each with an atomic number and a
// positive concentration (one check per species that fails).
std::vector<check> sample_checks(const project& p);
// The experiment: wavelength, absorptions, density, dead time and the three
// choices, in the order the settings dialog reports them.
std::vector<check> experiment_checks(const project& p);
// The tool box checks of calculation `calc` (0 to 3), in the order they run.
std::vector<check> calculation_checks(const project& p, int calc);

}  // namespace model
