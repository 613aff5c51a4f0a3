// "Calculate…" beside the absorption entries: a small dialog that computes
// µt from the X-ray tables (model/species_tables.h) and writes it into the
// entry on OK.
#include <functional>
#include <string>
#include <vector>

#include "base/alloc.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/seam.h"
#include "base/widgets.h"
#include "model/species_tables.h"
#include "project/project.h"
#include "settings/settings.h"

namespace {

// The absorption entries follow kFirstExpEntry. The static_asserts check at compile time that each
// one maps to its record slot, so set_prop stores the value where finish_and_run expects it.
constexpr int kMuSampleEntry = kFirstExpEntry + 1;
constexpr int kMuCellEntry = kFirstExpEntry + 2;
static_assert(exp_slot_of_entry(kMuSampleEntry) == model::kExpMuSample);
static_assert(exp_slot_of_entry(kMuCellEntry) == model::kExpMuCell);

// The dialog's widgets and how its inputs give the absorption.
struct absorption_dialog {
    GtkWidget* dialog = nullptr;
    GtkWidget* table = nullptr;
    int rows = 0;
    std::vector<GtkWidget*> inputs;
    GtkWidget* mu = nullptr;
    GtkWidget* rho = nullptr;
    GtkWidget* mu_t = nullptr;
    GtkWidget* why = nullptr;
    // Reads the entries again on each call, so results always follow the current text.
    std::function<Absorption()> compute;
    // What the result was computed from, read from the inputs.
    std::function<model::absorption_inputs(const Absorption&)> inputs_of;
};

// Puts the label in column 0 and the value in column 1 of row d.rows. gtk_table_attach enlarges
// the table when a row is past its end.
void add_row(absorption_dialog& d, const char* label, GtkWidget* value) {
    GtkWidget* text = gtk_label_new(label);
    gtk_misc_set_alignment(GTK_MISC(text), 0.0, 0.5);
    gtk_table_attach(GTK_TABLE(d.table), text, 0, 1, d.rows, d.rows + 1, GTK_FILL, GTK_FILL, 0, 0);
    gtk_table_attach(GTK_TABLE(d.table), value, 1, 2, d.rows, d.rows + 1, GtkAttachOptions(GTK_EXPAND | GTK_FILL),
                     GTK_FILL, 0, 0);
    ++d.rows;
}

GtkWidget* add_entry(absorption_dialog& d, const char* name, const char* label, const std::string& start) {
    GtkWidget* entry = gtk_entry_new();
    gtk_widget_set_name(entry, name);
    gtk_entry_set_width_chars(GTK_ENTRY(entry), 10);
    gtk_entry_set_text(GTK_ENTRY(entry), start.c_str());
    add_row(d, label, entry);
    // Each input is listed so that finish_and_run can make its edits recompute the results.
    d.inputs.push_back(entry);
    return entry;
}

GtkWidget* add_result(absorption_dialog& d, const char* name, const char* label) {
    GtkWidget* value = gtk_label_new("");
    gtk_widget_set_name(value, name);
    gtk_misc_set_alignment(GTK_MISC(value), 0.0, 0.5);
    // Selectable, so a result can be copied out of the dialog.
    gtk_label_set_selectable(GTK_LABEL(value), TRUE);
    add_row(d, label, value);
    return value;
}

double number_in(GtkWidget* entry) { return read_number(gtk_entry_get_text(GTK_ENTRY(entry))); }

// Connected to each input's "changed" signal. When the values don't hold, the three results are
// blanked and only the error text is shown.
void show_results(GtkEditable*, gpointer data) {
    auto& d = *static_cast<absorption_dialog*>(data);
    const Absorption a = d.compute();
    gtk_label_set_text(GTK_LABEL(d.mu), a.ok() ? format_double(a.mu).c_str() : "");
    gtk_label_set_text(GTK_LABEL(d.rho), a.ok() ? format_double(a.mass_density).c_str() : "");
    gtk_label_set_text(GTK_LABEL(d.mu_t), a.ok() ? format_double(a.mu_t).c_str() : "");
    gtk_label_set_text(GTK_LABEL(d.why), a.error.c_str());
}

void start(absorption_dialog& d, const char* title) {
    // Modal over the settings dialog. The table starts at one row and grows as rows are added.
    d.dialog = dialogmodal(widget("ProjectSettings"), title);
    d.table = gtk_table_new(1, 2, FALSE);
    gtk_table_set_col_spacings(GTK_TABLE(d.table), 12);
    gtk_table_set_row_spacings(GTK_TABLE(d.table), 6);
    gtk_container_set_border_width(GTK_CONTAINER(d.table), 6);
}

// Adds the results, runs the dialog and, on OK with values that hold, writes
// µt into entry `id` as if typed there and what it was computed from into
// the project's record `slot`.
void finish_and_run(absorption_dialog& d, int id, model::absorption_inputs model::project::*slot) {
    d.mu = add_result(d, "mu", "µ (1/cm):");
    d.rho = add_result(d, "rho", "Mass density (g/cm³):");
    d.mu_t = add_result(d, "mut", "µt:");
    d.why = gtk_label_new("");
    gtk_widget_set_name(d.why, "why");
    gtk_label_set_line_wrap(GTK_LABEL(d.why), TRUE);
    gtk_table_attach(GTK_TABLE(d.table), d.why, 0, 2, d.rows, d.rows + 1, GTK_FILL, GTK_FILL, 0, 0);
    // &d stays valid for every signal, because d outlives run_modal and the dialog is destroyed
    // before this function returns.
    for (GtkWidget* entry : d.inputs) g_signal_connect(entry, "changed", G_CALLBACK(show_results), &d);
    // Fills in the results for the starting values before anything is typed.
    show_results(nullptr, &d);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(d.dialog))), d.table, TRUE, TRUE, 0);
    gtk_widget_show_all(d.table);
    const bool ok = seam().run_modal(GTK_DIALOG(d.dialog)) == GTK_RESPONSE_OK;
    // The result and its inputs are read before the dialog is destroyed, because the entries go
    // with it.
    const Absorption a = d.compute();
    const model::absorption_inputs inputs = d.inputs_of(a);
    gtk_widget_destroy(d.dialog);
    // Nothing is written on Cancel or on closing the dialog, or when no project is active any
    // more.
    if (!ok || !has_active_project()) return;
    if (!a.ok()) {
        show_warning(a.error);
        return;
    }
    // Passes the value through set_prop as if it had been typed and activated, so the entry's own
    // checks and storing apply.
    gtk_entry_set_text(GTK_ENTRY(ui.prop[id]), format_exact(a.mu_t).c_str());
    set_prop(ui.prop[id], GINT_TO_POINTER(id));
    // The inputs are kept only after a result that holds, so the next dialog starts from them.
    active().*slot = inputs;
}

