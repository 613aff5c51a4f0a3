/*
 * Gives the data table read and write access to curve records by curve id. Each call converts the
 * id to an index in the workspace `ws` again, so a table stays valid after an earlier project
 * closes. `curve_of` is the only lookup; `points_of`, `headers_of` and `store_points` return empty
 * values or false when it finds no curve.
 */
#include "editor/tablepoints.h"

#include "curves/curvewin.h"
#include "curves/popmenu.h"
#include "project/project.h"

namespace {

// Null when the id's index does not name an existing curve, for example after its project has
// closed.
const curve* curve_of(const model::curve_id& key) {
    const model::curve_index at = model::index_of(ws, key);
    return ws.curve_exists(at) ? &ws.curve_at(at) : nullptr;
}

}  // namespace

model::curve_id key_of(int p, int r, int c) { return model::id_of(ws, {model::project_index{p}, r, c}); }

model::curve_id key_of_set(const set_ref& set) {
    // Key returned when the plotted curve or the set entry is missing; project id -1 never passes
    // `table_curve_exists`.
    const model::curve_id none{model::project_id{-1}, 0, 0};
    if (!ws.curve_exists(set.plotted)) return none;
    const curve& plotted = ws.curve_at(set.plotted);
    // Entry must lie in [0, size of extrasets).
    if (set.entry < 0 || set.entry >= static_cast<int>(plotted.extrasets.size())) return none;
    return model::id_of(ws, plotted.extrasets[set.entry].at);
}

bool table_curve_exists(const model::curve_id& key) { return curve_of(key) != nullptr; }

table_points points_of(const model::curve_id& key) {
    const curve* c = curve_of(key);
    if (!c) return {};
    const auto n = static_cast<size_t>(c->ndata);
    // Copies only the first `ndata` values of the x and y arrays.
    return {{c->data[0].begin(), c->data[0].begin() + n}, {c->data[1].begin(), c->data[1].begin() + n}};
}

table_headers headers_of(const model::curve_id& key) {
    const curve* c = curve_of(key);
    if (!c) return {};
    return {c->x_axis_title, ws.proj[model::index_of(ws, key.project)].name + "\n" + c->name};
}

GtkWidget* table_window(const model::curve_id& key) {
    return create_cwin(model::index_of(ws, key.project), key.r, key.c);
}

bool store_points(const model::curve_id& key, table_points points) {
    if (!curve_of(key)) return false;
    // Only the points are replaced; axis ranges and the other curve fields are kept.
    model::set_points(ws, model::index_of(ws, key), std::move(points.x), std::move(points.y));
    return true;
}
