/*
 * Implements the workspace's listener registry and the operations that change projects and curves.
 * Each operation changes the project vector first and then calls notify, so every listener, in
 * order of registration, sees the new state. Events name projects by id because indices shift when
 * a project closes. Storing or editing a curve also goes through set_changed, which sends a second
 * event only when the flag flips.
 */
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
    // Tokens only grow, so a removed listener's token is never handed to another one.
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
    // The index is taken before push_back, so the name shows the position the new project is about
    // to fill.
    std::snprintf(name, sizeof name, "Project N°%2d", index);
    // projid is incremented before use; starting from -1, the first project gets id 0.
    w.proj.push_back(new_project(project_id{++w.projid}, name));
    w.activep = index;
    w.notify({event::project_added, w.proj.back().id});
    return index;
}

void close_project(workspace& w, int index) {
    if (!w.valid_project(index)) return;
    const project_id id = w.proj[index].id;
    w.proj.erase(w.proj.begin() + index);
    // The last project becomes active, not the neighbour of the one removed; an empty workspace
    // gives -1.
    w.activep = w.nprojects() - 1;
    w.notify({event::project_closed, id});
}

int proj_by_id(const workspace& w, project_id id) {
    const int index = index_of(w, id);
    // Falling back to 0 means a closed project's id silently selects the first project, or an
    // invalid index when none is open.
    return index < 0 ? 0 : index;
}

int index_of(const workspace& w, project_id id) {
    // Scanning from the end returns the last project carrying the id.
    for (int i = w.nprojects() - 1; i >= 0; --i)
        if (w.proj[i].id == id) return i;
    return -1;
}

curve_index index_of(const workspace& w, const curve_id& id) {
    return {project_index{index_of(w, id.project)}, id.r, id.c};
}

curve_id id_of(const workspace& w, const curve_index& at) {
    const int p = at.project.value;
    return {w.valid_project(p) ? w.proj[p].id : project_id{-1}, at.r, at.c};
}

void set_changed(workspace& w, int index, bool changed) {
    // No event is sent when the flag already has this value, so repeated marking stays quiet.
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
    // The curve is emptied before copying, so both a null input and a failed allocation leave it
    // with no points.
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
            // S(q)'s fit curves, over r, leave its Q range as it is.
            if (plain_curve(rid, cid)) {
                const auto [lo, hi] = std::minmax_element(x, x + ndata);
                p.min[rid] = *lo;
                p.max[rid] = *hi;
            }
        } catch (const std::bad_alloc&) {
            c.data[0].clear();
            c.data[1].clear();
            stored = false;
        }
    }
    // curve_stored is sent before set_changed, so listeners rebuild the curve before they hear
    // changed_state.
    w.notify({event::curve_stored, p.id, rid, cid});
    set_changed(w, w.activep, true);
    return stored;
}

void set_points(workspace& w, const curve_index& at, std::vector<double> x, std::vector<double> y) {
    if (!w.curve_exists(at)) return;
    curve& c = w.curve_at(at);
    // Example: 5 x values and 3 y values keep 3 points; the extra x values are dropped.
    const std::size_t n = std::min(x.size(), y.size());
    x.resize(n);
    y.resize(n);
    c.ndata = static_cast<int>(n);
    c.data[0] = std::move(x);
    c.data[1] = std::move(y);
    c.sigma.clear();  // edited points no longer match the file's uncertainties
    w.notify({event::curve_edited, w.proj[at.project.value].id, at.r, at.c});
    set_changed(w, at.project.value, true);
}

}  // namespace model
