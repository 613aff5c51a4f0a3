/*
 * Chooses where the input of calculation k + 1 comes from: a file, or an earlier calculation's
 * result as source_of maps the list value. on_set_use_calc stores the choice in usecalc, then
 * either keeps only points backed by a recorded file (use_file) or stores the chosen result as the
 * input (use_result), and refills the tool box. show_source redraws the stored choice without
 * touching any curve. Slot and file button k + 3 and curve row k + 1 belong to the same k.
 */
#include "toolbox/sources.h"

#include <optional>

#include "toolbox/common.h"
#include "toolbox/datafiles.h"
#include "model/readiness.h"
#include "curves/registry.h"
#include "project/project.h"
#include "toolbox/calcswitch.h"
#include "base/messages.h"
#include "base/widgets.h"

namespace {

using model::input_source;
using model::source_of;

// Clears both columns along with the count, so the emptied curve stays consistent.
void drop_points(curve& c) {
    c.ndata = 0;
    c.data[0].clear();
    c.data[1].clear();
}

// Shows the file name and point count, or "(None)" when the curve is empty or no name is recorded;
// an unset name counts as empty.
void show_file_input(int k) {
    const int slot = k + 3;
    const project& p = active();
    const curve& in = p.curves[k + 1][0];
    if (in.ndata == 0 || p.filename[slot].value_or("").empty())
        set_slot_labels(slot, "(None)", "No data");
    else
        print_lines(in.ndata, p.filename[slot].value_or(""), "Q", slot, k + 1, 0);
}

// Unlike a file input, the labels count the result's shown curve and carry no file name.
void show_result_input(int k, const input_source& s) {
    const int slot = k + 3;
    const curve& shown = active().curves[s.calculation][s.shown];
    if (shown.ndata == 0)
        set_slot_labels(slot, "", "No data");
    else
        print_lines(shown.ndata, "", "Q", slot, s.calculation, s.shown);
}

void use_file(int k) {
    project& p = active();
    const int t = k + 1;
    gtk_widget_show(ui.fbut[k + 3]);
    curve& in = p.curves[t][0];
    // An input that did not come from the recorded file is not kept.
    if (in.ndata == 0 || p.filename[k + 3].value_or("").empty()) drop_points(in);
    show_file_input(k);
    hide_curves(ws.activep, t);
    turncheck(t, 0);
}

void use_result(int k, const input_source& s) {
    const int t = k + 1;
    hide_curves(ws.activep, t);
    gtk_widget_hide(ui.fbut[k + 3]);
    show_result_input(k, s);
    const curve& from = active().curves[s.calculation][s.copied];
    // Emptiness is judged on the shown curve, but the points come from the copied one; with no
    // result the input keeps its old points and its check goes off.
    if (active().curves[s.calculation][s.shown].ndata == 0) {
        turncheck(t, 0);
        return;
    }
    save_curve(from.ndata, from.data[0].data(), from.data[1].data(), t, 0);
    // The input no longer holds the file's points.
    active().filename[k + 3].reset();
    turncheck(t, 1);
}

}  // namespace

// Gives -1 when source_of gives no source for the value.
int source_calculation(int k, int value) {
    const std::optional<input_source> s = source_of(k, value);
    return s ? s->calculation : -1;
}

void on_set_use_calc(GtkComboBox* combo, gpointer data) {
    if (!has_active_project()) return;
    const int k = GPOINTER_TO_INT(data);
    project& p = active();
    const int value = gtk_combo_box_get_active(combo);
    // The choice is stored even without a run; then only the labels are reset.
    p.usecalc[k] = value;
    mark_active_changed();
    const std::optional<input_source> s = source_of(k, value);
    if (p.run && value == model::kSourceFile)
        use_file(k);
    else if (p.run && s)
        use_result(k, *s);
    else
        set_slot_labels(k + 3, "(None)", "No data");
    // The tool box shows what the new source gives it.
    if (p.run) initcalcs(k + 1, 1);
}

void show_source(int k) {
    const project& p = active();
    const int value = p.usecalc[k];
    // Showing the choice is not making it: the input and the results stay.
    set_choice_quietly(ui.cdof[k], value, G_CALLBACK(on_set_use_calc));
    const std::optional<input_source> s = source_of(k, value);
    if (p.run && value == model::kSourceFile) {
        gtk_widget_show(ui.fbut[k + 3]);
        show_file_input(k);
    } else if (p.run && s) {
        gtk_widget_hide(ui.fbut[k + 3]);
        show_result_input(k, *s);
    } else {
        set_slot_labels(k + 3, "(None)", "No data");
    }
}
