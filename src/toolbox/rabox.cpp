// The data correction tool box "rabox".
#include <iostream>
#include <tuple>

#include "model/calcargs.h"
#include "analysis/tables.h"
#include "toolbox/common.h"
#include "toolbox/datafiles.h"
#include "toolbox/toolboxes.h"
#include "curves/registry.h"
#include "project/project.h"
#include "toolbox/calcswitch.h"
#include "base/messages.h"
#include "base/widgets.h"

namespace {

// Index of the smoothing level list in ui.pbox.
constexpr int kSmoothingList = 3;

GtkWidget* formatbox() { return widget("formatbox"); }
GtkWidget* smoothing() { return widget("smoothing"); }

// Shows slot 0's file button and labels: the button is usable only once a data format is chosen,
// and the name and point count appear only with data present, a chosen format and points loaded,
// else "(None)".
void show_raw_file(int state) {
    const project& p = active();
    const bool has_format = p.params[model::kParamDataFormat] >= 0;
    gtk_widget_set_sensitive(ui.fbut[0], has_format);
    if (state && has_format && has_points(ws.activep, 0, 0))
        print_lines(p.curves[0][0].ndata, p.filename[0].value_or("").empty() ? "(None)" : *p.filename[0],
                    slot_abscissa(0), 0, 0, 0);
    else
        set_slot_labels(0, "(None)", "");
}

// Background (which 0) or substrate/cell (which 1) switch and its slot.
void show_correction_file(int which, int state) {
    // Background and substrate/cell sit in slots 1 and 2, matching curves[0][1] and curves[0][2].
    const int slot = which + 1;
    const project& p = active();
    GtkWidget* toggle = ui.filechk[which];
    // Without data the switch is turned off and both the switch and the file button are locked.
    if (!state) {
        set_slot_labels(slot, "(None)", "");
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(toggle), FALSE);
        gtk_widget_set_sensitive(ui.fbut[slot], FALSE);
        gtk_widget_set_sensitive(toggle, FALSE);
        return;
    }
    gtk_widget_set_sensitive(toggle, TRUE);
    // The background and substrate/cell switches are adjacent entries of toggles, so
    // kToggleBackground + which picks either.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(toggle), active().toggles[model::kToggleBackground + which]);
    const bool on = p.toggles[model::kToggleBackground + which];
    gtk_widget_set_sensitive(ui.fbut[slot], on);
    if (on && has_points(ws.activep, 0, slot))
        print_lines(p.curves[0][slot].ndata, p.filename[slot].value_or(""), slot_abscissa(slot), slot, 0, slot);
    else
        set_slot_labels(slot, "(None)", "");
}

// Set quietly because on_smoothing_toggled would reset the stored level to 0 and clear the list.
void show_smoothing(int state) {
    const project& p = active();
    set_active_quietly(smoothing(), p.toggles[model::kToggleSmoothing], G_CALLBACK(on_smoothing_toggled));
    gtk_widget_set_sensitive(smoothing(), state);
    GtkWidget* box = ui.pbox[kSmoothingList];
    gtk_widget_set_sensitive(box, state && p.toggles[model::kToggleSmoothing]);
    const double level = p.exp_prop[model::kExpSmoothing];
    // Levels 1 to 3 map to list rows 0 to 2 (level 2 selects row 1); any other level, such as the
    // 0 left by a toggle, selects nothing.
    gtk_combo_box_set_active(GTK_COMBO_BOX(box), level >= 1 && level <= 3 ? static_cast<int>(level) - 1 : -1);
}

// The mode's sets whose point count differs from the raw data's.
bool point_counts_differ(const project& p, int mode) {
    // Bit 1 of mode stands for the background set and bit 2 for the substrate/cell set; mode 3
    // compares both with the raw data's count.
    const int n = p.curves[0][0].ndata;
    return ((mode & 1) && p.curves[0][1].ndata != n) || ((mode & 2) && p.curves[0][2].ndata != n);
}