// The entry's starting text: the value last computed from, if any.
std::string last(double value) { return value > 0.0 ? format_exact(value) : ""; }

}  // namespace

void calculate_sample_absorption(GtkWidget*, gpointer) {
    if (!has_active_project()) return;
    absorption_dialog d;
    start(d, "Sample absorption");
    // Geometry value 3 marks a capillary, and then the size asked for is a radius, not a
    // thickness.
    const bool capillary = active().exp_prop[model::kExpGeometry] == 3;
    const model::absorption_inputs& from = active().sample_absorption;
    GtkWidget* size =
        add_entry(d, "thickness", capillary ? "Capillary radius (mm):" : "Thickness (mm):", last(from.size_mm));
    GtkWidget* packing = add_entry(d, "packing", "Packing fraction (1 for a solid):", format_exact(from.packing));
    d.compute = [size, packing] { return model::sample_absorption(active(), number_in(size), number_in(packing)); };
    d.inputs_of = [size, packing](const Absorption& a) {
        // A sample record keeps no formula and a mass density of 0, because the sample's
        // absorption comes from the project itself.
        return model::absorption_inputs{a.mu_t, number_in(size), number_in(packing), "", 0.0};
    };
    finish_and_run(d, kMuSampleEntry, &model::project::sample_absorption);
}

void calculate_cell_absorption(GtkWidget*, gpointer) {
    if (!has_active_project()) return;
    absorption_dialog d;
    start(d, "Substrate or cell absorption");
    const model::absorption_inputs& from = active().cell_absorption;
    GtkWidget* formula = add_entry(d, "formula", "Formula (\"SiO2\", \"C\"):", from.formula);
    GtkWidget* density = add_entry(d, "massdensity", "Mass density (g/cm³):", last(from.mass_density));
    GtkWidget* thickness = add_entry(d, "thickness", "Thickness in the beam (mm):", last(from.size_mm));
    d.compute = [formula, density, thickness] {
        return model::cell_absorption(active(), gtk_entry_get_text(GTK_ENTRY(formula)), number_in(density),
                                      number_in(thickness));
    };
    d.inputs_of = [formula, density, thickness](const Absorption& a) {
        // A cell or substrate is taken as solid, so its packing is recorded as 1.0.
        return model::absorption_inputs{a.mu_t, number_in(thickness), 1.0, gtk_entry_get_text(GTK_ENTRY(formula)),
                                        number_in(density)};
    };
    finish_and_run(d, kMuCellEntry, &model::project::cell_absorption);
}
