/*
 * Writes and reads a project in the plain binary layout: name, settings, species rows, then, when
 * the curve slots exist, a count and one record per plain curve with points, a styled curve adding
 * its style, extra sets and saved file name. Reading fills the active project in the same order
 * and checks counts against the bytes left before allocating. Extra sets are collected into a list
 * that place_extra_sets puts into curve tables only once every project they may name has been
 * read. The whole-file functions add the extension block after the plain layout and turn running
 * out of memory into kMemoryError.
 */
#include "model/projectfile.h"

#include <algorithm>
#include <new>

#include "model/extension.h"
#include "model/extrasets.h"
#include "model/fieldchecks.h"
#include "model/fields.h"
#include "analysis/tables.h"

namespace model {

namespace {

// Smallest sizes of the records that a count announces, to check a count
// against the bytes left before anything is allocated.
constexpr std::size_t kMinCurveRecord = 4 * 4 + 16;  // ids, flag, ndata, one point
constexpr std::size_t kExtraRecord = 4 + 4 + 8 + 4 * 3 + 8 + 4 + 12;

bool has_points(const curve& c) { return c.ndata > 0; }

// Rows in spec_prop order, nspec values each; a row shorter than nspec is padded with 0.0 so the
// reader's fixed count still holds.
void write_species(byte_writer& out, const project& p) {
    for (const std::vector<double>& row : p.spec_prop)
        for (int j = 0; j < p.nspec; ++j) out.f64(j < static_cast<int>(row.size()) ? row[j] : 0.0);
}

// Shown entries of the table that the file keeps: in a project file those of
// the project itself.
std::vector<const extraset*> sets_to_write(const curve& c, int p, int nproj) {
    std::vector<const extraset*> sets;
    for (const extraset& e : c.extrasets)
        if (e.shown && (nproj > 0 || e.at.project == project_index{p}) && plain_curve(e.at.r, e.at.c))
            sets.push_back(&e);
    return sets;
}

void write_style(byte_writer& out, workspace& w, int nproj, const curve_index& at) {
    // A non-empty table is rebuilt before writing, so the entries written match the current
    // workspace.
    if (!w.curve_at(at).extrasets.empty()) allocextra(w, at);
    curve& c = w.curve_at(at);
    field_writer io{out};
    style_fields(io, c);
    const std::vector<const extraset*> sets = sets_to_write(c, at.project.value, nproj);
    out.i32(static_cast<int>(sets.size()));
    for (const extraset* e : sets) {
        // Only workspace records carry the set's project index.
        if (nproj > 0) out.i32(e->at.project.value);
        // extra_fields takes a mutable set, so a copy is passed.
        extraset copy = *e;
        extra_fields(io, copy);
    }
    // A 0 or 1 flag, then the name only when there is one.
    out.i32(c.cfile.empty() ? 0 : 1);
    if (!c.cfile.empty()) out.str(c.cfile);
}

bool read_species(byte_reader& in, project& p) {
    // The count is rejected outside 0..kMaxSpecies, and 15 doubles per species must remain before
    // set_species allocates.
    if (p.nspec < 0 || p.nspec > kMaxSpecies) return false;
    if (p.nspec == 0) return true;
    if (!in.room_for(kSpeciesRows * p.nspec, 8)) return false;
    set_species(p, p.nspec);
    // set_species has sized each row to nspec, so each read fills one row exactly.
    for (std::vector<double>& row : p.spec_prop)
        if (!in.doubles(row.data(), row.size())) return false;
    name_species(p);
    return true;
}

// Records what makes the file damaged; false when something does.
bool intact(workspace& w, std::string problem) {
    // An empty problem also replaces an earlier one, so the stored text always reflects the latest
    // check.
    w.read_problem = std::move(problem);
    return w.read_problem.empty();
}

bool read_extra_sets(byte_reader& in, workspace& w, int nproj, int base, const curve_index& at,
                     std::vector<stored_set>& sets) {
    int count;
    // Each set needs at least kExtraRecord bytes, plus 4 for its project index in a workspace
    // file.
    if (!in.i32(count) || !in.room_for(count, kExtraRecord + (nproj > 0 ? 4 : 0))) return false;
    for (int i = 0; i < count; ++i) {
        stored_set s{at, {}};
        s.set.at.project = at.project;
        if (nproj > 0) {
            int stored;
            // The stored index is relative to the file's first project and must be one of its
            // nproj projects; base + stored turns it into a workspace index.
            if (!in.i32(stored) || stored < 0 || stored >= nproj) return false;
            s.set.at.project = project_index{base + stored};
        }
        field_reader io{in};
        if (!extra_fields(io, s.set) || !intact(w, damaged_extra(s.set.style))) return false;
        sets.push_back(s);
    }
    return true;
}

bool read_style(byte_reader& in, workspace& w, int nproj, int base, const curve_index& at,
                std::vector<stored_set>& sets) {
    curve& c = w.curve_at(at);
    field_reader io{in};
    if (!style_fields(io, c) || !intact(w, damaged_style(c))) return false;
    // A default title is rebuilt from the project's own name rather than kept as stored.
    if (c.default_title) c.title = w.proj[at.project.value].name + " - " + c.name;
    c.styled = 1;
    c.extras_init = 1;
    if (!read_extra_sets(in, w, nproj, base, at, sets)) return false;
    int saved;
    if (!in.i32(saved)) return false;
    c.cfile.clear();
    // Only a flag of exactly 1 reads a name; any other value leaves cfile empty.
    return saved != 1 || in.str(c.cfile);
}

}  // namespace

namespace {

// The flags and settings, with the curve counts of the plain layout.
void write_settings(byte_writer& out, project& p) {
    // Counts are capped at the plain layout's curve numbers while the settings are written, then
    // restored, so a plain reader sees counts it knows.
    const std::array<int, kCalculations> numc = p.numc;
    for (int c = 0; c < kCalculations; ++c) p.numc[c] = std::min(numc[c], kPlainCurves[c]);
    field_writer io{out};
    settings_fields(io, p);
    p.numc = numc;
}

}  // namespace

std::string project_header() { return "%\n% project file v-1.0\n%\n"; }

std::string workspace_header() { return "%\n% Workspace file v-1.0\n%\n"; }

int save_project_curve(byte_writer& out, workspace& w, int nproj, int p, int rid, int cid) {
    if (!w.curve_exists(p, rid, cid)) return kFieldError;
    const curve& c = w.proj[p].curves[rid][cid];
    // Record order: project index (workspace only), calculation, curve, styled flag, point count,
    // x column, y column, then the style when styled.
    if (nproj > 0) out.i32(p);
    out.i32(rid);
    out.i32(cid);
    out.i32(c.styled ? 1 : 0);
    out.i32(c.ndata);
    out.doubles(c.data[0].data(), c.ndata);
    out.doubles(c.data[1].data(), c.ndata);
    if (c.styled) write_style(out, w, nproj, {project_index{p}, rid, cid});
    return kFileOk;
}

int save_project(byte_writer& out, workspace& w, int p, int nproj) {
    if (!w.valid_project(p)) return kFieldError;
    w.notify({event::saving, w.proj[p].id});
    project& pr = w.proj[p];
    const std::string header = project_header();
    out.i32(static_cast<int>(header.size()));
    out.bytes(header);
    out.str(pr.name);
    write_settings(out, pr);
    if (pr.nspec > 0) write_species(out, pr);
    // Without curve slots no count follows; read_project stops at the same point.
    if (pr.run != 1) return kFileOk;
    // The curves of the plain layout only: the others are derived from them.
    const auto written = [&pr](int r, int i) { return plain_curve(r, i) && has_points(pr.curves[r][i]); };
    // The count uses the same predicate as the loop below, so it matches the records written.
    int count = 0;
    for (int r = 0; r < kCalculations; ++r)
        for (int i = 0; i < static_cast<int>(pr.curves[r].size()); ++i) count += written(r, i);
    out.i32(count);
    for (int r = 0; r < kCalculations; ++r)
        for (int i = 0; i < static_cast<int>(pr.curves[r].size()); ++i)
            if (written(r, i) && save_project_curve(out, w, nproj, p, r, i) != kFileOk)
                return kFieldError;
    return kFileOk;
}

int open_project_curve(byte_reader& in, workspace& w, int nproj, int base,
                       std::vector<stored_set>& sets) {
    const int p = w.activep;
    // `stored` defaults to the expected value, so a project file, which stores no index, passes
    // the check.
    int stored = p - base, rid, cid, window, ndata;
    if (nproj > 0 && (!in.i32(stored) || stored != p - base)) return 0;
    if (!in.i32(rid) || !in.i32(cid) || !w.curve_exists(p, rid, cid)) return 0;
    // Each point takes two doubles (16 bytes), checked before the columns are allocated.
    if (!in.i32(window) || !in.i32(ndata) || ndata <= 0 || !in.room_for(ndata, 16)) return 0;
    project& pr = w.proj[p];
    curve& c = pr.curves[rid][cid];
    // An unstyled record gets the default style; a styled one keeps the slot until read_style
    // overwrites it.
    if (window != 1) initcurve(c, pr.min[rid], pr.max[rid]);
    std::vector<double> x, y;
    if (!in.doubles(x, ndata) || !in.doubles(y, ndata)) return 0;
    c.ndata = ndata;
    c.data[0] = std::move(x);
    c.data[1] = std::move(y);
    return window != 1 || read_style(in, w, nproj, base, {project_index{p}, rid, cid}, sets) ? 1 : 0;
}

namespace {

int read_project(byte_reader& in, workspace& w, int nproj, int base,
                 std::vector<stored_set>& sets) {
    if (!w.valid_project(w.activep)) return kFieldError;
    project& p = w.proj[w.activep];
    int header;
    // The header is skipped by its byte count, not compared with project_header.
    if (!in.i32(header) || !in.skip(header) || !in.str(p.name)) return kFieldError;
    field_reader io{in};
    if (!settings_fields(io, p) || !read_species(in, p)) return kFieldError;
    // Damaged settings give code 5 with read_problem saying why.
    if (!intact(w, damaged_settings(p))) return kCurveError;
    if (p.run != 1) return kFileOk;
    // The slots must exist before any record, since open_project_curve rejects a curve that
    // curve_exists does not find.
    init_curve_slots(p);
    int count;
    if (!in.i32(count)) return kFieldError;
    // At most kTotalCurves records, each needing at least kMinCurveRecord bytes.
    if (count < 0 || count > kTotalCurves || !in.room_for(count, kMinCurveRecord)) return kCurveError;
    for (int i = 0; i < count; ++i)
        if (!open_project_curve(in, w, nproj, base, sets)) return kCurveError;
    return kFileOk;
}

int read_project_from(workspace& w, const std::string& path) {
    std::string bytes;
    if (read_whole_file(path, bytes) != 0) return kFieldError;
    byte_reader in(bytes);
    return read_project_file(in, w, w.activep);
}

int save_project_to(workspace& w, int p, const std::string& path, const write_fn& write) {
    byte_writer out;
    // The whole file is built in memory first; path and changed flag change only after the atomic
    // save succeeds.
    if (write_project_file(out, w, p) != kFileOk) return kFieldError;
    if (save_file_atomically(path, out.data(), write) != 0) return kFieldError;
    w.proj[p].path = path;
    set_changed(w, p, false);
    return kFileOk;
}

}  // namespace

int open_project(byte_reader& in, workspace& w, int nproj, int base,
                 std::vector<stored_set>& sets) {
    // Any allocation failure while reading becomes code 2, the project keeping what was read so
    // far.
    try {
        return read_project(in, w, nproj, base, sets);
    } catch (const std::bad_alloc&) {
        return kMemoryError;
    }
}

int place_extra_sets(workspace& w, const std::vector<stored_set>& sets) {
    for (const stored_set& s : sets) {
        if (!w.curve_exists(s.owner)) return kCurveError;
        // The table is rebuilt first so find_entry searches the entries of the current workspace.
        allocextra(w, s.owner);
        curve& c = w.curve_at(s.owner);
        const int e = find_entry(c, s.set.at);
        if (e < 0) return kCurveError;
        c.extrasets[e] = s.set;
        c.extrasets[e].shown = 1;
        // The shown count is recounted from the whole table, since the placed set may have
        // replaced an entry already shown.
        c.extras_shown = 0;
        for (const extraset& x : c.extrasets) c.extras_shown += x.shown != 0;
    }
    return kFileOk;
}

int write_project_file(byte_writer& out, workspace& w, int p) {
    if (save_project(out, w, p, 0) != kFileOk) return kFieldError;
    write_extension(out, w, p, 1);
    return kFileOk;
}

int read_project_file(byte_reader& in, workspace& w, int index) {
    std::vector<stored_set> sets;
    // A project file stores no project indices (nproj 0) and its own index is the base.
    int code = open_project(in, w, 0, index, sets);
    if (code == kFileOk) code = place_extra_sets(w, sets);
    // The extension block is read only after the plain layout and its sets succeeded; a damaged
    // block gives code 1.
    if (code == kFileOk && !read_extension(in, w, index, 1)) code = kFieldError;
    // The running coordination is derived only for a project read in full.
    if (code == kFileOk) derive_running_coordination(w.proj[index]);
    return code;
}

int open_save(workspace& w, int mode, int p, const std::string& path, const write_fn& write) {
    // Clearing the last problem keeps a failure here from reporting an earlier file's text.
    w.read_problem.clear();
    if (mode == 1) {
        try {
            return save_project_to(w, p, path, write);
        } catch (const std::bad_alloc&) {
            return kMemoryError;
        }
    }
    // A read goes into a fresh project, which close_project removes again on any failure.
    const int index = init_project(w);
    int code;
    try {
        code = read_project_from(w, path);
    } catch (const std::bad_alloc&) {
        code = kMemoryError;
    }
    if (code != kFileOk) {
        close_project(w, index);
        return code;
    }
    w.proj[index].path = path;
    return kFileOk;
}

}  // namespace model
