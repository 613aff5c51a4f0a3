/*
 * Routes every modal dialog through a replaceable DialogSeam. GtkDialogs builds each dialog with
 * the build_* functions, runs it with gtk_dialog_run and destroys it, then maps the GTK response
 * to Answer, SaveChoice or FileChoice. seam() returns the installed implementation; set_seam swaps
 * it and falls back to real_dialogs on nullptr. The free choose_file_and_filter wraps the seam's
 * chooser: it fills an empty starting folder from last_folders, which are keyed by purpose or
 * title, and records the chosen file's folder. In save mode it then appends the selected filter's
 * extension and asks through the seam before an existing file is replaced.
 */
#include "base/seam.h"

#include <pango/pango.h>

#include <map>

#include "model/pathnames.h"

namespace {

const char* title_of(MessageType type) {
    switch (type) {
    case MessageType::info: return "Information";
    case MessageType::warning: return "Warning";
    case MessageType::error: return "Error";
    }
    // Reached only for a value outside the enum; the dialog then gets an empty title.
    return "";
}

GtkMessageType gtk_type_of(MessageType type) {
    switch (type) {
    case MessageType::info: return GTK_MESSAGE_INFO;
    case MessageType::warning: return GTK_MESSAGE_WARNING;
    case MessageType::error: return GTK_MESSAGE_ERROR;
    }
    return GTK_MESSAGE_OTHER;
}

bool is_valid_markup(const std::string& text) {
    // Length -1 means the text is NUL-terminated; the parsed attributes, text and error are
    // discarded, and only the success flag is used.
    return pango_parse_markup(text.c_str(), -1, 0, nullptr, nullptr, nullptr, nullptr);
}

// Position of the chooser's selected filter among its filters (0 if none).
int chosen_filter(GtkFileChooser* chooser) {
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    // g_slist_index gives -1 when no filter is selected or the selected one is not in the list,
    // for example in a chooser built without filters; that case maps to 0.
    const int index = g_slist_index(filters, gtk_file_chooser_get_filter(chooser));
    // Frees only the list GTK returned, not the filters, which stay with the chooser.
    g_slist_free(filters);
    return index < 0 ? 0 : index;
}

// Each method builds its dialog, blocks in gtk_dialog_run and destroys the widget before
// returning, so no dialog outlives the call.
class GtkDialogs final : public DialogSeam {
public:
    void show_message(MessageType type, const std::string& text, GtkWindow* parent) override {
        GtkWidget* d = build_message_dialog(type, text, parent);
        gtk_dialog_run(GTK_DIALOG(d));
        gtk_widget_destroy(d);
    }

    Answer ask(const std::string& title, const std::string& text) override {
        GtkWidget* d = build_question_dialog(title, text);
        const int r = gtk_dialog_run(GTK_DIALOG(d));
        gtk_widget_destroy(d);
        if (r == GTK_RESPONSE_YES) return Answer::yes;
        if (r == GTK_RESPONSE_NO) return Answer::no;
        // Closing the window, or any response other than Yes or No, counts as no answer.
        return Answer::none;
    }

    SaveChoice ask_save_changes(const std::string& question) override {
        GtkWidget* d = build_save_changes_dialog(question);
        const int r = gtk_dialog_run(GTK_DIALOG(d));
        gtk_widget_destroy(d);
        if (r == GTK_RESPONSE_ACCEPT) return SaveChoice::save;
        if (r == GTK_RESPONSE_REJECT) return SaveChoice::discard;
        // Cancel, Escape and closing the window all give cancel.
        return SaveChoice::cancel;
    }

    std::optional<std::string> choose_file(const FileRequest& request) override {
        const std::optional<FileChoice> chosen = choose_file_and_filter(request);
        if (!chosen) return std::nullopt;
        return chosen->path;
    }

