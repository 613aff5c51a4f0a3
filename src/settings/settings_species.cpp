// The sample page: the species selector and the properties of one species.
#include "analysis/tables.h"
#include "base/alloc.h"
#include "project/project.h"
#include "project/projectview.h"
#include "base/numbers.h"
#include "settings/settings.h"
#include "base/widgets.h"

namespace {

// Entries 1 to 4 of ui.prop: atomic number, concentration, f' and f''.
void set_species_entries_sensitive(bool on) {
    for (int id = 1; id <= 4; ++id) gtk_widget_set_sensitive(ui.prop[id], on);
}

}  // namespace

void clear_element_labels() {
    gtk_label_set_text(GTK_LABEL(ui.ellab), "");
    gtk_label_set_text(GTK_LABEL(ui.sylab), "");
}

// Runs after nspec changes: the old selector is destroyed and every per-species table is sized to
// the new count, so initcombospec must follow to give a selector again.
void prepspec() {
    project& p = active();
    if (pview(p).spec_combo) gtk_widget_destroy(pview(p).spec_combo);
    pview(p).spec_combo = nullptr;
    p.spec_symbol.assign(p.nspec, "");
    p.spec_name.assign(p.nspec, "");
    p.spec_source.clear();
    // Each property row gets a fresh array of nspec values; the old values are not carried over.
    for (auto& row : p.spec_prop) row = allocdouble(p.nspec);
}

void initcombospec() {
    project& p = active();
    GtkWidget* combo = gtk_combo_box_text_new();
    for (int i = 1; i <= p.nspec; ++i)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), format_int(i).c_str());
    gtk_fixed_put(GTK_FIXED(widget("BoxFixed")), combo, 0, 0);
    gtk_widget_set_sensitive(combo, TRUE);
    pview(p).spec_combo = combo;
    // The handler is connected before row 0 is selected below, so that selection runs
    // on_species_get and fills the page for species 0.
    g_signal_connect(combo, "changed", G_CALLBACK(on_species_get), nullptr);
    gtk_widget_show(combo);
    // Every species value went with the old selector: show an empty species
    // until one is selected (none is when the count is 0).
    show_spec_info(-1);
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), 0);
}

void on_species_get(GtkComboBox* combo, gpointer) {
    const int j = gtk_combo_box_get_active(combo);
    if (j < 0 || !has_active_project() || j >= active().nspec) return;
    set_species_entries_sensitive(true);
    for (GtkWidget* label : ui.rxlab) gtk_widget_set_sensitive(label, TRUE);
    show_spec_info(j);
}

void show_spec_info(int j) {
    // An atomic number of 0 means no element has been chosen for the species, shown as blank
    // entries and labels.
    if (j < 0 || active().spec_prop[model::kRowZ][j] == 0) {
        clear_element_labels();
        update_sp(-1);
        return;
    }
    gtk_label_set_text(GTK_LABEL(ui.ellab), active().spec_name[j].c_str());
    gtk_label_set_text(GTK_LABEL(ui.sylab), active().spec_symbol[j].c_str());
    update_sp(j);
}

void update_sp(int j) {
    if (j < 0) {
        for (int id = 1; id <= 4; ++id) entry_show(ui.prop[id], "");
        // With no species shown, the entries stay usable only while the project has at least one
        // species.
        set_species_entries_sensitive(has_active_project() && active().nspec > 0);
    } else {
        const project& p = active();
        update_entry_int(ui.prop[1], static_cast<int>(p.spec_prop[model::kRowZ][j]));
        for (int id = 2; id <= 4; ++id) update_entry_double(ui.prop[id], p.spec_prop[species_row_of_entry(id)][j]);
        set_species_entries_sensitive(true);
    }
    show_species_source(j);
    update_rx(j);
}

void update_rx(int j) {
    // For j = -1, z is 0, so only the labels are blanked and nothing is written to the project.
    const int z = j < 0 ? 0 : static_cast<int>(active().spec_prop[model::kRowZ][j]);
    // A species without a valid atomic number has no coefficients yet.
    const bool known = z >= 1 && z <= kFormFactorElements;
    for (int k = 0; k < kCoeffs; ++k) {
        // Keeps the stored coefficients in step with the atomic number: z = 6 stores column 5 of
        // each rxparameters row, and an unknown z stores 0.0.
        if (j >= 0) active().spec_prop[model::kRowFormFactors + k][j] = known ? rxparameters[k][z - 1] : 0.0;
        const std::string text = known ? format_double(rxparameters[k][z - 1]) : "";
        gtk_label_set_text(GTK_LABEL(ui.rxlab[k]), text.c_str());
    }
}
