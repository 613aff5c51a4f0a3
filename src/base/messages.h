// The program's messages to the user and the modal frame of the editor
// dialogs. Every dialog runs through the seam (seam.h).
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

// A modal dialog with the buttons Close and OK, for the editors.
GtkWidget* dialogmodal(GtkWidget* parent, const std::string& title);