// The settings' arguments with the data of the correction's input slots.
DrArgs run_args(const project& p) {
    DrArgs a = model::dr_args_with_data(p);
    a.trace = &std::cout;  // the diagnostic trace goes to standard output
    return a;
}

}  // namespace

void init_ra(int state) {
    const project& p = active();
    // Quietly: the format list's own handler calls this function.
    const int formats = gtk_tree_model_iter_n_children(
        gtk_combo_box_get_model(GTK_COMBO_BOX(formatbox())), nullptr);
    // A stored format outside the list's rows shows as no choice.
    const int format = p.params[model::kParamDataFormat] >= 0 && p.params[model::kParamDataFormat] < formats ? p.params[model::kParamDataFormat] : -1;
    set_choice_quietly(formatbox(), format, G_CALLBACK(on_formatbox_changed));
    // A project that has not run is shown as holding no data, whatever state the caller passes.
    if (!p.run) state = 0;
    show_raw_file(state);
    show_correction_file(0, state);
    show_correction_file(1, state);
    show_smoothing(state);
    set_result_check(0, state);
}

int test_ra(int index, int verbose) { return validate(index, 0, verbose); }

void on_Correctdata_released(GtkWidget*, gpointer) {
    if (!has_active_project() || !test_ra(ws.activep, 1)) return;
    const DrArgs args = run_args(active());
    // The warning comes before the run and does not stop it.
    if (point_counts_differ(active(), args.mode))
        show_warning("The number of data points changes between data sets\nYou might want to check this");
    if (!run_calculation(0, [&args] { return dr(args, interface_callbacks()); })) return;
    // Said once the correction is done: a set that does not cover the
    // sample is refused by the correction itself.
    const std::size_t used = args.x.empty() ? 0 : args.x.size() - 1;
    // Each entry pairs a mode bit with that set's abscissae and its name in the message.
    for (const auto& [set, x, name] : {std::tuple{1, &args.background_x, "background"},
                                       std::tuple{2, &args.cell_x, "substrate/cell"}})
        if ((args.mode & set) && !same_abscissae(args.x, *x, used))
            show_warning(std::string("The ") + name +
                         " is interpolated onto the abscissae of the sample\n(they differ)");
}

void on_formatbox_changed(GtkComboBox* combo, gpointer) {
    if (!has_active_project()) return;
    project& p = active();
    const int format = gtk_combo_box_get_active(combo);
    // Choosing the format already stored changes nothing.
    if (format == p.params[model::kParamDataFormat]) return;
    mark_active_changed();
    if (format < 0) {
        gtk_widget_set_sensitive(ui.fbut[0], FALSE);
    } else {
        // The format is stored before init_ra so that the list and the file button are refilled
        // from it.
        p.params[model::kParamDataFormat] = format;
        gtk_widget_set_sensitive(ui.fbut[0], TRUE);
    }
    p.filename[0].reset();
    set_slot_labels(0, "(None)", "");
    init_ra(0);
    p.initok[0] = 1;
    // The loaded points keep their values, only their reading changes: they
    // stay (and still count as data) until a new file is loaded.
    if (p.run) initra(1);
    turncheck(0, 0);
    // The correction result no longer matches the format and must be computed again.
    p.calcok[0] = 0;
    if (p.run) hide_curves(ws.activep, 0);
}

void on_smoothing_toggled(GtkToggleButton* button, gpointer) {
    if (!has_active_project()) return;
    project& p = active();
    // Each toggle clears the level, so the user must pick one again from the list, which is usable
    // only while smoothing is on.
    p.exp_prop[model::kExpSmoothing] = 0;
    GtkWidget* box = ui.pbox[kSmoothingList];
    gtk_combo_box_set_active(GTK_COMBO_BOX(box), -1);
    const bool on = gtk_toggle_button_get_active(button);
    gtk_widget_set_sensitive(box, on);
    p.toggles[model::kToggleSmoothing] = on;
    p.calcok[0] = 0;
    mark_active_changed();
}
