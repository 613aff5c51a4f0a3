#include "resultproject.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "format.h"
#include "model/projectfile.h"
#include "model/readiness.h"
#include "model/savefile.h"
#include "normalisation.h"
#include "runner.h"
#include "tables.h"

namespace {

// A slope density that is not positive is not kept, nor g(r) computed with it.
bool slope_density_kept(const BatchOptions& o, const Capture& results) {
    return o.slope_density && results.density().value_or(0.0) > 0.0;
}

// The project keeps a choice as its number, and -10 when none was made.
double choice(int value) { return value > 0 ? value : kUnset; }

std::string base_name(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

void set_species(model::project& p, const std::vector<SpeciesOption>& species) {
    model::set_species(p, static_cast<int>(species.size()));
    for (std::size_t j = 0; j < species.size(); ++j) {
        const SpeciesOption& s = species[j];
        const SpeciesParams values = species_params(s.z, s.concentration, s.fp, s.fpp);
        for (int row = 0; row < model::kSpeciesRows; ++row) p.spec_prop[row][j] = values[row];
    }
    model::name_species(p);
}

void set_settings(model::project& p, const BatchOptions& o, const Capture& results) {
    p.exp_prop = {o.wavelength,
                  o.mu_sample,
                  o.mu_cell,
                  o.density,
                  o.dead_time,
                  o.has_additive ? o.additive : kUnset,
                  o.q_limit,
                  o.k_user,
                  o.bending ? o.q_bend : kUnset,
                  o.rmax,
                  o.dr,
                  o.damping,
                  choice(o.geometry),
                  choice(o.polarisation),
                  choice(o.compton),
                  choice(o.smoothing),
                  choice(o.recoil),
                  o.method == 0 ? results.constant().value_or(kUnset) : kUnset,
                  slope_density_kept(o, results) ? *results.density() : kUnset};
    p.params = {o.data_type - 1, 0, o.method == 1 ? 1 : 0, o.slope_density ? 1 : 0};
    p.toggles = {!o.background.empty(), !o.cell.empty(), o.smoothing > 0, o.has_additive};
}

void set_files(model::project& p, const BatchOptions& o, const RunTarget& t) {
    p.filename[input_slot(o.start)] = base_name(t.input);
    if (!o.background.empty()) p.filename[1] = base_name(o.background);
    if (!o.cell.empty()) p.filename[2] = base_name(o.cell);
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
    for (const auto& [id, c] : results.curves())
        model::save_curve(w, static_cast<int>(c.x.size()), c.x.data(), c.y.data(), id.first,
                          id.second);
    for (int stage = o.start; stage <= kStageGr; ++stage)
        if (runs(o, stage)) p.visok[stage] = p.calcok[stage] = 1;
    if (o.slope_density && !slope_density_kept(o, results)) p.calcok[kStageGr] = 0;
}

}  // namespace

bool write_result_project(const BatchOptions& options, const RunTarget& target,
                          const Capture& results, const std::string& provenance,
                          std::ostream& out, std::ostream& err) {
    model::workspace w;
    const int index = model::init_project(w);
    model::project& p = w.proj[index];
    p.name = target.name;
    p.trun = 0;
    p.prun = 1;
    p.dialok.fill(1);
    set_species(p, options.species);
    set_settings(p, options, results);
    set_files(p, options, target);
    set_sources(p, options);
    p.initok[0] = p.params[0] >= 0;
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
