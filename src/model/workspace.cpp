#include "model/workspace.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace model {

bool workspace::curve_exists(int p, int r, int c) const {
    if (!valid_project(p) || r < 0 || r >= kCalculations) return false;
    return c >= 0 && c < static_cast<int>(proj[p].curves[r].size());
}

int workspace::add_listener(listener l) {
    listeners_.emplace_back(next_token_, std::move(l));
    return next_token_++;
}

void workspace::remove_listener(int token) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [token](const auto& l) { return l.first == token; }),
                     listeners_.end());
}

void workspace::notify(const event& e) const {
    for (const auto& l : listeners_) l.second(e);
}

int init_project(workspace& w) {
    const int index = w.nprojects();
    char name[32];
    std::snprintf(name, sizeof name, "Project N°%2d", index);
    w.proj.push_back(new_project(++w.projid, name));
    w.activep = index;
    w.notify({event::project_added, w.proj.back().id});
    return index;
}

void close_project(workspace& w, int index) {
    if (!w.valid_project(index)) return;
    const int id = w.proj[index].id;
    w.proj.erase(w.proj.begin() + index);
    w.activep = w.nprojects() - 1;
    w.notify({event::project_closed, id});
}

int proj_by_id(const workspace& w, int id) {
    for (int i = w.nprojects() - 1; i >= 0; --i)
        if (w.proj[i].id == id) return i;
    return 0;
}

void set_changed(workspace& w, int index, bool changed) {
    if (!w.valid_project(index) || w.proj[index].changed == changed) return;
    w.proj[index].changed = changed;
    // Changed here, the project is no longer what the run made.
    if (changed) w.proj[index].provenance.clear();
    w.notify({event::changed_state, w.proj[index].id});
}

bool save_curve(workspace& w, int ndata, const double* x, const double* y, int rid, int cid) {
    if (!w.curve_exists(w.activep, rid, cid)) return false;
    project& p = w.proj[w.activep];
    curve& c = p.curves[rid][cid];
    c.ndata = 0;
    c.data[0].clear();
    c.data[1].clear();
    c.sigma.clear();
    bool stored = true;
    if (ndata > 0 && x && y) {
        try {
            c.data[0].assign(x, x + ndata);
            c.data[1].assign(y, y + ndata);
            c.ndata = ndata;
            const auto [lo, hi] = std::minmax_element(x, x + ndata);
            p.min[rid] = *lo;
            p.max[rid] = *hi;
        } catch (const std::bad_alloc&) {
            c.data[0].clear();
            c.data[1].clear();
            stored = false;
        }
    }
    w.notify({event::curve_stored, p.id, rid, cid});
    set_changed(w, w.activep, true);
    return stored;
}

void set_points(workspace& w, const curve_index& at, std::vector<double> x, std::vector<double> y) {
    if (!w.curve_exists(at.p, at.r, at.c)) return;
    curve& c = w.curve_at(at);
    const std::size_t n = std::min(x.size(), y.size());
    x.resize(n);
    y.resize(n);
    c.ndata = static_cast<int>(n);
    c.data[0] = std::move(x);
    c.data[1] = std::move(y);
    c.sigma.clear();  // edited points no longer match the file's uncertainties
    w.notify({event::curve_edited, w.proj[at.p].id, at.r, at.c});
    set_changed(w, at.p, true);
}

}  // namespace model
