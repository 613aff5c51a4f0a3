/*
 * Builds the about dialog with logo, name, version, description and a bug-report line, runs it
 * modally over the main window and destroys it when it returns; a clicked link goes to
 * on_about_link, which reports a failure over the dialog.
 */
#include "shell/about.h"

#include <string>

#include "base/paths.h"
#include "base/seam.h"
#include "base/widgets.h"

void create_aboutdialog(GtkWidget*, gpointer) {
    GtkWidget* about = gtk_about_dialog_new();
    GtkAboutDialog* a = GTK_ABOUT_DIALOG(about);
    GRef<GdkPixbuf> logo(gdk_pixbuf_new_from_file(PACKAGE_LOGO.c_str(), nullptr));
    gtk_about_dialog_set_logo(a, logo);
    gtk_about_dialog_set_program_name(a, "QUOL");
    gtk_about_dialog_set_version(a, "2.0");
    gtk_about_dialog_set_comments(
        a, "Analysis of X-ray diffraction data from amorphous materials:\n"
           "corrected intensity, S(Q), bending correction, G(r), g(r) and number density.");
    const std::string contact = std::string("Bug reports: <") + QUOL_BUG_ADDRESS + ">";
    // GTK takes a null-terminated list; `contact` lives until after the call.
    const char* authors[] = {contact.c_str(), nullptr};
    gtk_about_dialog_set_authors(a, authors);
    gtk_window_set_transient_for(GTK_WINDOW(about), GTK_WINDOW(ui.MainWindow));
    g_signal_connect(about, "activate-link", G_CALLBACK(on_about_link), nullptr);
    seam().run_modal(GTK_DIALOG(about));
    gtk_widget_destroy(about);
}

gboolean on_about_link(GtkAboutDialog* about, const gchar* uri, gpointer) {
    GError* error = nullptr;
    if (!gtk_show_uri(gtk_widget_get_screen(GTK_WIDGET(about)), uri, GDK_CURRENT_TIME, &error)) {
        g_error_free(error);
        seam().show_message(MessageType::error, std::string("Failed to open browser to show:\n") + uri,
                            GTK_WINDOW(about));
    }
    // TRUE tells GTK the link is handled, so its default handler does not also try to open it.
    return TRUE;
}
