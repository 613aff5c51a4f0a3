// A clean terminal: the toolkit's warnings fail the tests, warnings of entry
// checks wait for the focus change to finish, and the file choosers start in
// a folder, where typing a path works.
#include <gtest/gtest-spi.h>

#include <gdk/gdkkeysyms.h>

#include "gui_fixture.h"
#include "project/project.h"
#include "base/messages.h"
#include "settings/settings.h"
#include "base/widgets.h"

namespace {

// Lets the toolkit work for `ms` milliseconds (timeouts included).
void run_for(int ms) {
    const gint64 end = g_get_monotonic_time() + ms * 1000;
    while (g_get_monotonic_time() < end) {
        while (gtk_events_pending()) gtk_main_iteration();
        g_usleep(5000);
    }
}

gboolean close_dialog(gpointer dialog) {
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    return FALSE;
}

// Records the messages and shows each in its real dialog for a while, as a
// user who takes a moment to read it.
class ReadingSeam final : public RecordingSeam {
public:
    void show_message(MessageType type, const std::string& text, GtkWindow* parent) override {
        RecordingSeam::show_message(type, text, parent);
        GtkWidget* d = build_message_dialog(type, text, parent);
        g_timeout_add(1500, close_dialog, d);
        gtk_dialog_run(GTK_DIALOG(d));
        gtk_widget_destroy(d);
    }
};

void send_focus(GtkWidget* window, bool in) {
    GdkEvent* e = gdk_event_new(GDK_FOCUS_CHANGE);
    e->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    e->focus_change.in = in;
    gtk_widget_send_focus_change(window, e);
    gdk_event_free(e);
}

}  // namespace

TEST_F(GuiTest, ToolkitWarningsAndCriticalsFailTheTest) {
    EXPECT_NONFATAL_FAILURE(g_log("Gtk", G_LOG_LEVEL_CRITICAL, "a critical"), "a critical");
    EXPECT_NONFATAL_FAILURE(g_log("Gtk", G_LOG_LEVEL_WARNING, "a warning"), "a warning");
    EXPECT_NONFATAL_FAILURE(g_log("GLib-GObject", G_LOG_LEVEL_CRITICAL, "an object"), "an object");
}

struct RefusedEntry {
    const char* entry;
    const char* typed;
    const char* message;
};

// The entry keeps the keyboard focus while it blinks its cursor; a dialog
// opened before the entry has seen its focus-out leaves the blinking entry
// without the focus, which the toolkit reports on the terminal.
TEST_F(GuiTest, RefusedEntriesWarnOnceTheFocusHasLeft) {
    ReadingSeam reading;
    set_seam(&reading);
    new_project();
    open_settings(nullptr, GINT_TO_POINTER(0));
    GtkWidget* settings = widget("ProjectSettings");
    run_for(100);
    const RefusedEntry cases[] = {{"species", "abc", "Number of species must be between 1 and 10"},
                                  {"species", "1", nullptr},
                                  {"Z", "999", "Atomic number must be between 1 and 98"}};
    for (const RefusedEntry& k : cases) {
        reading.messages.clear();
        GtkWidget* entry = widget(k.entry);
        gtk_widget_grab_focus(entry);
        send_focus(settings, true);
        gtk_entry_set_text(GTK_ENTRY(entry), k.typed);
        run_for(100);
        send_focus(settings, false);
        EXPECT_TRUE(reading.messages.empty()) << "no dialog during the focus change";
        run_for(k.message ? 2000 : 100);
        EXPECT_EQ(reading.texts(), k.message ? std::vector<std::string>{k.message} : std::vector<std::string>{})
            << k.typed;
    }
    set_seam(&seam_);
}

// A chooser with no folder given starts in the current folder; there a path
// typed into its location field completes without criticals and is taken.
TEST_F(GuiTest, FileChoosersStartInAFolderWhereTypedPathsWork) {
    FileRequest request;
    request.title = "Open raw data File";
    request.filters = {{"(x,y) ASCII file", "*.*"}, {"All files (*)", "*"}};
    GtkWidget* d = build_file_chooser(request);
    gtk_widget_show(d);
    run_for(300);
    gchar* start = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(d));
    ASSERT_NE(start, nullptr) << "a folder, not the recently used files";
    gchar* cwd = g_get_current_dir();
    EXPECT_STREQ(start, cwd);
    g_free(cwd);
    g_free(start);
    const std::string path = QUOL_SOURCE_DIR "/README.md";
    for (char c : path) {
        const guint key = gdk_unicode_to_keyval(static_cast<guchar>(c));
        gdk_test_simulate_key(gtk_widget_get_window(d), 10, 10, key, GdkModifierType(0), GDK_KEY_PRESS);
        gdk_test_simulate_key(gtk_widget_get_window(d), 10, 10, key, GdkModifierType(0), GDK_KEY_RELEASE);
        run_for(20);
    }
    run_for(300);
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(d));
    ASSERT_TRUE(focus && GTK_IS_ENTRY(focus));
    EXPECT_EQ(gtk_entry_get_text(GTK_ENTRY(focus)), path);
    gtk_widget_destroy(d);
}

// Each purpose remembers the folder of its last file; a folder or a file
// given with the request comes first.
TEST_F(GuiTest, ChoosersOfAPurposeStartWhereTheLastOneEnded) {
    auto request = [](const char* purpose, const char* folder) {
        FileRequest r;
        r.purpose = purpose;
        r.folder = folder;
        return r;
    };
    seam_.files = {FileChoice{"/data/run1/raw.dat", 0}, std::nullopt, FileChoice{"/data/out/g.dat", 0},
                   std::nullopt, std::nullopt, std::nullopt};
    choose_file(request("data file", ""));
    choose_file(request("data file", ""));
    choose_file(request("curve data", ""));
    choose_file(request("curve data", ""));
    choose_file(request("data file", "/elsewhere"));
    FileRequest titled;
    titled.title = "Save data to disk";
    choose_file(titled);
    ASSERT_EQ(seam_.requests.size(), 6u);
    const char* folders[] = {"", "/data/run1", "", "/data/out", "/elsewhere", ""};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(seam_.requests[i].folder, folders[i]) << i;
}
