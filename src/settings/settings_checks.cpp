// The checks of the settings and the Apply button.
#include <string>
#include <vector>

#include "analysis/tables.h"
#include "model/readiness.h"
#include "model/species_tables.h"
#include "curves/registry.h"
#include "project/project.h"
#include "project/projectview.h"
#include "toolbox/calcswitch.h"
#include "base/messages.h"
#include "base/seam.h"
#include "settings/settings.h"
#include "base/widgets.h"

namespace {

// The species shown in the settings dialog, or -1.
int selected_species_index() {
    // With no species selector yet the result is -1; otherwise it is the selector's active row,
    // which GTK also gives as -1 when nothing is selected.
    const project& p = active();
    return pview(p).spec_combo ? gtk_combo_box_get_active(GTK_COMBO_BOX(pview(p).spec_combo)) : -1;
}

// Shows the warnings, turning the notebook to `page`; 1 when there are none.
int report(const std::vector<std::string>& warnings, int show, GtkWidget* notebook, int page) {
    // With `show` 0 nothing is displayed and only the result is given, so a caller can test
    // silently.
    if (!show) return warnings.empty();
    for (const std::string& w : warnings) {
        show_warning(w);
        if (notebook) gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), page);
    }
    return warnings.empty();
}

}  // namespace

// Every species that fails has its warning.
int test_sample(int index, int show, GtkWidget* notebook) {
    return report(model::sample_warnings(ws.proj[index]), show, notebook, 0);
}

// The first failing experiment setting has its warning.
int test_experiment(int index, int show, GtkWidget* notebook) {
    std::vector<std::string> warnings = model::experiment_warnings(ws.proj[index]);
    if (warnings.size() > 1) warnings.resize(1);
    return report(warnings, show, notebook, 1);
}

void apply_project(GtkWidget*, gpointer) {
    if (!has_active_project()) {
        hide_ProjectSettings();
        return;
    }
    GtkWidget* notebook = widget("ProjectSettingsTabs");
    // A failing check leaves the dialog open on the page of its warning; the experiment checks run
    // only once the sample checks pass.
    if (!test_sample(ws.activep, 1, notebook) || !test_experiment(ws.activep, 1, notebook)) return;
    project& p = active();
    // trun 0 means nothing has changed since the last Apply, so the dialog just closes.
    if (p.trun == 0) {
        hide_ProjectSettings();
        return;
    }
    if (model::concentrations_off(p)) {
        // Yes rescales the concentrations and redisplays the selected species so its entries show
        // the new values; No keeps them as typed.
        switch (seam().ask("Concentrations", model::concentration_question(model::concentration_sum(p)))) {
        case Answer::yes:
            model::normalise_concentrations(p);
            update_sp(selected_species_index());
            break;
        case Answer::no: break;
        case Answer::none: return;  // not answered: nothing applied
        }
    }
    const std::string incomplete =
        model::incomplete_species(p, [&p](int j, int row) { return model::species_value_given(p, j, row); });
    // prun records whether every species has its values; it stays 0 until a later Apply finds none
    // incomplete.
    p.prun = incomplete.empty();
    if (!p.prun) {
        show_warning(incomplete);
        gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), 0);
        return;
    }
    // The first run creates the curve slots; later runs hide the curves of all four calculations,
    // which the new settings make stale.
    if (p.run == 0)
        initcwidgets();
    else
        for (int c = 0; c < 4; ++c) hide_curves(ws.activep, c);
    // Each calculation becomes available (dialok 1) and not done (calcok 0); turnchecks and
    // turnactions then set the check buttons and actions from these flags, so they must come after
    // this loop.
    for (int c = 0; c < 4; ++c) {
        p.dialok[c] = 1;
        p.calcok[c] = 0;
    }
    turnchecks();
    turnactions();
    p.trun = 0;
    mark_active_changed();
    refresh_toolboxes();
    hide_ProjectSettings();
}
