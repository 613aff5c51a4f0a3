#include "project/files.h"

#include <glib.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "model/projecterrors.h"
#include "model/projectfile.h"
#include "model/pathnames.h"
#include "project/hooks.h"
#include "project/lifecycle.h"
#include "project/project.h"
#include "project/workspace.h"
#include "base/messages.h"
#include "base/seam.h"

namespace {

// 0 during Save as: the chooser is always shown.
int save = 1;

const char* const kTitles[4] = {"Open Project File", "Save Project File", "Open Workspace",
                                "Save Worspace"};

// The message of a failed file action; a damaged file's says which field is
// out of its table.
std::string message(const char* format, const std::string& path, int code) {
    gchar* text = g_strdup_printf(format, path.c_str(), code);
    std::string m = text;
    g_free(text);
    if (code == model::kCurveError && !ws.read_problem.empty()) m += ws.read_problem + "\n";
    return m;
}

// Memory that ran out while a file was read or written is reported as the
// calculations report it; the program goes on with what it had.
bool reported_no_memory(int code, const char* subroutine) {
    if (code != model::kMemoryError) return false;
    show_error_("Impossible to allocate memory", std::string("Subroutine: ") + subroutine,
                "Table: file contents");
    return true;
}

bool saving(int mode) { return mode == kSaveProject || mode == kSaveWorkspace; }
bool workspace_mode(int mode) { return mode >= kOpenWorkspace; }

FileRequest request_for(int mode) {
    FileRequest r;
    r.title = kTitles[mode];
    r.purpose = workspace_mode(mode) ? "workspace file" : "project file";
    r.save = saving(mode);
    if (workspace_mode(mode))
        r.filters = {{"Worspace file (*.nqw)", "*.nqw", ".nqw"}, {"All files (*)", "*", ".nqw"}};
    else
        r.filters = {{"QP file (*.nqp)", "*.nqp", ".nqp"}, {"All files (*)", "*", ".nqp"}};
    // Start beside the active project's file.
    if (has_active_project() && !active().path.empty()) r.folder = model::folder_of(active().path);
    if (mode == kSaveWorkspace) r.proposed_name = "New.nqw";
    return r;
}

bool tied_to_its_file(const project& p) { return p.newproj == 0 && !p.path.empty(); }

// The chooser of Save for project `index`: it starts at the project's file.
FileRequest save_request(int index) {
    FileRequest r = request_for(kSaveProject);
    const project& p = ws.proj[index];
    if (!p.path.empty()) r.folder = model::folder_of(p.path);
    if (tied_to_its_file(p))
        r.file = p.path;
    else
        r.proposed_name = (p.name.empty() ? "project" : p.name) + ".nqp";
    return r;
}

// The file to use: the active project's own file for Save, else the one the
// user chooses (nothing when cancelled).
std::optional<std::string> file_for(int mode) {
    if (mode != kSaveProject) return choose_file(request_for(mode));
    if (!has_active_project()) return choose_file(request_for(mode));
    if (save == 1 && tied_to_its_file(active())) return active().path;
    return choose_file(save_request(ws.activep));
}

// The project just read at `index` with the errors it was saved with, and
// its widgets: its curve tables and check buttons, its species selector, its
// row in the tree; then it becomes the active project and the tool boxes
// show it.
void show_opened_project(int index) {
    ws.activep = index;
    project& p = active();
    model::restore_errors(p);
    if (p.run) {
        hooks().new_curve_tables();
        for (int c = 0; c < kCalculations; ++c) hooks().add_curve_buttons(c);
    }
    if (p.nspec > 0) hooks().initcombospec();
    add_project_to_workspace();
    newspace = 0;
    active_project_changed(index);
}

// Projects from `first` on were just read: show them, the last one active.
void show_opened_projects(int first, int active_before) {
    if (first >= nprojects()) {
        // Nothing was kept: the project active before stays so.
        ws.activep = valid_project(active_before) ? active_before : nprojects() - 1;
        return;
    }
    for (int i = first; i < nprojects(); ++i) show_opened_project(i);
    // Showing a project sets its widgets, whose handlers may mark it: it is
    // as it was read.
    for (int i = first; i < nprojects(); ++i) model::set_changed(ws, i, false);
}

bool ask_empty_project() {
    return seam().ask("Save an empty project ?", "Do you want to save an empty project ?") ==
           Answer::yes;
}

// Writes project `index` to `path` and ties it to that file; a failure is
// reported.
bool save_project_file(int index, const std::string& path) {
    const int code = model::open_save(ws, 1, index, path);
    if (reported_no_memory(code, "open_save")) return false;
    if (code != model::kFileOk) {
        show_error(message("Impossible to save project file:\n%s\nError code: %d\n", path, code));
        return false;
    }
    ws.proj[index].newproj = 0;
    return true;
}

// Save of project `index`: to its own file, else to the one chosen.
bool save_project_at(int index) {
    const project& p = ws.proj[index];
    const std::optional<std::string> path =
        tied_to_its_file(p) ? std::optional<std::string>(p.path) : choose_file(save_request(index));
    return path && save_project_file(index, *path);
}

// The project tied to the file `path` (the same file under any name), or -1.
int project_of_file(const std::string& path) {
    for (int i = 0; i < nprojects(); ++i) {
        std::error_code ec;
        if (!ws.proj[i].path.empty() && std::filesystem::equivalent(ws.proj[i].path, path, ec)) return i;
    }
    return -1;
}

void workspace_error(const char* doing, const std::string& path, int code) {
    if (reported_no_memory(code, "open_save_workspace")) return;
    const std::string format = std::string("Error while ") + doing + " workspace file\n%s\nError code: %d\n";
    show_error(message(format.c_str(), path, code));
}

}  // namespace

