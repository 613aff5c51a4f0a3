#include "command.h"

#include "format.h"
#include "projectsettings.h"
#include "series.h"

namespace {

const char* const kStageNames[] = {"correction", "sq", "bending", "gr"};

// The settings of the run: the project's, if one is given, with the options
// given on the command line over them.
std::string settings(const std::vector<std::string>& args, BatchOptions& options) {
    std::string problem = parse_batch_options(args, options);
    if (!problem.empty() || options.help || options.project.empty()) return problem;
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

}  // namespace

int batch_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    BatchOptions options;
    std::string problem = settings(args, options);
    if (problem.empty() && options.help) {
        out << batch_help();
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
    return run_series(options, out, err);
}
