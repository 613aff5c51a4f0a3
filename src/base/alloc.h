// Zero-filled arrays and the writers of numbers into text entries, shared by
// every part of the program.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

// n zeros (none for a count below 1).
std::vector<double> allocdouble(int n);

// Writes v into the entry with "%d" / "%f" (always with a decimal point).
void update_entry_int(GtkWidget* entry, int v);
void update_entry_double(GtkWidget* entry, double v);

// Writes `text` into an entry and remembers it as the program's own text, so
// that a focus change on an entry the user did not edit stores nothing.
void entry_show(GtkWidget* entry, const std::string& text);
// True when the entry's text differs from what the program last wrote into it.
bool entry_edited(GtkWidget* entry);
