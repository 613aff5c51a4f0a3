// The bending correction tool box "bqbox".
#include "model/calcargs.h"
#include "toolbox/common.h"
#include "toolbox/toolboxes.h"
#include "project/project.h"
#include "base/messages.h"
#include "toolbox/sources.h"
#include "base/widgets.h"

namespace {

constexpr int kBendingPoint = 13;  // entry "bcpv"

}  // namespace

// Without a run the state is forced to 0, so the bending point entry is blanked and made
// insensitive and the result check is switched off.
void init_bq(int state) {
    project& p = active();
    if (!p.run) state = 0;
    show_source(1);
    show_param(ui.prop[kBendingPoint], active().exp_prop[model::kExpQBend], state);
    gtk_widget_set_sensitive(ui.prop[kBendingPoint], state);
    set_result_check(2, state);
}

int test_bq(int index, int verbose) { return validate(index, 2, verbose); }

void on_Calcbq_released(GtkWidget*, gpointer) {
    if (!has_active_project() || !test_bq(ws.activep, 1)) return;
    const project& p = active();
    ZdArgs args = model::zd_args(p);
    // Curve 0 of calculation 2 supplies both columns: data[0] as x and data[1] as y.
    args.x = p.curves[2][0].data[0];
    args.y = p.curves[2][0].data[1];
    // args is captured by reference; run_calculation calls the routine directly before returning,
    // so args is still alive.
    run_calculation(2, [&args] { return zd(args, interface_callbacks()); });
}
