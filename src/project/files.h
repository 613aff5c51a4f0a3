// The file menu actions of projects and workspaces: New is in workspace.h;
// here Open, Save and Save as of a project file (".nqp") and of a workspace
// file (".nqw"), and the openers that start-up uses too.
#pragma once

#include <gtk/gtk.h>

#include <string>

// The four file actions of the project menu (user data):
enum FileMode { kOpenProject = 0, kSaveProject = 1, kOpenWorkspace = 2, kSaveWorkspace = 3 };

// Open or save by mode; Save of a project tied to its file writes it there
// without asking.
void on_open_save_activate(GtkWidget* widget, gpointer mode);
// The same, always with the file chooser.
void on_save_as_activate(GtkWidget* widget, gpointer mode);

// Reads the project file `path` into a new project, shown active in the
// workspace; a failure is reported and leaves the workspace as it was.
// Returns the file's result code.
int open_project_file(const std::string& path);
// Reads the workspace file `path`: its projects are appended and shown, the
// last one active; a failure is reported, the projects read before it stay.
int open_workspace_file(const std::string& path);

// Before project `index` is closed: when it has changed since it was last
// saved or opened, asks whether to save it ("Save", "Close without saving",
// "Cancel"); Save runs the project's normal save. False when the user
// cancels or the save fails: the project must then stay.
bool may_close_project(int index);
// The same for every project in turn; false at the first that must stay.
bool may_close_all_projects();
bool any_project_changed();
