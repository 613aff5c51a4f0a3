#include "editor/tablepoints.h"

#include "curves/curvewin.h"
#include "curves/popmenu.h"
#include "project/project.h"

namespace {

// Index of the project with the key's id, or -1 once it is closed.
int project_of(const table_key& key) {
    for (int i = 0; i < ws.nprojects(); ++i)
        if (ws.proj[i].id == key.project_id) return i;
    return -1;
}

const curve* curve_of(const table_key& key) {
    const int p = project_of(key);
    return ws.curve_exists(p, key.r, key.c) ? &ws.proj[p].curves[key.r][key.c] : nullptr;
}

}  // namespace

table_key key_of(int p, int r, int c) {
    return {valid_project(p) ? ws.proj[p].id : -1, r, c};
}

table_key key_of_set(const set_ref& set) {
    if (!ws.curve_exists(set.p, set.r, set.c)) return {-1, 0, 0};
    const curve& plotted = ws.proj[set.p].curves[set.r][set.c];
    if (set.entry < 0 || set.entry >= static_cast<int>(plotted.extrasets.size())) return {-1, 0, 0};
    const model::extraset& e = plotted.extrasets[set.entry];
    return key_of(e.p, e.r, e.c);
}

bool table_curve_exists(const table_key& key) { return curve_of(key) != nullptr; }

table_points points_of(const table_key& key) {
    const curve* c = curve_of(key);
    if (!c) return {};
    const auto n = static_cast<size_t>(c->ndata);
    return {{c->data[0].begin(), c->data[0].begin() + n}, {c->data[1].begin(), c->data[1].begin() + n}};
}

table_headers headers_of(const table_key& key) {
    const curve* c = curve_of(key);
    if (!c) return {};
    return {c->x_axis_title, ws.proj[project_of(key)].name + "\n" + c->name};
}

GtkWidget* table_window(const table_key& key) {
    return create_cwin(project_of(key), key.r, key.c);
}

bool store_points(const table_key& key, table_points points) {
    if (!curve_of(key)) return false;
    model::set_points(ws, {project_of(key), key.r, key.c}, std::move(points.x), std::move(points.y));
    return true;
}
