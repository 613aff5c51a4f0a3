// "Save data": the points of a curve, and of every extra set shown in its
// plot, written to a text file in the form the user picks by filter.
#pragma once

#include <gtk/gtk.h>

// Runs the "Save data to disk" dialog for the curve with this identity
// triple and writes the file; the path is remembered in the curve's `cfile`
// once the file is written.
void write_curve(GtkWidget* item, gpointer triple);
