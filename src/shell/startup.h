// Start-up of the desktop program: text domain, toolkit, main window from the
// UI description, handler connection, the file named on the command line.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "shell/cli.h"
#include "base/widgets.h"

extern std::string GtkErr;  // the UI description's load error, if any

// Binds the text domain of the UI description to PACKAGE_LOCALE_DIR.
void bind_text_domain();
// Takes the user's locale from the environment (LC_ALL, LC_*, LANG): messages
// and file names in the user's language and character set, so that warnings
// on the terminal keep "Å⁻¹" and "2θ". Numbers never follow it: every number
// read from or written to a file or an entry is converted with a decimal point
// whatever the locale (the *_decimal_comma test runs check it).
void take_user_locale();
// Initialises the toolkit (in the user's locale, as take_user_locale).
void start_toolkit(int* argc, char*** argv);
// Gives the lower folders of the program the functions of the higher ones
// they call (project/hooks.h, curves/hooks.h). Run by create_window.
void install_hooks();
// Loads the icons, builds the parts of the interface that the program makes
// itself, fills the widget tables and connects their signals. Run once by
// create_window.
void assign_widgets();
// Loads the UI description, takes "MainWindow" and fills the widget tables;
// nullptr when the UI description cannot be loaded (GtkErr tells why).
GtkWidget* create_window();
// Makes the four calculation actions insensitive.
void setup_compute();
// Connects every handler named in the UI description to its function.
void connect_handlers();
// create_window, the title, setup_compute and connect_handlers: the main
// window ready to be shown, or nullptr.
GtkWidget* start_interface();
// Opens the file named on the command line, if any.
void open_command_line_file(const CommandLine& cl);
// The whole program: returns the process exit status.
int run_program(int argc, char** argv);
