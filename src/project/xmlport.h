// Import and export of a project's settings as an XML project file (".qpf"),
// from the project menu and from the command line.
#pragma once

#include <gtk/gtk.h>

#include <string>

// Handler of the two "QUOL XML Project File '*.qpf'" menu items: user data 0
// imports into a new project, 1 exports the active project.
void on_quol_xml_port(GtkWidget* widget, gpointer mode);
// Reads the document at `path` into the active project, refreshes the
// settings (applies them when the document asks to), shows the message of
// the result and returns the result code.
int open_xml(const std::string& path);
// The XML project file named on the command line, read into a new project.
void open_xml_at_startup(const std::string& path);
