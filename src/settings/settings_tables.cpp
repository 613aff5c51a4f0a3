// f' and f'' of the species from the X-ray tables, and where the shown
// species' values came from.
#include "base/messages.h"
#include "base/widgets.h"
#include "model/species_tables.h"
#include "project/project.h"
#include "project/projectview.h"
#include "settings/settings.h"

namespace {

int shown_species() {
    const project& p = active();
    if (!pview(p).spec_combo) return -1;
    const int j = gtk_combo_box_get_active(GTK_COMBO_BOX(pview(p).spec_combo));
    return j < p.nspec ? j : -1;
}

// Fills the species from the tables (`all`: typed ones too) and shows the
// values; the settings then wait for Apply.
std::string fill_and_show(bool all) {
    project& p = active();
    const auto before = p.spec_prop;
    const std::string error = model::fill_from_tables(p, all);
    if (p.spec_prop != before) {
        p.trun = 1;
        mark_active_changed();
    }
    update_sp(shown_species());
    return error;
}

}  // namespace

void show_species_source(int j) {
    GtkWidget* label = widget("fsource");
    std::string text;
    if (j >= 0 && has_active_project())
        if (const auto s = model::species_source(active(), j)) text = model::source_text(*s);
    gtk_label_set_text(GTK_LABEL(label), text.c_str());
}

void refresh_from_tables() {
    if (has_active_project()) fill_and_show(false);
}

void refill_from_tables(GtkWidget*, gpointer) {
    if (!has_active_project() || active().nspec == 0) return;
    const std::string error = fill_and_show(true);
    if (!error.empty()) show_info(error);
}