    std::optional<FileChoice> choose_file_and_filter(const FileRequest& request) override {
        GtkWidget* d = build_file_chooser(request);
        std::optional<FileChoice> chosen;
        if (gtk_dialog_run(GTK_DIALOG(d)) == GTK_RESPONSE_ACCEPT) {
            // A NULL filename leaves the result empty, as if the dialog were cancelled; the name
            // is copied into FileChoice before g_free.
            if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
                chosen = FileChoice{name, chosen_filter(GTK_FILE_CHOOSER(d))};
                g_free(name);
            }
        }
        // Destroyed only after the filename and filter have been read, since both come from the
        // widget.
        gtk_widget_destroy(d);
        return chosen;
    }

    // Unlike the other methods, it leaves destroying the dialog to the caller.
    int run_modal(GtkDialog* dialog) override { return gtk_dialog_run(dialog); }
};

GtkDialogs real_dialogs;
// current starts at real_dialogs and is what seam() dereferences, so it is never null.
DialogSeam* current = &real_dialogs;

std::map<std::string, std::string> last_folders;  // by purpose

// The key into last_folders: requests without a purpose share a remembered folder with every
// request of the same title.
const std::string& purpose_of(const FileRequest& request) {
    return request.purpose.empty() ? request.title : request.purpose;
}

std::string current_folder() {
    // g_get_current_dir returns a newly allocated string, which is copied and then freed.
    gchar* dir = g_get_current_dir();
    std::string folder = dir;
    g_free(dir);
    return folder;
}

}  // namespace

namespace {

// Only the base name is searched, so a dot in a folder name such as dir.v2/data does not count; a
// name like "name." counts as having one.
bool has_extension(const std::string& path) {
    const std::string base = model::base_name(path);
    const std::string::size_type dot = base.rfind('.');
    return dot != std::string::npos && dot != 0;  // ".nqp" alone is a hidden name
}

// The chosen name with the chosen filter's extension when it was typed
// without one; nothing when the user does not want to replace a file of
// that name (the chooser asked about the name as typed only).
std::optional<FileChoice> with_extension(const FileRequest& request, FileChoice chosen) {
    // Open mode leaves the choice unchanged, as does a filter index outside request.filters, which
    // includes the 0 reported for a request without filters.
    if (!request.save || chosen.filter < 0 || chosen.filter >= static_cast<int>(request.filters.size()))
        return chosen;
    const std::string& extension = request.filters[chosen.filter].extension;
    // With filter extension ".nqp", a typed "run1" becomes "run1.nqp", while a typed "run1.dat" is
    // kept as it is.
    if (extension.empty() || has_extension(chosen.path)) return chosen;
    chosen.path += extension;
    // A name that does not exist yet needs no question.
    if (!g_file_test(chosen.path.c_str(), G_FILE_TEST_EXISTS)) return chosen;
    const std::string text = "A file named \"" + model::base_name(chosen.path) +
                             "\" already exists.\nDo you want to replace it?";
    // Goes through seam() so that an installed seam gives the answer; No and a closed dialog both
    // cancel the whole choice.
    if (seam().ask("Replace file", text) != Answer::yes) return std::nullopt;
    return chosen;
}

}  // namespace

// Taken by value so the remembered folder can be filled in; a request with its own folder or file
// keeps it.
std::optional<FileChoice> choose_file_and_filter(FileRequest request) {
    if (request.folder.empty() && request.file.empty()) {
        const auto last = last_folders.find(purpose_of(request));
        if (last != last_folders.end()) request.folder = last->second;
    }
    std::optional<FileChoice> chosen = seam().choose_file_and_filter(request);
    if (!chosen) return chosen;
    // The folder is remembered before the extension step, so it is kept even when the replace
    // question then cancels.
    last_folders[purpose_of(request)] = model::folder_of(chosen->path);
    return with_extension(request, *chosen);
}

std::optional<std::string> choose_file(FileRequest request) {
    std::optional<FileChoice> chosen = choose_file_and_filter(std::move(request));
    if (!chosen) return std::nullopt;
    return chosen->path;
}

