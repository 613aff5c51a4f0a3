// The data table of a 30000-point curve, run under a display (xvfb-run):
// opening it (list filled before the view sees it, rows of one fixed height)
// and Apply should each stay within three times BM_fill_store_reference,
// which fills a plain list with the same rows and does nothing else.
#include <gtk/gtk.h>

#include <benchmark/benchmark.h>

#include <cmath>

#include "editor/datatable.h"
#include "project/project.h"

namespace {

constexpr int kPoints = 30000;

table_points bench_points() {
    table_points p;
    for (int i = 0; i < kPoints; ++i) {
        const double r = 30.0 * i / (kPoints - 1);
        p.x.push_back(r);
        p.y.push_back(std::sin(4 * r) * std::exp(-r / 8) * 3 - 0.05 * r);
    }
    return p;
}

bool toolkit_ready() {
    static const bool ready = gtk_init_check(nullptr, nullptr);
    return ready;
}

void flush_events() {
    while (gtk_events_pending()) gtk_main_iteration();
}

// One project whose G(r) holds the points.
model::curve_id bench_curve() {
    reset_projects();
    project p = model::new_project(model::project_id{1}, "Project N° 0");
    model::init_curve_slots(p);
    model::curve& c = p.curves[3][1];
    c.x_axis_title = "r [Å]";
    const table_points points = bench_points();
    c.ndata = kPoints;
    c.data[0] = points.x;
    c.data[1] = points.y;
    ws.proj.push_back(std::move(p));
    ws.activep = 0;
    return {model::project_id{1}, 3, 1};
}

void BM_fill_store_reference(benchmark::State& state) {
    if (!toolkit_ready()) return state.SkipWithError("no display");
    const table_points points = bench_points();
    for (auto _ : state) {
        GtkListStore* list = gtk_list_store_new(3, G_TYPE_INT, G_TYPE_DOUBLE, G_TYPE_DOUBLE);
        for (int i = 0; i < kPoints; ++i)
            gtk_list_store_insert_with_values(list, nullptr, -1, 0, i + 1, 1, points.x[i], 2,
                                              points.y[i], -1);
        benchmark::DoNotOptimize(list);
        state.PauseTiming();
        g_object_unref(list);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_fill_store_reference)->Unit(benchmark::kMillisecond);

// From the menu item to the window shown and drawn.
void BM_open_table(benchmark::State& state) {
    if (!toolkit_ready()) return state.SkipWithError("no display");
    const model::curve_id key = bench_curve();
    for (auto _ : state) {
        data_table* t = open_data_table(key);
        flush_events();
        state.PauseTiming();
        cancel_changes(*t);
        flush_events();
        state.ResumeTiming();
    }
    reset_projects();
}
BENCHMARK(BM_open_table)->Unit(benchmark::kMillisecond);

// From Apply to the points stored and the window gone.
void BM_apply_table(benchmark::State& state) {
    if (!toolkit_ready()) return state.SkipWithError("no display");
    const model::curve_id key = bench_curve();
    for (auto _ : state) {
        state.PauseTiming();
        data_table* t = open_data_table(key);
        flush_events();
        state.ResumeTiming();
        validate_changes(*t);
        flush_events();
    }
    reset_projects();
}
BENCHMARK(BM_apply_table)->Unit(benchmark::kMillisecond);

}  // namespace
