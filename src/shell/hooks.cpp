// The calls that run from a lower folder of the desktop program to a higher
// one, installed once at start-up: the project views reach the curve windows,
// the tool boxes and the settings dialog, the curve windows reach the editors.
#include "shell/startup.h"

#include "curves/curvetbox.h"
#include "curves/hooks.h"
#include "curves/registry.h"
#include "editor/datatable.h"
#include "editor/editor.h"
#include "project/hooks.h"
#include "settings/settings.h"
#include "toolbox/calcswitch.h"

void install_hooks() {
    project_hooks& h = hooks();
    h.hide_curves = hide_curves;
    h.erase_curves = erase_curves;
    h.destroy_curve_widgets = destroy_curve_widgets;
    h.add_curve_buttons = add_curve_buttons;
    h.close_expander = close_expander;
    h.turn_switches = [] {
        turnactions();
        turnchecks();
        turndialog();
    };
    h.refresh_toolboxes = refresh_toolboxes;
    h.new_curve_tables = new_curve_tables;
    h.show_spec_info = show_spec_info;
    h.update_sp = update_sp;
    h.update_experiment = update_experiment;
    h.clear_element_labels = clear_element_labels;
    h.initcombospec = initcombospec;
    h.apply_project = [] { apply_project(); };
    h.show_settings = show_ProjectSettings;

    curve_hooks& e = editor_hooks();
    e.edit_curve = edit_curve;
    e.edit_data = edit_data;
}
