/*
 * Keeps the views of curves in one map keyed by curve identity and keeps that map in step with the
 * workspace. view_of makes a view on first request and registers the workspace listener once. The
 * listener destroys a curve's window and re-arms its button when a result is stored, redraws
 * edited curves, erases the views of a closed project, and reads plot sizes before a save. Entries
 * in a std::map do not move when others are added or erased, so handlers may keep pointers to a
 * view's identity.
 */
#include "curves/curveview.h"

#include <map>

#include "curves/curvewin.h"
#include "project/project.h"

namespace {

std::map<model::curve_id, curve_view>& views() {
    static std::map<model::curve_id, curve_view> all;
    return all;
}

void rearm_button(GtkWidget* button, bool sensitive) {
    if (!button) return;
    // The button is unticked first, then made sensitive only if the curve exists and has data
    // points.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), FALSE);
    gtk_widget_set_sensitive(button, sensitive);
}

void on_curve_stored(const model::event& e) {
    const auto v = views().find(e.curve());
    if (v == views().end()) return;
    destroy_curve_window(v->second);
    const int p = model::proj_by_id(ws, e.project);
    rearm_button(v->second.button, ws.curve_exists(p, e.r, e.c) && ws.proj[p].curves[e.r][e.c].ndata > 0);
}

void on_saving(model::project_id project) {
    for (auto& [key, v] : views())
        if (key.project == project && v.window) {
            const model::curve_index at{model::project_index{model::proj_by_id(ws, project)}, key.r, key.c};
            if (ws.curve_exists(at)) read_plot_size(ws.curve_at(at), v);
        }
}

void drop_project(model::project_id project) {
    auto& all = views();
    for (auto v = all.begin(); v != all.end();) {
        if (v->first.project != project) {
            ++v;
            continue;
        }
        destroy_curve_window(v->second);
        v = all.erase(v);
    }
}

void listen() {
    // The static's initializer runs once, so the listener is registered only on the first call.
    static const bool done = [] {
        ws.add_listener([](const model::event& e) {
            switch (e.what) {
            case model::event::curve_stored: on_curve_stored(e); break;
            case model::event::curve_edited:
                update_curve({model::project_index{model::proj_by_id(ws, e.project)}, e.r, e.c});
                break;
            case model::event::project_closed: drop_project(e.project); break;
            case model::event::saving: on_saving(e.project); break;
            default: break;
            }
        });
        return true;
    }();
    (void)done;
}

}  // namespace

curve_view& view_of(int p, int r, int c) {
    listen();
    const model::curve_id id{ws.proj[p].id, r, c};
    // The view is created on first request; its identity is written each time.
    curve_view& v = views()[id];
    v.id = id;
    return v;
}

curve_view* find_view(const model::curve_id* id) {
    if (!id) return nullptr;
    const auto v = views().find(*id);
    return v == views().end() ? nullptr : &v->second;
}

void forget_curve_views() { views().clear(); }
