// The "Export image" dialog: a curve's plot written to a PNG, PDF or SVG file
// of a chosen size, drawn as on the screen.
#pragma once

#include <gtk/gtk.h>

#include <string>

// Settings of the last export; they outlive the dialog.
extern int forme;           // format: -1 none chosen, 0 PNG, 1 PDF, 2 SVG
extern int resol[2];        // width and height of the image, pixels (points)
extern double alpha;        // background opacity of PNG and SVG images: 1.0 or 0.0
extern std::string IMG_FILE;  // file of the last export

// Largest image side: cairo's limit for image surfaces.
constexpr int kMaxImageSide = 32767;

// "_Export image": builds and runs the dialog for the curve with this
// identity triple.
void save_image(GtkWidget* item, gpointer triple);
// The format list changed; user data = the dialog's widgets.
void choose_format(GtkComboBox* combo, gpointer widgets);
// A size entry (user data: 0 width, 1 height) was activated, or lost the focus.
void set_size(GtkEntry* entry, gpointer axis);
gboolean to_set_size(GtkWidget* entry, GdkEventFocus* event, gpointer axis);
// "Make background transparent" was toggled.
void set_background(GtkToggleButton* check, gpointer data);
// Save: asks for the file and writes the image; the dialog closes once it is
// written.
void write_image(GtkWidget* button, gpointer triple);
// Closes the dialog that holds `widget`.
void destroy_img_dialog(GtkWidget* widget, gpointer data);
