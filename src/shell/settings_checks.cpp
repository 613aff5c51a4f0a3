// The checks of the settings and the Apply button.
#include "analysis/tables.h"
#include "plot/registry.h"
#include "project/project.h"
#include "shell/calcswitch.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/widgets.h"

namespace {

void report(int show, GtkWidget* notebook, int page, const char* message) {
    if (!show) return;
    show_warning(message);
    if (notebook) gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), page);
}

struct ExperimentCheck {
    int index;      // in exp_prop
    bool positive;  // > 0 rather than >= 0
    const char* warning;
};

const ExperimentCheck kExperimentChecks[] = {
    {0, true, "The wavelenght must be > 0.0 Å\nPlease check this parameter"},
    {1, false, "The linear absorption (sample) must be >= 0.0 μt\nPlease check this parameter"},
    {2, false, "The linear absorption (substrate/cell) must be >= 0.0 μt\nPlease check this parameter"},
    {3, false, "The sample density must be >= 0.0 atoms/Å^3\nPlease check this parameter"},
    {4, false, "The detector time must be >= 0.0 s\nPlease check this parameter"},
    {12, true, "Please select the experimental geometry"},
    {13, true, "Please select the polarizartion type"},
    {14, true, "Please select the compton scattering"},
};

}  // namespace

int checkchemistry() {
    const project& p = active();
    for (int j = 0; j < p.nspec; ++j)
        for (int row : {0, 1, 2, 3, 4})
            if (p.spec_prop[row][j] == 0.0) return 0;
    return 1;
}

int test_sample(int index, int show, GtkWidget* notebook) {
    const project& p = ws.proj[index];
    if (p.nspec < 1) {
        report(show, notebook, 0, "The number of chemcial species must be > 0\nPlease check this parameter");
        return 0;
    }
    int ok = 1;
    for (int j = 0; j < p.nspec; ++j) {
        const double z = p.spec_prop[0][j];
        if (z > 0 && p.spec_prop[1][j] <= 0) {
            report(show, notebook, 0, "The atomic concentration must be > 0.0 for all species\nPlease check this parameter");
            ok = 0;
        } else if (z <= 0) {
            report(show, notebook, 0, "The atomic number must be set for all species\nPlease check this parameter");
            ok = 0;
        }
    }
    return ok;
}

int test_experiment(int index, int show, GtkWidget* notebook) {
    const project& p = ws.proj[index];
    for (const ExperimentCheck& check : kExperimentChecks) {
        const double v = p.exp_prop[check.index];
        if (check.positive ? v > 0 : v >= 0) continue;
        report(show, notebook, 1, check.warning);
        return 0;
    }
    return 1;
}

void apply_project(GtkWidget*, gpointer) {
    if (!has_active_project()) {
        hide_ProjectSettings();
        return;
    }
    GtkWidget* notebook = widget("ProjectSettingsTabs");
    if (!test_sample(ws.activep, 1, notebook) || !test_experiment(ws.activep, 1, notebook)) return;
    project& p = active();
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
    if (p.run == 0)
        initcwidgets();
    else
        for (int c = 0; c < 4; ++c) hide_curves(ws.activep, c);
    for (int c = 0; c < 4; ++c) {
        p.dialok[c] = 1;
        p.calcok[c] = 0;
    }
    turnchecks();
    turnactions();
    p.trun = 0;
    refresh_toolboxes();
    hide_ProjectSettings();
}