int open_project_file(const std::string& path) {
    const int open = project_of_file(path);
    if (open >= 0) {
        activate_project(nullptr, GINT_TO_POINTER(open));
        gchar* escaped = g_markup_escape_text(path.c_str(), -1);
        show_info(std::string("The project file\n") + escaped + "\nis already open: it is the active project now.");
        g_free(escaped);
        return model::kFileOk;
    }
    const int before = ws.activep, first = nprojects();
    const int code = model::open_save(ws, 0, -1, path);
    show_opened_projects(first, before);
    if (code != model::kFileOk && !reported_no_memory(code, "open_save"))
        show_error(message("Impossible to open project file: \n%s\nError code: %d\n", path, code));
    return code;
}

int open_workspace_file(const std::string& path) {
    const int before = ws.activep, first = nprojects();
    const int code = model::open_save_workspace(ws, 0, path);
    show_opened_projects(first, before);
    // Nothing read: the workspace is as new and another one can be opened.
    if (nprojects() == 0) newspace = 1;
    if (code != model::kFileOk) workspace_error("reading", path, code);
    return code;
}

void on_open_save_activate(GtkWidget*, gpointer data) {
    const int mode = GPOINTER_TO_INT(data);
    if (mode == kOpenWorkspace && newspace == 0) {
        show_info("A workspace is already open !");
        return;
    }
    if (mode == kSaveWorkspace && newspace == 1) {
        show_info("Nothing to be saved !");
        return;
    }
    if (mode == kSaveProject && nprojects() == 0 && !ask_empty_project()) return;
    const std::optional<std::string> path = file_for(mode);
    if (!path) return;
    switch (mode) {
    case kOpenProject:
        if (open_project_file(*path) == model::kFileOk) active().newproj = 0;
        break;
    case kSaveProject:
        if (nprojects() == 0) on_new_activate();
        save_project_file(ws.activep, *path);
        break;
    case kOpenWorkspace:
        newspace = 0;
        open_workspace_file(*path);
        break;
    case kSaveWorkspace: {
        newspace = 0;
        const int code = model::open_save_workspace(ws, 1, *path);
        if (code != model::kFileOk) workspace_error("saving", *path, code);
        break;
    }
    default: break;
    }
}

bool may_close_project(int index) {
    if (!valid_project(index) || !ws.proj[index].changed) return true;
    const std::string question = "Save changes to project \"" + ws.proj[index].name + "\" before closing?";
    switch (seam().ask_save_changes(question)) {
    case SaveChoice::discard: return true;
    case SaveChoice::save: return save_project_at(index);
    case SaveChoice::cancel: break;
    }
    return false;
}

bool may_close_all_projects() {
    for (int i = 0; i < nprojects(); ++i)
        if (!may_close_project(i)) return false;
    return true;
}

bool any_project_changed() {
    for (const project& p : ws.proj)
        if (p.changed) return true;
    return false;
}

void on_save_as_activate(GtkWidget* widget, gpointer mode) {
    save = 0;
    on_open_save_activate(widget, mode);
    save = 1;
}
