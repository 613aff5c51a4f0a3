/*
 * Shows messages through the seam, either at once or, while any MessagesAfterFocusChange exists,
 * queued in pending and shown from one idle callback. Errors go to the GLib log at warning level
 * before they are shown, and bug errors carry the report line.
 */
#include "base/messages.h"

#include <vector>

#include "base/seam.h"

const char* const ifbug = "If this is a bug please report it to:\n";

namespace {

struct PendingMessage {
    MessageType type;
    std::string text;
};

// A count rather than a flag, so guards can nest: deferral ends only when the last one is
// destroyed.
int deferring = 0;  // MessagesAfterFocusChange objects alive
std::vector<PendingMessage> pending;

gboolean show_pending(gpointer) {
    // A message may lead to more: take the list as it is now.
    std::vector<PendingMessage> now;
    // Messages queued while these are shown go into the emptied list and schedule their own idle.
    now.swap(pending);
    for (const PendingMessage& m : now) seam().show_message(m.type, m.text, nullptr);
    // FALSE removes the idle source, so each scheduling runs once.
    return FALSE;
}

void show_message(MessageType type, const std::string& text) {
    if (deferring == 0) {
        seam().show_message(type, text, nullptr);
        return;
    }
    // Only the first message of a batch schedules the idle; later ones join the list it will
    // drain.
    if (pending.empty()) g_idle_add(show_pending, nullptr);
    pending.push_back({type, text});
}

std::string with_bug_report(const std::string& text) {
    return text + "\n" + ifbug + "<" + QUOL_BUG_ADDRESS + ">";
}

void report_error(const std::string& text) {
    g_warning("%s", text.c_str());
    show_message(MessageType::error, text);
}

}  // namespace

MessagesAfterFocusChange::MessagesAfterFocusChange() { ++deferring; }

MessagesAfterFocusChange::~MessagesAfterFocusChange() { --deferring; }

void show_info(const std::string& message) { show_message(MessageType::info, message); }

void show_warning(const std::string& message) { show_message(MessageType::warning, message); }

void show_error(const std::string& message) { report_error(with_bug_report(message)); }

void show_file_error(const std::string& message) { report_error(message); }

void show_error_(const std::string& line1, const std::string& line2, const std::string& line3) {
    report_error(with_bug_report(line1 + "\n" + line2 + "\n" + line3));
}

GtkWidget* dialogmodal(GtkWidget* parent, const std::string& title) {
    GtkWidget* d = gtk_dialog_new_with_buttons(
        title.c_str(), parent ? GTK_WINDOW(parent) : nullptr,
        GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT | GTK_DIALOG_NO_SEPARATOR),
        GTK_STOCK_CLOSE, GTK_RESPONSE_CLOSE, GTK_STOCK_OK, GTK_RESPONSE_OK, nullptr);
    gtk_container_set_border_width(GTK_CONTAINER(d), 5);
    gtk_window_set_resizable(GTK_WINDOW(d), FALSE);
    return d;
}
