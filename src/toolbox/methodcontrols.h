// The controls of the normalisation methods and density sources beyond the
// plain two of each: the method switches and the end of the low-r fit in the
// S(q) tool box with what the sum rule and the fit found, and in the g(r)
// tool box the window and Q limit of the transform and the fitted density as
// a third source.
#pragma once

#include <gtk/gtk.h>

#include "analysis/normalisation.h"

// Connect the entries, list and switch these controls add.
void connect_sq_method();
void connect_gr_transform();

// Refill from the active project (state 0 no data, 1 data present).
void init_sq_method(int state);
void init_gr_transform(int state);

// After a successful S(q) run with `args` (its corrected intensity and
// settings): for the sum rule, the high angle constant to compare with; then
// the result text from the project.
void show_sq_result(const NmArgs& args);
// The density switches of g(r) as the project has them.
void show_density_source();
