#include "command.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "format.h"
#include "merge.h"
#include "model/version.h"
#include "projectsettings.h"
#include "series.h"
#include "settingsfile.h"
#include "shard.h"
#include "tablevalues.h"
#include "watch.h"

namespace {

const char* const kStageNames[] = {"correction", "sq", "bending", "gr"};

// Options that replace each other when a later layer gives one of them.
const char* const kExclusive[][2] = {{"--high-angle", "--constant"},
                                     {"--bending", "--no-bending"},
                                     {"--mu-sample", "--mu-sample-from"},
                                     {"--mu-cell", "--mu-cell-from"}};

// Applies the arguments of a later layer of settings over `o`: each option
// given replaces the earlier value, inputs (and shells) given replace the
// earlier ones.
std::string apply_layer(const std::vector<std::string>& args, BatchOptions& o) {
    std::vector<std::string> earlier = std::move(o.given);
    std::vector<std::string> inputs = std::move(o.inputs);
    std::vector<ShellOption> shells = std::move(o.shells);
    o.given.clear();
    o.inputs.clear();
    o.shells.clear();
    const std::string problem = parse_batch_options(args, o);
    if (o.inputs.empty()) o.inputs = std::move(inputs);
    if (o.shells.empty()) o.shells = std::move(shells);
    if (was_given(o, "--bending")) o.no_bending = false;
    for (const std::string& name : earlier) {
        bool replaced = was_given(o, name);
        for (const auto& pair : kExclusive)
            replaced = replaced || (name == pair[0] && was_given(o, pair[1])) ||
                       (name == pair[1] && was_given(o, pair[0]));
        if (!replaced) o.given.push_back(name);
    }
    return problem;
}

// The settings of the run, in layers: the project's, if one is given, then
// those of the settings file, then the options on the command line.
std::string settings(const std::vector<std::string>& args, BatchOptions& options) {
    std::string problem = parse_batch_options(args, options);
    if (!problem.empty() || options.help || options.version) return problem;
    std::vector<std::string> file_args;
    std::string project_path = options.project;
    if (!options.settings_file.empty()) {
        problem = read_settings_file(options.settings_file, file_args);
        BatchOptions file;
        if (problem.empty()) problem = parse_batch_options(file_args, file);
        if (!problem.empty()) return "--settings: " + problem;
        if (project_path.empty()) project_path = file.project;
    }
    BatchOptions merged;
    ProjectSettings project;
    if (!project_path.empty()) {
        problem = read_project_settings(project_path, project);
        if (!problem.empty()) return "--project: " + problem;
        merged = project.options;
    }
    apply_layer(file_args, merged);
    apply_layer(args, merged);
    if (merged.inputs.empty() && !project.inputs[merged.start].empty())
        merged.inputs.push_back(project.inputs[merged.start]);
    // A watched folder gives the inputs; those of the project and of the
    // settings file are not used.
    if (!merged.watch.empty()) merged.inputs = options.inputs;
    options = merged;
    return "";
}

// Concentrations that do not sum to 1 are proportions (Si:1,O:2): each is
// divided by the sum, said once; those of a project also give every input
// a warning.
void normalise_species(BatchOptions& o, std::ostream& err) {
    double sum = 0.0;
    for (const SpeciesOption& s : o.species) sum += s.concentration;
    if (o.species.empty() || !(sum > 0.0) || !(std::fabs(sum - 1.0) > 1e-4)) return;
    for (SpeciesOption& s : o.species) s.concentration /= sum;
    const std::string note = "the concentrations sum to " + significant(sum) +
                             ": each is divided by the sum (atomic fractions)";
    err << kProgram << "note: " << note << '\n';
    if (!was_given(o, "--species"))
        o.species_warning = "concentrations normalised: " + note;
}

}  // namespace

int batch_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    BatchOptions options;
    std::string problem = settings(args, options);
    if (problem.empty() && options.help) {
        out << batch_help();
        return kBatchOk;
    }
    if (problem.empty() && options.version) {
        out << model::version_text();
        return kBatchOk;
    }
    if (problem.empty() && options.print_settings) {
        out << settings_text(options);
        return kBatchOk;
    }
    if (problem.empty() && !options.merge_dir.empty()) {
        const bool others = std::any_of(options.given.begin(), options.given.end(), [](const std::string& n) {
            return n != "--merge" && n != "--series-value" && n != "--jobs";
        });
        if (others || !options.inputs.empty())
            problem = "--merge: takes no input and no option but --series-value and --jobs";
        else
            return merge_series(options, out, err);
    }
    if (problem.empty()) problem = values_from_tables(options, err);
    if (problem.empty()) problem = check_batch_options(options);
    if (problem.empty() && options.shard_slurm) {
        problem = shard_from_slurm(options, [](const char* name) { return std::getenv(name); });
        if (!problem.empty()) problem = "--shard slurm: " + problem;
    }
    if (!problem.empty()) {
        err << kProgram << problem << "\nTry 'quol-batch -h' for help.\n";
        return kBatchUsage;
    }
    for (const std::string& name : unused_options(options))
        err << kProgram << "warning: " << name << " is not used when the run starts at "
            << kStageNames[options.start] << '\n';
    normalise_species(options, err);
    return options.watch.empty() ? run_series(options, out, err) : watch_folder(options, out, err);
}
