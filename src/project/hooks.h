// What the project views ask of the layers above them: the curve windows and
// the curve tool box (curves/), the calculation tool boxes (toolbox/) and the
// project settings dialog (settings/). The shell installs the real functions
// at start-up (shell/hooks.cpp); until then each does nothing.
#pragma once

struct project_hooks {
    // Curves of a project: unticks and hides those of calculation rid, frees
    // their points, destroys the project's windows and curve tables, builds
    // the check buttons of calculation rid of the active project.
    void (*hide_curves)(int p, int rid) = [](int, int) {};
    void (*erase_curves)(int p, int rid) = [](int, int) {};
    void (*destroy_curve_widgets)(int p) = [](int) {};
    void (*add_curve_buttons)(int rid) = [](int) {};
    // Collapses expander c of the curve tool box.
    void (*close_expander)(int c) = [](int) {};

    // The calculations' actions, check buttons and tool box windows brought
    // in step with the active project; the tool boxes refilled from it; new
    // curve tables for it.
    void (*turn_switches)() = [] {};
    void (*refresh_toolboxes)() = [] {};
    void (*new_curve_tables)() = [] {};

    // The settings dialog: species j shown (-1 none), the species page and
    // the experiment page refilled (-1 no project), the element labels
    // cleared, a new species selector, Apply, the dialog shown.
    void (*show_spec_info)(int j) = [](int) {};
    void (*update_sp)(int j) = [](int) {};
    void (*update_experiment)(int p) = [](int) {};
    void (*clear_element_labels)() = [] {};
    void (*initcombospec)() = [] {};
    void (*apply_project)() = [] {};
    void (*show_settings)() = [] {};
};

project_hooks& hooks();
