// The one way the program runs modal dialogs: messages, questions, file
// choosers and its own dialogs. The default implementation runs the real
// dialogs; tests install their own to record messages, answer questions and
// supply file names without ever blocking.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

enum class MessageType { info, warning, error };
enum class Answer { yes, no, none };  // none: closed without an answer
// The answers to the question before a changed project is closed.
enum class SaveChoice { save, discard, cancel };

struct FileFilterSpec {
    std::string name;
    std::string pattern;
    // Save mode: the extension (".nqp") that a name chosen with this filter
    // gets when it is typed without one.
    std::string extension = {};
};

struct FileRequest {
    std::string title;
    // What the file is for: the choosers of one purpose start where the last
    // of them left off. Empty: the title names the purpose.
    std::string purpose;
    bool save = false;          // save mode, with overwrite confirmation
    std::string folder;         // starting folder; empty = current folder
    std::string proposed_name;  // save mode: the name filled in
    std::string file;           // a file to start from (takes precedence)
    std::vector<FileFilterSpec> filters;
};

// A chosen file with the filter selected when it was chosen (its index in
// FileRequest::filters; 0 when the request has none).
struct FileChoice {
    std::string path;
    int filter = 0;
};

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // A modal message titled after its type. Information text is markup.
    virtual void show_message(MessageType type, const std::string& text,
                              GtkWindow* parent) = 0;
    // A modal Yes/No question.
    virtual Answer ask(const std::string& title, const std::string& text) = 0;
    // The question before a changed project is closed: Save, Close without
    // saving, or Cancel (a dialog closed without an answer cancels).
    virtual SaveChoice ask_save_changes(const std::string& question) = 0;
    // The chosen file's path, or nothing when cancelled.
    virtual std::optional<std::string> choose_file(const FileRequest& request) = 0;
    // The chosen file and the selected filter, or nothing when cancelled. By
    // default the file of choose_file with the first filter.
    virtual std::optional<FileChoice> choose_file_and_filter(const FileRequest& request);
    // Runs a modal dialog of the program and returns its response id; the
    // caller destroys the dialog.
    virtual int run_modal(GtkDialog* dialog) = 0;
};

DialogSeam& seam();
// Installs `s` (not owned); nullptr restores the real dialogs.
void set_seam(DialogSeam* s);

// The file choosers as the program runs them, through the seam: a request
// without a folder or a file starts in the folder of the last file chosen for
// its purpose (the current folder when there is none), and the chosen file's
// folder is remembered for the purpose. In save mode a name typed without an
// extension gets that of the chosen filter; when a file of that name exists
// the user is asked before it is replaced (No cancels the choice).
std::optional<std::string> choose_file(FileRequest request);
std::optional<FileChoice> choose_file_and_filter(FileRequest request);
// Forgets the folders remembered.
void forget_file_folders();

// The dialogs the real implementation runs, built but not run, so that what
// they show can be checked.
GtkWidget* build_message_dialog(MessageType type, const std::string& text, GtkWindow* parent);
GtkWidget* build_question_dialog(const std::string& title, const std::string& text);
// Buttons "Close without saving" (GTK_RESPONSE_REJECT), Cancel
// (GTK_RESPONSE_CANCEL) and Save (GTK_RESPONSE_ACCEPT, the default).
GtkWidget* build_save_changes_dialog(const std::string& question);
GtkWidget* build_file_chooser(const FileRequest& request);
