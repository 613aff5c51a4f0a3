// Project menu actions on the workspace: New, Close workspace, Quit, and the
// rename dialog.
#include "project/files.h"
#include "project/lifecycle.h"
#include "project/project.h"
#include "project/workspace.h"
#include "base/seam.h"
#include "base/widgets.h"

void on_new_activate(GtkWidget*, gpointer) {
    // The new project's branch is added after it is created, and the workspace stops counting as
    // new.
    init_project();
    add_project_to_workspace();
    newspace = 0;
}

void on_close_workspace(GtkWidget*, gpointer ask) {
    // The question about the changed projects replaces the confirmation.
    if (any_project_changed()) {
        if (!may_close_all_projects()) return;
    } else if (GPOINTER_TO_INT(ask) == 1 &&
               seam().ask("Closing workspace", "Close workspace ?") != Answer::yes) {
        return;
    }
    close_all_projects();
}

void close_all_projects() {
    // Closes from the last index down, so closing one project never shifts the index of a project
    // still to be closed.
    for (int i = nprojects() - 1; i >= 0; --i) close_project(i);
}

void show_question(GtkWidget*, gpointer) {
    // The questions about the changed projects replace the confirmation.
    if (any_project_changed()) {
        // A refusal shows the main window again, in the same way as answering No below.
        if (may_close_all_projects()) on_quit_activate();
        else gtk_widget_show_all(ui.MainWindow);
        return;
    }
    switch (seam().ask("Leaving QuolGTK", "Are you sure you want to quit ?")) {
    case Answer::yes: on_quit_activate(); break;
    // The window manager may have hidden the window on its close request.
    case Answer::no: gtk_widget_show_all(ui.MainWindow); break;
    case Answer::none: break;
    }
}

void on_quit_activate(GtkWidget*, gpointer) {
    close_all_projects();
    // gtk_main_quit is called only inside a running main loop, which allows this to run before
    // gtk_main is entered.
    if (gtk_main_level() > 0) gtk_main_quit();
}

gboolean on_MainWindow_delete_event(GtkWidget*, GdkEvent*, gpointer) {
    show_question();
    // Returning TRUE stops GTK's default handling, which would destroy the window.
    return TRUE;  // the window stays unless the user confirmed
}

// Returns 1 and marks the project changed when OK is chosen. Marking it changed also lets the
// changed-state listener redraw the row. The entry starts with the current name, and Enter chooses
// OK because of the default response. The new text is stored as typed.
int cask(const std::string& question, int index) {
    GtkWidget* dialog = gtk_message_dialog_new(
        nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
        GTK_BUTTONS_OK_CANCEL, nullptr);
    g_object_set(dialog, "text", question.c_str(), nullptr);
    gtk_container_set_border_width(GTK_CONTAINER(dialog), 5);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_box_set_spacing(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), 15);

    GtkWidget* entry = gtk_entry_new();
    gtk_widget_set_size_request(entry, 200, -1);
    gtk_entry_set_alignment(GTK_ENTRY(entry), 1.0);
    gtk_entry_set_text(GTK_ENTRY(entry), ws.proj[index].name.c_str());
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), entry, FALSE, FALSE, 0);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    gtk_widget_show(entry);
    g_object_set_data(G_OBJECT(dialog), "entry", entry);

    const bool ok = seam().run_modal(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
    if (ok) {
        ws.proj[index].name = gtk_entry_get_text(GTK_ENTRY(entry));
        model::set_changed(ws, index, true);
    }
    gtk_widget_destroy(dialog);
    return ok ? 1 : 0;
}
