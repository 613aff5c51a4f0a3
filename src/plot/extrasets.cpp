// Numbering of the extra-set table: which curves of which projects may be
// drawn in the plot of the active curve, and their drawing styles.
#include <numeric>

#include "plot/registry.h"
#include "project/project.h"

std::vector<int> psize;
std::vector<int> pparamstmp;

namespace {

// Curves of each calculation that share a plot, by data format (0 angle 2θ,
// 1 q): with 2θ data only the corrected intensity of the data correction is
// in q.
constexpr int kShared[2][kCalculations] = {{1, 3, 2, 1}, {4, 3, 2, 1}};

constexpr GdkColor black = {0, 0, 0, 0};

bool rspace_active() { return activer == 3 && activec > 0; }

// Row of the table for a data format; no format reads as 2θ.
int row(int format) { return format == 1 ? 1 : 0; }

int data_format(int p, int pending) {
    if (pending && p < static_cast<int>(pparamstmp.size())) return pparamstmp[p];
    return proj[p].params[0];
}

int active_format() { return has_active_project() ? active().params[0] : -1; }

// Entries before those of project p.
int offset(int p) {
    int sum = 0;
    for (int q = 0; q < p && q < static_cast<int>(psize.size()); ++q) sum += psize[q];
    return sum;
}

// Entries of calculations 0 to r - 1 of project p.
int entries_before(int p, int r) {
    int sum = 0;
    for (int s = 0; s < r; ++s) sum += numc(p, s, 0);
    return sum;
}

struct extra_style {
    int shown;
    double thick;
    int dash, glyph, aspect;
    double gsize;
    int gfreq;
    GdkColor colour;
};

extra_style style_of(const curve& c, size_t e) {
    return {c.extrasets[e].shown, c.extrathick[e], c.extradash[e], c.extraglyph[e],
            c.extraspect[e], c.extragsize[e], c.extragfreq[e], c.extracolor[e]};
}

void append_entry(curve& c, const extraset& set, const extra_style& s) {
    c.extrasets.push_back(set);
    c.extrasets.back().shown = s.shown;
    c.extrathick.push_back(s.thick);
    c.extradash.push_back(s.dash);
    c.extraglyph.push_back(s.glyph);
    c.extraspect.push_back(s.aspect);
    c.extragsize.push_back(s.gsize);
    c.extragfreq.push_back(s.gfreq);
    c.extracolor.push_back(s.colour);
}

bool project_list_changed(const curve& c) {
    if (c.extrasets.empty()) return false;
    if (c.extras_nproj != nprojects() || static_cast<int>(c.extras_projid.size()) != nprojects())
        return true;
    for (int i = 0; i < nprojects(); ++i)
        if (c.extras_projid[i] != proj[i].id) return true;
    return false;
}

// Positions in the old table of the entries of the project that had index q.
std::vector<size_t> old_entries_of(const curve& old, int q) {
    std::vector<size_t> found;
    for (size_t e = 0; e < old.extrasets.size(); ++e)
        if (old.extrasets[e].p == q) found.push_back(e);
    return found;
}

int old_index_of(const curve& old, int id) {
    for (size_t q = 0; q < old.extras_projid.size(); ++q)
        if (old.extras_projid[q] == id) return static_cast<int>(q);
    return -1;
}

void rebuild(curve& c, bool changed) {
    curve old;
    old.extrasets.swap(c.extrasets);
    old.extrathick.swap(c.extrathick);
    old.extradash.swap(c.extradash);
    old.extraglyph.swap(c.extraglyph);
    old.extraspect.swap(c.extraspect);
    old.extragsize.swap(c.extragsize);
    old.extragfreq.swap(c.extragfreq);
    old.extracolor.swap(c.extracolor);
    old.extras_projid.swap(c.extras_projid);

    const extra_style fresh = {0, 1.0, 1, 0, c.aspect, 10.0, 1, black};
    int entry = 0;
    for (int p = 0; p < nprojects(); ++p) {
        const int q = changed ? old_index_of(old, proj[p].id) : -1;
        const std::vector<size_t> kept = q >= 0 ? old_entries_of(old, q) : std::vector<size_t>{};
        for (int k = 0; k < psize[p]; ++k, ++entry) {
            if (k < static_cast<int>(kept.size())) {
                extraset set = old.extrasets[kept[k]];
                set.p = p;
                append_entry(c, set, style_of(old, kept[k]));
            } else {
                const int r = findrun(p, entry);
                append_entry(c, {0, p, r, findcurve(p, r, entry)}, fresh);
            }
        }
    }
    c.extras_total = static_cast<int>(c.extrasets.size());
    c.extras_nproj = nprojects();
    for (const project& pr : proj) c.extras_projid.push_back(pr.id);
    c.extras_shown = 0;
    for (const extraset& e : c.extrasets) c.extras_shown += e.shown != 0;
}

}  // namespace

int numc(int p, int r, int pending) {
    if (!valid_project(p) || r < 0 || r >= kCalculations) return 0;
    const int f = data_format(p, pending);
    const int a = active_format();
    if (rspace_active()) return r == 3 ? 3 : 0;
    if (activer == 0) {
        if (f < 0) return 0;
        // The corrected intensity is in q: every q curve of p can join it,
        // each once.
        if (activec == 3) return kShared[row(f)][r];
        if (r == 0) return f == a ? (f == 0 ? 3 : 4) : 0;
        return f == 0 ? 0 : kShared[row(a)][r];
    }
    if (f < 0) return r == 0 ? 0 : kShared[0][r];
    return kShared[row(f)][r];
}

int numi(int r) { return rspace_active() && r == 3 ? -1 : 0; }

int findrun(int p, int k) {
    if (rspace_active()) return 3;
    const int j = k - offset(p);
    int sum = 0;
    for (int r = 0; r < kCalculations; ++r) {
        sum += numc(p, r, 0);
        if (sum > j) return r;
    }
    return 3;
}

int findcurve(int p, int r, int k) {
    const int j = k - offset(p);
    if (r == 0) return proj[p].params[0] == 0 && (activer > 0 || activec == 3) ? 3 : j;
    if (rspace_active()) return j + 1;
    return j - entries_before(p, r);
}

void allocextra(int pending, int p0, int r0, int c0) {
    psize.assign(nprojects(), 0);
    for (int p = 0; p < nprojects(); ++p) {
        if (!proj[p].run) continue;
        for (int r = 0; r < kCalculations; ++r) psize[p] += numc(p, r, pending);
    }
    if (!curve_exists(p0, r0, c0)) return;
    curve& c = proj[p0].curves[r0][c0];
    const bool changed = project_list_changed(c);
    if (!changed && !c.extras_init) return;
    c.extras_init = 0;
    rebuild(c, changed);
}
