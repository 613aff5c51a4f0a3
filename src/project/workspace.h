// The workspace: every open project, shown as a tree in the main window.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "model/report.h"

// Row labels, padded with blanks to 25 characters; a label's position is the
// kind of the report its row shows.
using model::items;
// 1 while the workspace is new (nothing created, opened or saved yet).
extern int newspace;

// Building the tree in the container "workspace".
void create_workspace();
void create_workspace_tree();
void fill_workspace(GtkTreeStore* store);
void addproject(GtkTreeStore* store, int index);
// Adds the active project's branch (or builds the tree when there is none).
void add_project_to_workspace();
// Removes the branch of project `index`.
void remove_project_from_workspace(int index);
// The tree view, or nullptr before it is built.
GtkWidget* workspace_view();

// Makes project `index` (user data) active, its row in bold.
void activate_project(GtkWidget* widget, gpointer index);
// Asks for a new name for project `index` (user data).
void change_project_name(GtkWidget* widget, gpointer index);
// The rename dialog: 1 when the name was replaced.
int cask(const std::string& question, int index);
// Index of the project whose branch holds `path`, or -1 (the root row).
int find_proj_by_path(GtkTreePath* path);

// Tree handlers: double click or Enter, mouse button, context menu.
void workspace_ondc(GtkTreeView* tree, GtkTreePath* path, GtkTreeViewColumn* column, gpointer data);
gboolean on_workspace_button_event(GtkWidget* tree, GdkEventButton* event, gpointer data);
// Pops up the project menu for the row under the pointer (or the cursor row).
void workspace_menu(GtkWidget* tree, GdkEventButton* event);

// Menu actions.
void on_new_activate(GtkWidget* widget = nullptr, gpointer data = nullptr);
// Closes every project. When some have changed since they were saved, asks
// about each of those first (files.h: may_close_project); otherwise asks
// "Close workspace ?" when user data `ask` is 1.
void on_close_workspace(GtkWidget* widget, gpointer ask);
// Closes every project without a question.
void close_all_projects();

// The quit confirmation: Yes quits, No shows the main window again.
void show_question(GtkWidget* widget = nullptr, gpointer data = nullptr);
// Closes every project without asking and leaves the main loop.
void on_quit_activate(GtkWidget* widget = nullptr, gpointer data = nullptr);
// The window manager's close request of the main window asks the quit question.
gboolean on_MainWindow_delete_event(GtkWidget* widget, GdkEvent* event, gpointer data);
// Forgets the tree (its widgets belong to the main window).
void reset_workspace();
