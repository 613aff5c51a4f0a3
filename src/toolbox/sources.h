// The input source selectors of S(q), the bending correction and g(r): each
// takes its input curve from a file or from an earlier calculation's result.
#pragma once

#include <gtk/gtk.h>

// "changed" of "combocor" (k 0), "combobq" (1), "combogr" (2).
void on_set_use_calc(GtkComboBox* combo, gpointer k);
// Shows the input of calculation k + 1 as its source stands, changing nothing
// else: the source list, the file button for a file source, the labels of
// the input.
void show_source(int k);
// The calculation whose result a source value (k as above) feeds in, or -1
// for a file or no choice.
int source_calculation(int k, int value);
