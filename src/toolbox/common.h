// Pieces shared by the four tool boxes: refilling widgets from the project,
// the validation table and the sequence that runs a calculation.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "model/firstpeaks.h"

// 1 when the tool box checks of calculation `calc` pass for project `index`;
// otherwise 0, after showing the first failed check's warning when verbose
// is 1.
int validate(int index, int calc, int verbose);

// An experiment parameter in its entry: empty when unset or not shown.
void show_param(GtkWidget* entry, double value, bool shown = true);
// Sets a toggle button without running `handler`: refilling a tool box from
// the project must not reset the values the handler would reset on a click.
void set_active_quietly(GtkWidget* toggle, bool on, GCallback handler);
// The same for the choice of a list.
void set_choice_quietly(GtkWidget* combo, int position, GCallback handler);
// Replaces the text of a result view (monospace 8).
void set_view_text(GtkWidget* view, const std::string& text);
// The calculation's check button: active and sensitive when the tool box has
// data (state 1) and the calculation has results to show.
void set_result_check(int c, int state);
// Shows a first peak in `label`: "First peak of `curve`: 2.07 ± 0.01 Å" (the
// deviation marked when it is the scatter estimate), the position alone
// without a deviation, nothing without a peak.
void show_first_peak(GtkWidget* label, const std::string& curve,
                     const std::optional<model::peak_value>& peak, const std::string& unit);
// True when the curve exists in project p and holds points.
bool has_points(int p, int calculation, int curve);

// Runs calculation c: check off, waiting window, the routine, widgets back;
// then either the two failure dialogs (routine returned 0) or the results
// switched on, the calculation marked complete and the inputs of the
// following calculations that read this result refreshed. Either way the
// tool boxes then show the project as it stands. Returns the routine's result.
int run_calculation(int c, const std::function<int()>& routine);
