// The S(q) tool box "sqbox".
#include "model/calcargs.h"
#include "model/methods.h"
#include "model/normalise.h"
#include "analysis/tables.h"
#include "toolbox/common.h"
#include "toolbox/methodcontrols.h"
#include "toolbox/toolboxes.h"
#include "base/alloc.h"
#include "project/project.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "toolbox/sources.h"
#include "base/widgets.h"

namespace {

// Index of the recoil list in ui.pbox.
constexpr int kRecoilList = 4;
// Entries of the additive correction.
constexpr int kCorr = 10;

GtkWidget* checkcorr() { return widget("checkcorr"); }

// The settings' arguments with the data of S(q)'s input.
NmArgs run_args(const project& p) {
    // Only the input columns are overwritten; everything else is what nm_args derives from the
    // settings, read when Calc is pressed.
    NmArgs a = model::nm_args(p);
    a.q = p.curves[1][0].data[0];
    a.intensity = p.curves[1][0].data[1];
    return a;
}

}  // namespace

void init_sq(int state) {
    project& p = active();
    if (!p.run) state = 0;
    // The three additive entries pair with the three exp_prop slots starting at kExpAdditive.
    for (int k = 0; k < 3; ++k) show_param(ui.prop[kCorr + k], p.exp_prop[model::kExpAdditive + k], state);
    set_active_quietly(checkcorr(), p.toggles[model::kToggleAdditive], G_CALLBACK(on_checkcorr_toggled));
    // Only the first additive entry follows the toggle.
    gtk_widget_set_sensitive(ui.prop[kCorr], p.toggles[model::kToggleAdditive]);
    init_sq_method(state);
    set_result_check(1, state);
    show_source(0);
    const double k = active().exp_prop[model::kExpConstant];
    set_view_text(widget("ncview"), k == kUnset ? "" : format_result(k));
    const double recoil = active().exp_prop[model::kExpRecoil];
    // Recoil values 1 to 3 select entries 0 to 2 (recoil 2 shows entry 1); other values, or state
    // 0, clear the selection with -1.
    gtk_combo_box_set_active(GTK_COMBO_BOX(ui.pbox[kRecoilList]),
                             state && recoil >= 1 && recoil <= 3 ? static_cast<int>(recoil) - 1 : -1);
}

int test_sq(int index, int verbose) { return validate(index, 1, verbose); }

void on_Calcsq_released(GtkWidget*, gpointer) {
    // Validation runs verbose, so the first problem is shown and nothing runs.
    if (!has_active_project() || !test_sq(ws.activep, 1)) return;
    NmArgs args = run_args(active());
    // The sum rule and the low-r fit find the constant first; S(q) then takes
    // it as given, and g(r) may take the fitted density.
    run_calculation(1, [&args] {
        model::density_fit_result found;
        // A failed constant search stops before nm and leaves the stored fit untouched.
        if (!model::find_constant(active(), args, interface_callbacks(), found)) return 0;
        active().fit = found;
        const int ok = nm(args, interface_callbacks());
        if (ok && found.k > 0.0) displaync(found.k);
        return ok;
    });
    // The result text is redrawn only after a successful run.
    if (active().calcok[1]) show_sq_result(args);
}

void displaync(double constant) {
    if (!has_active_project()) return;
    active().exp_prop[model::kExpConstant] = constant;
    // A zero constant is stored but shown as empty text.
    set_view_text(widget("ncview"), constant == 0 ? "" : format_result(constant));
}

void on_checkcorr_toggled(GtkToggleButton* button, gpointer) {
    if (!has_active_project()) return;
    project& p = active();
    // Toggling in either direction zeroes the additive value and marks S(q) out of date, so it
    // must run again.
    p.exp_prop[model::kExpAdditive] = 0;
    const bool on = gtk_toggle_button_get_active(button);
    gtk_widget_set_sensitive(ui.prop[kCorr], on);
    p.toggles[model::kToggleAdditive] = on;
    entry_show(ui.prop[kCorr], on ? format_double(0) : "");
    p.calcok[1] = 0;
    mark_active_changed();
}
