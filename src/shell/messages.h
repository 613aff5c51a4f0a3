// The program's messages to the user, the quit confirmation and the modal
// frame of the editor dialogs. Every dialog runs through the seam (seam.h).
#pragma once

#include <gtk/gtk.h>

#include <string>

extern const char* const ifbug;

void show_info(const std::string& message);  // the message may carry markup
void show_warning(const std::string& message);
// Error with the bug-report line; also logged at the warning level.
void show_error(const std::string& message);
void show_error_(const std::string& line1, const std::string& line2, const std::string& line3);
// Error about a file the user chose that could not be written or read: not a
// bug, so without the bug-report line; also logged at the warning level.
void show_file_error(const std::string& message);

// While one exists, the messages above are shown once the event being handled
// is over (from an idle) instead of at once. The focus-out handlers of entries
// use it: a dialog opened in the middle of a focus change would take the focus
// before the entry has let it go.
class MessagesAfterFocusChange {
public:
    MessagesAfterFocusChange();
    ~MessagesAfterFocusChange();
    MessagesAfterFocusChange(const MessagesAfterFocusChange&) = delete;
    MessagesAfterFocusChange& operator=(const MessagesAfterFocusChange&) = delete;
};

// The quit confirmation: Yes quits, No shows the main window again.
void show_question(GtkWidget* widget = nullptr, gpointer data = nullptr);
// Closes every project without asking and leaves the main loop.
void on_quit_activate(GtkWidget* widget = nullptr, gpointer data = nullptr);
// The window manager's close request of the main window asks the quit question.
gboolean on_MainWindow_delete_event(GtkWidget* widget, GdkEvent* event, gpointer data);

// A modal dialog with the buttons Close and OK, for the editors.
GtkWidget* dialogmodal(GtkWidget* parent, const std::string& title);

// 1 when input `input` (0 to 5) of project `p` is available, else 0.
int test_data(int p, int input);
