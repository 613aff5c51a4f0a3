// What the property entries and lists store into the active project.
#include <cmath>

#include "analysis/tables.h"
#include "base/alloc.h"
#include "curves/registry.h"
#include "curves/curveview.h"
#include "project/project.h"
#include "project/projectview.h"
#include "toolbox/calcswitch.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "settings/settings.h"
#include "model/species_tables.h"
#include "base/widgets.h"

namespace {

int selected_species() {
    const project& p = active();
    if (!pview(p).spec_combo) return -1;
    const int j = gtk_combo_box_get_active(GTK_COMBO_BOX(pview(p).spec_combo));
    return j < p.nspec ? j : -1;
}

void set_species_count(GtkWidget* entry, double v) {
    project& p = active();
    if (!(v > 0 && v < 11)) {
        show_info("Number of species must be between 1 and 10");
    } else if (static_cast<int>(v) != p.nspec) {
        p.nspec = static_cast<int>(v);
        prepspec();
        initcombospec();
        p.trun = 1;
        mark_active_changed();
    }
    update_entry_int(entry, p.nspec);
}

void set_atomic_number(int j, double v) {
    project& p = active();
    if (!(v > 0 && v < 99)) {
        show_info("Atomic number must be between 1 and 98");
        return;
    }
    const int z = static_cast<int>(v);
    p.spec_prop[model::kRowZ][j] = z;
    p.spec_symbol[j] = atsym[z - 1];
    p.spec_name[j] = element[z - 1];
    gtk_label_set_text(GTK_LABEL(ui.sylab), p.spec_symbol[j].c_str());
    gtk_label_set_text(GTK_LABEL(ui.ellab), p.spec_name[j].c_str());
    update_rx(j);
    // Untyped f' and f'' follow the element once the wavelength is known.
    if (p.exp_prop[model::kExpWavelength] > 0.0) model::fill_from_tables(p, false);
}

// Stores `v` into row `row` of species j unless `refused` names the reason;
// f' and f'' stored so are typed.
void store_unless(int row, int j, double v, const char* refused) {
    if (refused) {
        show_info(refused);
        return;
    }
    active().spec_prop[row][j] = v;
    if (row == model::kRowFp || row == model::kRowFpp) model::set_species_source(active(), j, {false, 0.0});
}

void set_species_property(int id, double v) {
    const int j = selected_species();
    if (j < 0) return;
    project& p = active();
    if (v != p.spec_prop[species_row_of_entry(id)][j]) {
        p.trun = 1;
        mark_active_changed();
        switch (id) {
        case 1: set_atomic_number(j, v); break;
        case 2: store_unless(model::kRowConcentration, j, v, v <= 0 ? "Species concentration must be > 0.0" : nullptr); break;
        case 3: store_unless(model::kRowFp, j, v, std::fabs(v) > 100 ? "Abs(f') must be =< 100.0" : nullptr); break;
        case 4: store_unless(model::kRowFpp, j, v, std::fabs(v) > 100 ? "Abs(f'') must be =< 100.0" : nullptr); break;
        }
    }
    update_sp(j);
}

void set_experiment_property(GtkWidget* entry, int id, double v) {
    double& stored = active().exp_prop[exp_slot_of_entry(id)];
    if (v != stored) {
        stored = v;
        mark_active_changed();
        // A new distance grid makes the shown g(r) curves obsolete; the input
        // curve stays available.
        if (id == 14 || id == 15) {
            hide_curves(ws.activep, 3);
            if (ws.curve_exists(ws.activep, 3, 0) && view_of(ws.activep, 3, 0).button)
                gtk_widget_set_sensitive(view_of(ws.activep, 3, 0).button, TRUE);
        }
        set_calc_false(id);
        if (id == kFirstExpEntry) refresh_from_tables();
    }
    entry_show(entry, stored == kUnset ? "" : format_double(stored));
}

}  // namespace

void set_prop(GtkWidget* entry, gpointer data) {
    // Leaving an entry the user did not edit stores nothing: the text shown
    // for a stored value (six decimals, or empty when unset) is not re-read.
    if (!has_active_project() || !entry_edited(entry)) return;
    const int id = GPOINTER_TO_INT(data);
    const double v = read_number(gtk_entry_get_text(GTK_ENTRY(entry)));
    if (id == 0)
        set_species_count(entry, v);
    else if (id <= 4)
        set_species_property(id, v);
    else
        set_experiment_property(entry, id, v);
}

gboolean to_set_prop(GtkWidget* entry, GdkEventFocus*, gpointer id) {
    MessagesAfterFocusChange later;
    set_prop(entry, id);
    return FALSE;
}

void propbox_changed(GtkComboBox* combo, gpointer data) {
    const int position = gtk_combo_box_get_active(combo);
    if (!has_active_project() || position < 0) return;
    const int id = GPOINTER_TO_INT(data);
    project& p = active();
    double& stored = p.exp_prop[exp_slot_of_list(id)];
    if (position + 1 == stored) return;
    stored = position + 1;
    mark_active_changed();
    if (id <= 2)
        p.trun = 1;
    else
        p.calcok[id == 3 ? 0 : 1] = 0;  // smoothing: data correction; recoil: S(q)
}
