// The checks of the settings and the Apply button.
#include "analysis/tables.h"
#include "model/readiness.h"
#include "plot/registry.h"
#include "project/project.h"
#include "shell/calcswitch.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/widgets.h"

namespace {

// Does nothing when show is 0. Otherwise it warns and, if a notebook is given, turns it to `page`
// so the user lands on the tab that holds the faulty setting.
void report(int show, GtkWidget* notebook, int page, const char* message) {
    if (!show) return;
    show_warning(message);
    if (notebook) gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), page);
}

}  // namespace

// Returns 0 as soon as any of the first five property rows of any species holds exactly 0.0, and 1
// otherwise. With nspec 0 the loops never run and it returns 1.
int checkchemistry() {
    const project& p = active();
    for (int j = 0; j < p.nspec; ++j)
        for (int row : {0, 1, 2, 3, 4})
            if (p.spec_prop[row][j] == 0.0) return 0;
    return 1;
}

// Every failed sample check is reported, each on page 0, so one call with show set may raise
// several warnings. The result is 0 if any check failed.
int test_sample(int index, int show, GtkWidget* notebook) {
    int ok = 1;
    for (const model::check& c : model::sample_checks(ws.proj[index]))
        if (!c.passed) {
            report(show, notebook, 0, c.warning);
            ok = 0;
        }
    return ok;
}

// Unlike test_sample, only the first failed experiment check is warned about, on page 1.
int test_experiment(int index, int show, GtkWidget* notebook) {
    const char* warning = model::first_failure(model::experiment_checks(ws.proj[index]));
    if (warning) report(show, notebook, 1, warning);
    return warning ? 0 : 1;
}

void apply_project(GtkWidget*, gpointer) {
    if (!has_active_project()) {
        hide_ProjectSettings();
        return;
    }
    GtkWidget* notebook = widget("ProjectSettingsTabs");
    // The experiment checks run only when the sample checks pass, because `||` stops at the first
    // failure.
    if (!test_sample(ws.activep, 1, notebook) || !test_experiment(ws.activep, 1, notebook)) return;
    project& p = active();
    // When trun is 0 the dialog closes without touching the curves or the calculation flags.
    if (p.trun == 0) {
        hide_ProjectSettings();
        return;
    }
    p.prun = checkchemistry();
    if (!p.prun) {
        show_warning("Some properties of the chemical species are incomplete\nPlease check these parameters");
        gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), 0);
        return;
    }
    // On the first Apply, initcwidgets creates the curve slots and tables and sets run to 1. On
    // later ones, the curves of all four calculations are hidden instead.
    if (p.run == 0)
        initcwidgets();
    else
        for (int c = 0; c < 4; ++c) hide_curves(ws.activep, c);
    // All four actions become available and all four results are marked stale, so turnactions
    // enables every action.
    for (int c = 0; c < 4; ++c) {
        p.dialok[c] = 1;
        p.calcok[c] = 0;
    }
    turnchecks();
    turnactions();
    // trun is cleared only after the state is rebuilt, so a second Apply with nothing changed just
    // closes the dialog.
    p.trun = 0;
    refresh_toolboxes();
    hide_ProjectSettings();
}
