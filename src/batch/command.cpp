#include "command.h"

#include <algorithm>
#include <cmath>

#include "format.h"
#include "model/version.h"
#include "projectsettings.h"
#include "series.h"

namespace {

const char* const kStageNames[] = {"correction", "sq", "bending", "gr"};

// The settings of the run: the project's, if one is given, with the options
// given on the command line over them.
std::string settings(const std::vector<std::string>& args, BatchOptions& options) {
    std::string problem = parse_batch_options(args, options);
    if (!problem.empty() || options.help || options.version || options.project.empty()) return problem;
    ProjectSettings project;
    problem = read_project_settings(options.project, project);
    if (!problem.empty()) return "--project: " + problem;
    BatchOptions merged = project.options;
    parse_batch_options(args, merged);
    if (merged.inputs.empty() && !project.inputs[merged.start].empty())
        merged.inputs.push_back(project.inputs[merged.start]);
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
    if (std::find(o.given.begin(), o.given.end(), "--species") == o.given.end())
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
    if (problem.empty()) problem = check_batch_options(options);
    if (!problem.empty()) {
        err << kProgram << problem << "\nTry 'quol-batch -h' for help.\n";
        return kBatchUsage;
    }
    for (const std::string& name : unused_options(options))
        err << kProgram << "warning: " << name << " is not used when the run starts at "
            << kStageNames[options.start] << '\n';
    normalise_species(options, err);
    return run_series(options, out, err);
}
