// The project settings dialog "ProjectSettings": the sample (chemical species)
// and the experiment of the active project. Its entry and list handlers also
// serve the parameter entries and lists of the calculation tool boxes.
#pragma once

#include <gtk/gtk.h>

// Property entries: "activate" and "focus-out-event"; user data = property id.
void set_prop(GtkWidget* entry, gpointer id);
gboolean to_set_prop(GtkWidget* entry, GdkEventFocus* event, gpointer id);
// Property lists: "changed"; user data = list id.
void propbox_changed(GtkComboBox* combo, gpointer id);

// The species selector of the active project.
void on_species_get(GtkComboBox* combo, gpointer data);
void prepspec();
void initcombospec();
// Fill the dialog from the active project (j = -1: no species; p = -1: no project).
void show_spec_info(int j);
void update_sp(int j);
void update_rx(int j);
void update_experiment(int p);
void clear_element_labels();
// The source of species j's f' and f'' ("tables at 17.45 keV", "typed"),
// empty for j = -1 or untouched values.
void show_species_source(int j);
// f' and f'' from the tables at the wavelength for each species with an
// atomic number whose values were not typed.
void refresh_from_tables();
// "From tables": every species with an atomic number, typed ones too.
void refill_from_tables(GtkWidget* button = nullptr, gpointer data = nullptr);
// "Calculate…" beside the sample and the substrate/cell absorption entries.
void calculate_sample_absorption(GtkWidget* button = nullptr, gpointer data = nullptr);
void calculate_cell_absorption(GtkWidget* button = nullptr, gpointer data = nullptr);

// 1 when valid; with `show` 1 problems are reported as warnings and the
// notebook turns to the page of the problem.
int test_sample(int p, int show, GtkWidget* notebook);
int test_experiment(int p, int show, GtkWidget* notebook);

// Apply button: checks the settings and unlocks the calculations.
void apply_project(GtkWidget* widget = nullptr, gpointer data = nullptr);
// Shows the dialog on page 0 (sample) or 1 (experiment).
void open_settings(GtkWidget* item, gpointer page);
void show_ProjectSettings();
void hide_ProjectSettings(GtkWidget* widget = nullptr, gpointer data = nullptr);
