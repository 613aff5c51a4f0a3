#include "curves/curveview.h"

#include <map>
#include <tuple>

#include "curves/curvewin.h"
#include "project/project.h"

namespace {

using view_key = std::tuple<int, int, int>;

std::map<view_key, curve_view>& views() {
    static std::map<view_key, curve_view> all;
    return all;
}

void rearm_button(GtkWidget* button, bool sensitive) {
    if (!button) return;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), FALSE);
    gtk_widget_set_sensitive(button, sensitive);
}

void on_curve_stored(const model::event& e) {
    const auto v = views().find({e.project_id, e.r, e.c});
    if (v == views().end()) return;
    destroy_curve_window(v->second);
    const int p = model::proj_by_id(ws, e.project_id);
    rearm_button(v->second.button, ws.curve_exists(p, e.r, e.c) && ws.proj[p].curves[e.r][e.c].ndata > 0);
}

void on_saving(int project_id) {
    for (auto& [key, v] : views())
        if (std::get<0>(key) == project_id && v.window) {
            const int p = model::proj_by_id(ws, project_id);
            const auto [id, r, c] = key;
            if (ws.curve_exists(p, r, c)) read_plot_size(ws.proj[p].curves[r][c], v);
        }
}

void drop_project(int project_id) {
    auto& all = views();
    for (auto v = all.begin(); v != all.end();) {
        if (std::get<0>(v->first) != project_id) {
            ++v;
            continue;
        }
        destroy_curve_window(v->second);
        v = all.erase(v);
    }
}

void listen() {
    static const bool done = [] {
        ws.add_listener([](const model::event& e) {
            switch (e.what) {
            case model::event::curve_stored: on_curve_stored(e); break;
            case model::event::curve_edited:
                update_curve(model::proj_by_id(ws, e.project_id), e.r, e.c);
                break;
            case model::event::project_closed: drop_project(e.project_id); break;
            case model::event::saving: on_saving(e.project_id); break;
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
    const int id = ws.proj[p].id;
    curve_view& v = views()[{id, r, c}];
    v.id = {id, r, c};
    return v;
}

curve_view* find_view(const curve_triple* id) {
    if (!id) return nullptr;
    const auto v = views().find({id->p, id->r, id->c});
    return v == views().end() ? nullptr : &v->second;
}

void forget_curve_views() { views().clear(); }
