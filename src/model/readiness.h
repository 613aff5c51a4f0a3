// The checks that say whether a project's settings are complete and whether
// a calculation may run. Each check returns the warning shown when it fails
// and the empty string when it passes, so that the silent users (the
// reports), the warning ones (the settings dialog, the tool boxes) and
// quol-batch share one text per check.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/project.h"

namespace model {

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
// The name of that result as the source lists show it ("Data correction
// result", ...); empty for a file or no choice.
std::string source_name(int k, int value);
// True when calculation k + 1 has its input: the settings are applied, the
// input curve holds points and, when the input comes from an earlier result,
// that result is there.
bool input_ready(const project& p, int k);

// The sample.
std::string check_species_count(int nspec);
// One species: an atomic number and a positive concentration.
std::string check_species(double z, double concentration);
// Every property of every species (f', f'', form factor) is set.
std::string check_chemistry(const project& p);
// Whether value `row` (0 Z, 1 concentration, 2 f', 3 f'', 4 the form factor)
// of species j holds something. The settings dialog knows a typed 0 from the
// untouched default; the project alone takes 0 for unset.
using value_given = std::function<bool(int j, int row)>;
// The first species value not given, named with its species ("Species 2
// (O): f″ is not set"), or "" when all are given.
std::string incomplete_species(const project& p, const value_given& given);
std::string incomplete_species(const project& p);

// The concentrations enter the sums as they are: they must be atomic
// fractions. True when their sum differs from 1 by more than 1e-4.
double concentration_sum(const project& p);
bool concentrations_off(const project& p);
// The question when they do, and their division by the sum.
std::string concentration_question(double sum);
void normalise_concentrations(project& p);

// The experiment. The choices are 0 (or below) when not chosen.
std::string check_wavelength(double lambda);
std::string check_mu_sample(double mu);
std::string check_mu_cell(double mu);
std::string check_density(double density);
std::string check_dead_time(double seconds);
std::string check_geometry(double choice);
std::string check_polarisation(double choice);
std::string check_compton(double choice);

// The input of calculation `calc` (0 to 3) is there.
std::string check_input(int calc, bool available);

// The data correction. `format` is -1 when no data format is chosen.
std::string check_data_format(int format);
std::string check_background(bool applied, bool available);
std::string check_cell(bool applied, bool available);
std::string check_smoothing(bool applied, double level);

// S(q). `method` 0 is the high angle method, 1 trial and error: the high
// angle check passes for method 1, the trial one for method 0.
std::string check_recoil(double choice);
std::string check_high_angle(int method, double q_limit, double q_max);
std::string check_trial_constant(int method, double k);

// The bending correction.
std::string check_bending_point(double q_bend);

// g(r).
std::string check_rmax(double rmax);
std::string check_dr(double dr);
std::string check_damping(double damping);
// The low-r fit's density needs the low-r fit normalisation (methods.h).
std::string check_fit_source(int method, int source);
std::string check_fit_rmin(double r_min);
// The sum rule is taken at the sample density of the settings.
std::string check_sum_rule_density(int method, double density);
std::string check_transform_qmax(double q_max);

// The warnings of the failing checks, in the order they are reported: the
// sample (one per species that fails), the experiment, and the tool box
// checks of calculation `calc` (0 to 3). Empty when everything passes.
std::vector<std::string> sample_warnings(const project& p);
std::vector<std::string> experiment_warnings(const project& p);
std::vector<std::string> calculation_warnings(const project& p, int calc);

}  // namespace model
