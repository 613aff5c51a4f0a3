// The six input file slots of a project: sample, background and substrate/cell
// data of the data correction (slots 0 to 2) and the input files of S(q), the
// bending correction and g(r) (slots 3 to 5).
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "model/measurement.h"

// Titles of the file dialogs of slots 0 to 2.
extern const char* const datnames[3];

// Calculation and curve that a slot loads into.
struct slot_curve {
    int calculation;
    int curve;
};
slot_curve slot_destination(int slot);
// Abscissa text of a slot: the data format's name for slots 0 to 2, "Q" else.
std::string slot_abscissa(int slot);

// Reads the data file of `slot` into curve (calculation, curve) of the active
// project, checked against the project's data format and wavelength: the
// point count n >= 1, or the reader's failure code (nothing stored), with the
// messages for the user in `m`.
int read_data(int slot, int calculation, int curve, const std::string& path, model::Measurement& m);
// read_data, then the slot's labels and the reader's notes and warnings
// (success) or an error dialog and reset labels (failure). 1 on success, 0 on
// failure.
int datafile_set(const std::string& path, const std::string& abscissa, int slot,
                 int calculation, int curve);
// Name label = name; count label = the point count and the last abscissa of
// curve (calculation, curve).
void print_lines(int n, const std::string& name, const std::string& abscissa, int slot,
                 int calculation, int curve);
// The slot's labels set to `name` and `count` as they are.
void set_slot_labels(int slot, const char* name, const char* count);

// File button of a slot ("released" and "activate"); user data = slot.
void on_datafile_set(GtkWidget* button, gpointer slot);
// "backcorr" (0) and "subscatt" (1) were toggled.
void on_setfile_toggled(GtkToggleButton* button, gpointer which);
