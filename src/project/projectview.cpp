/*
 * Keeps project views in a map keyed by project id. The first `pview` call registers, once, a
 * workspace listener that erases a closed project's entry.
 */
#include "project/projectview.h"

#include <map>

namespace {

std::map<model::project_id, project_view>& views() {
    static std::map<model::project_id, project_view> all;
    return all;
}

void listen() {
    static const bool done = [] {
        ws.add_listener([](const model::event& e) {
            if (e.what == model::event::project_closed) views().erase(e.project);
        });
        return true;
    }();
    (void)done;
}

}  // namespace

project_view& pview(const project& p) {
    listen();
    return views()[p.id];
}

void forget_project_views() { views().clear(); }