void forget_file_folders() { last_folders.clear(); }

// Calls the member choose_file, not the free function, and reports filter 0.
std::optional<FileChoice> DialogSeam::choose_file_and_filter(const FileRequest& request) {
    std::optional<std::string> path = choose_file(request);
    if (!path) return std::nullopt;
    return FileChoice{*path, 0};
}

DialogSeam& seam() { return *current; }

void set_seam(DialogSeam* s) { current = s ? s : &real_dialogs; }

GtkWidget* build_message_dialog(MessageType type, const std::string& text, GtkWindow* parent) {
    // No format string is passed; the text is set afterwards, so a '%' in it is never read as a
    // format directive.
    GtkWidget* d = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, gtk_type_of(type),
                                          GTK_BUTTONS_OK, nullptr);
    // Information texts may carry markup; a message that is not valid markup
    // (a "<" or "&" in it) is shown as it is written rather than not at all.
    if (type == MessageType::info && is_valid_markup(text))
        gtk_message_dialog_set_markup(GTK_MESSAGE_DIALOG(d), text.c_str());
    else
        g_object_set(d, "text", text.c_str(), nullptr);
    gtk_window_set_title(GTK_WINDOW(d), title_of(type));
    return d;
}

GtkWidget* build_question_dialog(const std::string& title, const std::string& text) {
    GtkWidget* d = gtk_message_dialog_new(nullptr, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                          GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO, nullptr);
    // Set as the plain text property, so question texts are never parsed as markup.
    g_object_set(d, "text", text.c_str(), nullptr);
    gtk_window_set_title(GTK_WINDOW(d), title.c_str());
    return d;
}

GtkWidget* build_save_changes_dialog(const std::string& question) {
    GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                          GTK_BUTTONS_NONE, nullptr);
    g_object_set(d, "text", question.c_str(), "secondary-text",
                 "The changes made since it was last saved are lost otherwise.", nullptr);
    gtk_window_set_title(GTK_WINDOW(d), "Unsaved changes");
    gtk_dialog_add_buttons(GTK_DIALOG(d), "Close _without saving", GTK_RESPONSE_REJECT,
                           GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, GTK_STOCK_SAVE,
                           GTK_RESPONSE_ACCEPT, nullptr);
    // Enter activates Save.
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
    return d;
}

GtkWidget* build_file_chooser(const FileRequest& request) {
    const GtkFileChooserAction action =
        request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkWidget* d = gtk_file_chooser_dialog_new(
        request.title.empty() ? nullptr : request.title.c_str(), nullptr, action,
        GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL,
        request.save ? GTK_STOCK_SAVE : GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* fc = GTK_FILE_CHOOSER(d);
    // GTK asks about overwriting only in save mode, and only about the name as typed.
    gtk_file_chooser_set_do_overwrite_confirmation(fc, request.save);
    // A chooser left without a folder opens on the recently used files, where
    // a typed name is refused and the location field has no folder to
    // complete in.
    if (!request.file.empty())
        gtk_file_chooser_set_filename(fc, request.file.c_str());
    else
        gtk_file_chooser_set_current_folder(
            fc, (request.folder.empty() ? current_folder() : request.folder).c_str());
    // A proposed name is filled in only when no starting file was given, because setting it would
    // replace that file's name.
    if (request.save && request.file.empty() && !request.proposed_name.empty())
        gtk_file_chooser_set_current_name(fc, request.proposed_name.c_str());
    // Filters are added in request order, so the index chosen_filter returns matches
    // request.filters.
    for (const FileFilterSpec& f : request.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.name.c_str());
        gtk_file_filter_add_pattern(filter, f.pattern.c_str());
        // The chooser takes the floating reference of the new filter, so it is not unreffed here.
        gtk_file_chooser_add_filter(fc, filter);
    }
    return d;
}
