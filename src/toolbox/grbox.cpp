// The g(r)/G(r) tool box "grbox".
#include "model/calcargs.h"
#include "model/methods.h"
#include "analysis/tables.h"
#include "toolbox/common.h"
#include "toolbox/methodcontrols.h"
#include "toolbox/toolboxes.h"
#include "curves/registry.h"
#include "project/project.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "toolbox/shellbox.h"
#include "toolbox/sources.h"
#include "base/widgets.h"

namespace {

constexpr int kRmax = 14;  // entries "rmax", "deltar", "df"

// The density the last g(r) run found from the slope of G(r).
double slope_density = 0.0;

// A slope density of 0 or below is no density: G(r) stays, but a g(r)
// computed with it means nothing and is not kept.
void refuse_slope_density() {
    if (model::density_source(active()) != model::kDensitySlope || slope_density > 0) return;
    save_curve(0, nullptr, nullptr, 3, 3);
    active().calcok[3] = 0;
    show_warning("The slope density (" + format_double(slope_density) +
                 " atoms/Å^3) is not positive;\ng(r) computed with it is meaningless.\n"
                 "Only G(r) has been stored.");
}

}  // namespace

void init_gr(int state) {
    project& p = active();
    if (!p.run) state = 0;
    show_source(2);
    const double density = p.exp_prop[model::kExpSlopeDensity];
    set_view_text(widget("grview"), density == kUnset ? "" : format_double(density));
    for (int k = 0; k < 3; ++k) show_param(ui.prop[kRmax + k], active().exp_prop[model::kExpRmax + k], state);
    // The density choice, window and Q limit are the project's too.
    init_gr_transform(state);
    set_result_check(3, state);
    show_shells();
}

int test_gr(int index, int verbose) { return validate(index, 3, verbose); }

void on_Calcgr_released(GtkWidget*, gpointer) {
    if (!has_active_project() || !test_gr(ws.activep, 1)) return;
    const project& p = active();
    CdArgs args = model::cd_args(p);
    args.q = p.curves[3][0].data[0];
    args.f = p.curves[3][0].data[1];
    slope_density = 0.0;
    // The standard deviations and N(r) follow each run.
    if (run_calculation(3, [&args] { return cd(args, interface_callbacks()) && coordination_after_run(); }))
        refuse_slope_density();
}

void displaydens(double density) {
    slope_density = density;
    if (!has_active_project()) return;
    active().exp_prop[model::kExpSlopeDensity] = density > 0 ? density : kUnset;
    set_view_text(widget("grview"), density > 0 ? format_double(density) : "");
}

void on_checkndr_toggled(GtkToggleButton* button, gpointer) {
    if (!has_active_project()) return;
    model::set_density_source(active(), gtk_toggle_button_get_active(button) ? model::kDensitySlope
                                                                             : model::kDensityGiven);
    show_density_source();
    active().calcok[3] = 0;
    mark_active_changed();
}
