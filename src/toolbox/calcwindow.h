// What the interface shows while a calculation runs: the waiting window, a
// status-bar message, the dimmed tool box and the disabled Calc buttons and
// file menu items.
#pragma once

#include <gtk/gtk.h>

#include <string>

// The waiting window and its progress bar (only while a calculation runs), and
// the id of the status-bar message.
extern GtkWidget* pop;
extern GtkWidget* progressbar;
extern guint statusval;

// done 0: before calculation c runs; done 1: after it returned. The tool box
// window gets the opacity given.
void prepostcalc(int done, int c, double opacity);
// A new waiting window with `text`, transient for `parent`.
GtkWidget* show_popup(const std::string& text, GtkWidget* parent);
