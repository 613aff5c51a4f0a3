// Showing the settings dialog and its experiment page.
#include "analysis/tables.h"
#include "base/alloc.h"
#include "project/project.h"
#include "base/numbers.h"
#include "settings/settings.h"
#include "base/widgets.h"

namespace {

// The tool boxes control the sensitivity of "corr", "ham", "tem" and of the
// smoothing list.
bool entry_sensitivity_is_ours(int id) { return id < 10 || id > 12; }
// Position of the smoothing list in ui.pbox; its sensitivity is left to the tool boxes.
constexpr int kSmoothingList = 3;

// `stored` is the 1-based item number, e.g. 2.0 selects the second item (position 1); kUnset, or a
// number outside the list's item count, selects nothing.
void show_list_choice(GtkComboBox* combo, double stored) {
    const int position = stored == kUnset ? -1 : static_cast<int>(stored) - 1;
    const int count = gtk_tree_model_iter_n_children(gtk_combo_box_get_model(combo), nullptr);
    gtk_combo_box_set_active(combo, position >= 0 && position < count ? position : -1);
}

}  // namespace

void update_experiment(int p) {
    const bool has = valid_project(p);
    for (int id = kFirstExpEntry; id < kProps; ++id) {
        // Without a valid project every entry is blanked, and a kUnset value also shows as empty
        // text.
        const double v = has ? ws.proj[p].exp_prop[exp_slot_of_entry(id)] : kUnset;
        entry_show(ui.prop[id], v == kUnset ? "" : format_double(v));
        // When a project is shown, entries whose sensitivity the tool boxes own keep their state;
        // with no project all entries are disabled.
        if (!has)
            gtk_widget_set_sensitive(ui.prop[id], FALSE);
        else if (entry_sensitivity_is_ours(id))
            gtk_widget_set_sensitive(ui.prop[id], TRUE);
    }
    for (int k = 0; k < kLists; ++k) {
        GtkComboBox* combo = GTK_COMBO_BOX(ui.pbox[k]);
        if (!has) {
            gtk_combo_box_set_active(combo, -1);
            gtk_widget_set_sensitive(ui.pbox[k], FALSE);
            continue;
        }
        show_list_choice(combo, ws.proj[p].exp_prop[exp_slot_of_list(k)]);
        if (k != kSmoothingList) gtk_widget_set_sensitive(ui.pbox[k], TRUE);
    }
}

void open_settings(GtkWidget*, gpointer page) {
    // `page` carries the notebook page as an integer in the pointer: 0 for the sample page, 1 for
    // the experiment page.
    gtk_notebook_set_current_page(GTK_NOTEBOOK(widget("ProjectSettingsTabs")), GPOINTER_TO_INT(page));
    show_ProjectSettings();
}

void show_ProjectSettings() { gtk_window_present(GTK_WINDOW(widget("ProjectSettings"))); }

void hide_ProjectSettings(GtkWidget*, gpointer) { gtk_widget_hide(widget("ProjectSettings")); }
