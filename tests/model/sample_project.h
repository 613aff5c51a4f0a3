// Projects for the tests, the fuzzer's seeds and the benchmarks, built
// through the model's own operations as the program builds them.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "model/extrasets.h"
#include "model/workspace.h"

namespace sample {

// Species Si and O, both data formats' settings applied.
inline void apply_settings(model::project& p, int data_format) {
    p.params[0] = data_format;
    p.trun = 0;
    p.prun = 1;
    model::set_species(p, 2);
    p.spec_prop[0] = {14.0, 8.0};
    p.spec_prop[1] = {1.0 / 3.0, 2.0 / 3.0};
    for (int row = 2; row < model::kSpeciesRows; ++row) p.spec_prop[row] = {0.1 * row, -0.2 * row};
    model::name_species(p);
    p.exp_prop[0] = 0.7107;
    p.exp_prop[3] = 0.0661;
    p.filename[0] = "silica.dat";
    p.filename[3] = "";
    p.dialok.fill(1);
    model::init_curve_slots(p);
    p.initok[0] = 1;
    model::name_curves(p, 0);
}

// Stores n points of a smooth curve as curve (r, c) of the active project.
inline void store(model::workspace& w, int r, int c, int n) {
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = 0.001 * i + r;
        y[i] = std::sin(0.01 * i + c);
    }
    model::save_curve(w, n, x.data(), y.data(), r, c);
    w.proj[w.activep].visok[r] = 1;
}

// Curve (r, c) of the project at index p.
inline model::curve_index at(int p, int r, int c) { return {model::project_index{p}, r, c}; }

// A styled curve with some non-default properties and shown extra sets:
// `shown` lists (project index, calculation, curve) of entries to show.
inline void style(model::workspace& w, const model::curve_index& at,
                  const std::vector<model::curve_index>& shown) {
    model::curve& c = w.curve_at(at);
    c.styled = 1;
    c.wsize[0] = 700;
    c.title = "two\nlines";
    c.default_title = 0;
    c.show_title = 1;
    c.datac = {7, 1, 2, 3};
    c.cfile = "/tmp/out.dat";
    model::allocextra(w, at);
    for (const model::curve_index& s : shown) {
        const int e = model::find_entry(c, s);
        if (e < 0) continue;
        c.extrasets[e].shown = 1;
        c.extrasets[e].style.thick = 2.5;
        c.extrasets[e].style.color = {0, 10, 20, 30};
    }
    c.extras_shown = 0;
    for (const model::extraset& e : c.extrasets) c.extras_shown += e.shown;
}

// A project with results in every calculation (normalised at high angle: S(q)
// without the low-r fit's curves), one styled curve per
// calculation with an extra set of its own project.
inline int full_project(model::workspace& w, int data_format, int points = 50) {
    const int p = model::init_project(w);
    apply_settings(w.proj[p], data_format);
    for (int r = 0; r < model::kCalculations; ++r)
        for (int c = 0; c < w.proj[p].numc[r]; ++c)
            if (r != 1 || c < model::kFitCurve) store(w, r, c, points);  // fit curves: the low-r fit's
    style(w, at(p, 1, 1), {at(p, 1, 2), at(p, 2, 0)});
    style(w, at(p, 3, 1), {at(p, 3, 2), at(p, 3, 3)});
    style(w, at(p, 0, 3), {at(p, 1, 0)});
    return p;
}

}  // namespace sample
