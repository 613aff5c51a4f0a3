#include "model/extrasets.h"

namespace model {

namespace {

// Curves of each calculation that share a plot, by data format (0 angle 2θ,
// 1 q): with 2θ data only the corrected intensity of the data correction is
// in q.
constexpr int kShared[2][kCalculations] = {{1, 3, 2, 1}, {4, 3, 2, 1}};

// The curves over r: S(q)'s low-r fit curves and g(r)'s after its input.
bool rspace(const curve_index& asked) {
    return (asked.r == 1 && asked.c >= kFitCurve) || (asked.r == 3 && asked.c > 0);
}

// The first curve of calculation r (1 or 3) over r.
int first_in_r(int r) { return r == 1 ? kFitCurve : 1; }

// Row of the table for a data format; no format reads as 2θ.
int row(int format) { return format == 1 ? 1 : 0; }

int format_of(const workspace& w, int p) { return w.valid_project(p) ? w.proj[p].params[kParamDataFormat] : -1; }

// Entries before those of project p.
int offset(const workspace& w, const curve_index& asked, int p) {
    int sum = 0;
    for (int q = 0; q < p && q < w.nprojects(); ++q) sum += psize(w, asked, q);
    return sum;
}

// Entries of calculations 0 to r - 1 of project p.
int entries_before(const workspace& w, const curve_index& asked, int p, int r) {
    int sum = 0;
    for (int s = 0; s < r; ++s) sum += numc(w, asked, p, s);
    return sum;
}

bool project_list_changed(const workspace& w, const curve& c) {
    if (c.extrasets.empty()) return false;
    if (c.extras_nproj != w.nprojects() || static_cast<int>(c.extras_projid.size()) != w.nprojects())
        return true;
    for (int i = 0; i < w.nprojects(); ++i)
        if (c.extras_projid[i] != w.proj[i].id) return true;
    return false;
}

// Calculation of the entry at position j within project p's entries.
int run_at(const workspace& w, const curve_index& asked, int p, int j) {
    int sum = 0;
    for (int r = 0; r < kCalculations; ++r) {
        sum += numc(w, asked, p, r);
        if (sum > j) return r;
    }
    return 3;
}

// Curve id of the entry at position j within project p's entries, which
// lies in calculation r.
int curve_at(const workspace& w, const curve_index& asked, int p, int r, int j) {
    if (r == 0) return format_of(w, p) == 0 && (asked.r > 0 || asked.c == 3) ? 3 : j;
    return (rspace(asked) ? first_in_r(r) : 0) + j - entries_before(w, asked, p, r);
}

int old_index_of(const std::vector<project_id>& ids, project_id id) {
    for (size_t q = 0; q < ids.size(); ++q)
        if (ids[q] == id) return static_cast<int>(q);
    return -1;
}

void rebuild(workspace& w, const curve_index& asked, curve& c, bool changed) {
    const std::vector<extraset> old = std::move(c.extrasets);
    const std::vector<project_id> old_ids = std::move(c.extras_projid);
    c.extrasets.clear();
    c.extras_projid.clear();

    extra_style fresh;
    fresh.aspect = c.aspect;
    for (int p = 0; p < w.nprojects(); ++p) {
        const int q = changed ? old_index_of(old_ids, w.proj[p].id) : -1;
        std::vector<const extraset*> kept;
        for (const extraset& e : old)
            if (q >= 0 && e.at.project == project_index{q}) kept.push_back(&e);
        const int n = psize(w, asked, p);
        for (int k = 0; k < n; ++k) {
            if (k < static_cast<int>(kept.size())) {
                c.extrasets.push_back(*kept[k]);
                c.extrasets.back().at.project = project_index{p};
            } else {
                const int r = run_at(w, asked, p, k);
                c.extrasets.push_back({0, {project_index{p}, r, curve_at(w, asked, p, r, k)}, fresh});
            }
        }
    }
    c.extras_total = static_cast<int>(c.extrasets.size());
    c.extras_nproj = w.nprojects();
    for (const project& pr : w.proj) c.extras_projid.push_back(pr.id);
    c.extras_shown = 0;
    for (const extraset& e : c.extrasets) c.extras_shown += e.shown != 0;
}

}  // namespace

int numc(const workspace& w, const curve_index& asked, int p, int r) {
    if (!w.valid_project(p) || r < 0 || r >= kCalculations) return 0;
    const int f = format_of(w, p);
    const int a = format_of(w, asked.project.value);
    if (rspace(asked)) return r == 3 ? 3 : r == 1 ? 2 : 0;
    if (asked.r == 0) {
        if (f < 0) return 0;
        // The corrected intensity is in q: every q curve of p can join it,
        // each once.
        if (asked.c == 3) return kShared[row(f)][r];
        if (r == 0) return f == a ? (f == 0 ? 3 : 4) : 0;
        return f == 0 ? 0 : kShared[row(a)][r];
    }
    if (f < 0) return r == 0 ? 0 : kShared[0][r];
    return kShared[row(f)][r];
}

int numi(const curve_index& asked, int r) { return rspace(asked) && (r == 1 || r == 3) ? -first_in_r(r) : 0; }

int psize(const workspace& w, const curve_index& asked, int p) {
    if (!w.valid_project(p) || !w.proj[p].run) return 0;
    int sum = 0;
    for (int r = 0; r < kCalculations; ++r) sum += numc(w, asked, p, r);
    return sum;
}

int findrun(const workspace& w, const curve_index& asked, int p, int k) {
    return run_at(w, asked, p, k - offset(w, asked, p));
}

int findcurve(const workspace& w, const curve_index& asked, int p, int r, int k) {
    return curve_at(w, asked, p, r, k - offset(w, asked, p));
}

void allocextra(workspace& w, const curve_index& asked) {
    if (!w.curve_exists(asked)) return;
    curve& c = w.curve_at(asked);
    const bool changed = project_list_changed(w, c);
    if (!changed && !c.extras_init) return;
    c.extras_init = 0;
    rebuild(w, asked, c, changed);
}

int find_entry(const curve& table, const curve_index& at) {
    for (size_t e = 0; e < table.extrasets.size(); ++e)
        if (table.extrasets[e].at == at) return static_cast<int>(e);
    return -1;
}

}  // namespace model
