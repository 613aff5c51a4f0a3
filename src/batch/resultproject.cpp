#include "resultproject.h"

#include <cerrno>
#include <system_error>

#include "format.h"
#include "projectsettings.h"
#include "model/pathnames.h"
#include "model/projectfile.h"
#include "model/readiness.h"
#include "model/savefile.h"
#include "runner.h"
#include "analysis/tables.h"

namespace {

// A slope density that is not positive is not kept, nor g(r) computed with it.
bool slope_density_kept(const BatchOptions& o, const Capture& results) {
    return o.slope_density && results.density().value_or(0.0) > 0.0;
}

// What the run found, where the desktop program keeps it: the constant S(q)
// was normalised with, found at high angle, by the sum rule or by the fit
// (p.fit).
void set_results(model::project& p, const BatchOptions& o, const Capture& results) {
    if (o.method == 0) p.exp_prop[model::kExpConstant] = results.constant().value_or(kUnset);
    if (o.method >= model::kMethodKroghMoe && p.fit.k > 0.0) p.exp_prop[model::kExpConstant] = p.fit.k;
    if (slope_density_kept(o, results)) p.exp_prop[model::kExpSlopeDensity] = *results.density();
}

void set_files(model::project& p, const BatchOptions& o, const RunTarget& t) {
    p.filename[input_slot(o.start)] = model::base_name(t.input);
    if (!o.background.empty()) p.filename[1] = model::base_name(o.background);
    if (!o.cell.empty()) p.filename[2] = model::base_name(o.cell);
}

// Each calculation after the first one run takes the result before it, as
// the source lists of the tool boxes say it.
void set_sources(model::project& p, const BatchOptions& o) {
    int previous = -1;
    for (int stage = o.start; stage <= kStageGr; ++stage) {
        if (!runs(o, stage)) continue;
        if (previous >= 0)
            p.usecalc[stage - 1] = stage == kStageGr && previous == kStageSq ? model::kSourceSqResult
                                                                              : model::kSourcePrevious;
        previous = stage;
    }
}

// The curves in chain order, so that each calculation's x range is that of
// its last curve, as after the same analysis in the desktop program.
void store_curves(model::workspace& w, const BatchOptions& o, const Capture& results) {
    model::project& p = w.proj[w.activep];
    for (const auto& [id, c] : results.curves()) {
        model::save_curve(w, static_cast<int>(c.x.size()), c.x.data(), c.y.data(), id.first,
                          id.second);
        // With its sigma (an input's third column, a result's propagated
        // errors), so that the desktop shows the errors of the run.
        if (c.sigma.size() == c.x.size()) p.curves[id.first][id.second].sigma = c.sigma;
    }
    for (int stage = o.start; stage <= kStageGr; ++stage)
        if (runs(o, stage)) p.visok[stage] = p.calcok[stage] = 1;
    if (o.slope_density && !slope_density_kept(o, results)) p.calcok[kStageGr] = 0;
}

}  // namespace

bool write_result_project(const BatchOptions& options, const RunTarget& target,
                          const Capture& results, const std::string& provenance,
                          const model::density_fit_result& fit,
                          std::ostream& out, std::ostream& err) {
    model::workspace w;
    const int index = model::init_project(w);
    model::project& p = w.proj[index];
    p.name = target.name;
    p.trun = 0;
    p.prun = 1;
    p.dialok.fill(1);
    store_settings(options, p);
    p.fit = fit;
    set_results(p, options, results);
    set_files(p, options, target);
    set_sources(p, options);
    p.initok[0] = p.params[model::kParamDataFormat] >= 0;
    model::init_curve_slots(p);
    store_curves(w, options, results);
    p.provenance = provenance;
    // Replaced whole; the run flushes all its files to the disk at its end.
    model::byte_writer bytes;
    const int error = model::write_project_file(bytes, w, index) == model::kFileOk
                          ? model::replace_file(target.project_file, bytes.data())
                          : EINVAL;
    if (error == 0) {
        out << target.project_file << ": project file\n";
        return true;
    }
    err << kProgram << "Impossible to save project file:\n"
        << target.project_file << "\nError code: " << model::kFieldError << " ("
        << std::generic_category().message(error) << ")\n";
    return false;
}
