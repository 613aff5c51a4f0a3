/*
 * Resolves extra sets against workspace w, which the returned sources hold by reference and so
 * must outlive them.
 */
#include "plot/render.h"

plot_sources sources_of(const model::workspace& w, int p) {
    plot_sources src;
    if (w.valid_project(p)) src.project_name = w.proj[p].name;
    src.find_set = [&w](const extraset& e) {
        if (!w.curve_exists(e.at)) return plot_set{};
        return plot_set{&w.curve_at(e.at), w.proj[e.at.project.value].name};
    };
    return src;
}
