/*
 * Implements the analysis fixture's setup, teardown and helpers that drive the desktop's widgets
 * by name. SetUp sends std::cout into trace_ and makes a fresh temporary folder. TearDown closes
 * all projects, restores std::cout, and empties and removes that folder, so files from write_file
 * last for one test only. The plain helpers act on widgets directly. The user_ variants first
 * assert through reachable that the widget is drawable and sensitive, so the test fails where a
 * user could not act. File loads queue a FileChoice on seam_ before the button is pressed.
 */
#include "analysis_fixture.h"

#include <glib/gstdio.h>

#include <fstream>
#include <iostream>

#include "toolbox/toolboxes.h"
#include "pattern.h"
#include "project/workspace.h"
#include "base/widgets.h"

void AnalysisTest::SetUp() {
    GuiTest::SetUp();
    // The data correction writes its trace to standard output.
    cout_ = std::cout.rdbuf(trace_.rdbuf());
    // g_dir_make_tmp fills in the XXXXXX with a unique suffix and returns a newly allocated path,
    // or null on failure, which ends SetUp through ASSERT_NE.
    gchar* dir = g_dir_make_tmp("quol-gui-XXXXXX", nullptr);
    ASSERT_NE(dir, nullptr);
    folder_ = dir;
    // folder_ holds its own copy, so the GLib string can be freed at once.
    g_free(dir);
}

void AnalysisTest::TearDown() {
    // Closing the projects takes their curve windows with them.
    close_all_projects();
    GuiTest::TearDown();
    // std::cout is restored only after the base teardown, so any output while closing still goes
    // to trace_.
    std::cout.rdbuf(cout_);
    // Only the folder's top level is emptied; failures of g_remove are ignored, and g_rmdir then
    // leaves a non-empty folder in place.
    if (GDir* d = g_dir_open(folder_.c_str(), 0, nullptr)) {
        while (const gchar* name = g_dir_read_name(d)) {
            gchar* path = g_build_filename(folder_.c_str(), name, nullptr);
            g_remove(path);
            g_free(path);
        }
        g_dir_close(d);
    }
    g_rmdir(folder_.c_str());
}

void AnalysisTest::set_toggle(const char* name, bool on) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget(name)), on);
}

void AnalysisTest::press(const char* name) {
    GtkButton* b = GTK_BUTTON(widget(name));
    // Unlike user_click, no explicit clicked signal is emitted here.
    gtk_button_pressed(b);
    gtk_button_released(b);
}

bool AnalysisTest::active_toggle(const char* name) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget(name)));
}

std::string AnalysisTest::label(const char* name) { return gtk_label_get_label(GTK_LABEL(widget(name))); }

std::string AnalysisTest::entry_text(const char* name) {
    return gtk_entry_get_text(GTK_ENTRY(widget(name)));
}

std::string AnalysisTest::view_text(const char* name) {
    return buffer_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(widget(name))));
}

// Types the same values as user_new_project, but without opening the settings dialog, switching
// its page or checking that each widget is reachable.
void AnalysisTest::new_applied_project() {
    new_project();
    type("species", "1");
    type("Z", "14");
    type("conc", "1");
    type("fp", "0.2");
    type("fpp", "0.3");
    type("wavel", "0.5");
    type("abss", "50");
    type("abss2", "0");
    type("density", "0.05");
    type("ddt", "0");
    choose("geombox", 0);
    choose("monobox", 1);
    choose("comptonbox", 1);
    click("settingsapply");
}

void AnalysisTest::load(const char* button, const std::string& path) {
    // The choice is queued before the press, so the chooser opened by the press finds it waiting.
    seam_.files.push_back(FileChoice{path, 0});
    press(button);
}

::testing::AssertionResult AnalysisTest::reachable(const char* name) {
    // Checks run in order: existence, then on screen, then sensitive; the first failure names the
    // widget and its reason.
    GtkWidget* w = widget(name);
    if (!w) return ::testing::AssertionFailure() << name << " does not exist";
    if (!gtk_widget_is_drawable(w)) return ::testing::AssertionFailure() << name << " is not on the screen";
    if (!gtk_widget_is_sensitive(w)) return ::testing::AssertionFailure() << name << " is insensitive";
    return ::testing::AssertionSuccess();
}

void AnalysisTest::user_type(const char* name, const char* text) {
    ASSERT_TRUE(reachable(name));
    type(name, text);
}

void AnalysisTest::user_choose(const char* name, int position) {
    ASSERT_TRUE(reachable(name));
    choose(name, position);
}

void AnalysisTest::user_toggle(const char* name, bool on) {
    ASSERT_TRUE(reachable(name));
    set_toggle(name, on);
}

void AnalysisTest::user_click(const char* name) {
    ASSERT_TRUE(reachable(name));
    GtkButton* b = GTK_BUTTON(widget(name));
    gtk_button_pressed(b);
    gtk_button_released(b);
    // All three signals are emitted, so handlers connected to any of them run, as for a real
    // click.
    gtk_button_clicked(b);
}

void AnalysisTest::user_open(GtkAction* action) {
    // The action's name goes into the failure message to tell which menu item or tool button was
    // insensitive.
    ASSERT_TRUE(gtk_action_is_sensitive(action)) << gtk_action_get_name(action);
    gtk_action_activate(action);
}

void AnalysisTest::user_load(const char* button, const std::string& path) {
    seam_.files.push_back(FileChoice{path, 0});
    user_click(button);
}

void AnalysisTest::user_new_project() {
    new_project();
    user_open(GTK_ACTION(object("ssettings")));
    user_type("species", "1");
    user_type("Z", "14");
    user_type("conc", "1");
    user_type("fp", "0.2");
    user_type("fpp", "0.3");
    // Switches the settings notebook to its second page, because the experiment entries are only
    // drawable there and reachable would refuse them otherwise.
    gtk_notebook_set_current_page(GTK_NOTEBOOK(widget("ProjectSettingsTabs")), 1);
    user_type("wavel", "0.5");
    user_type("abss", "50");
    user_type("abss2", "0");
    user_type("density", "0.05");
    user_type("ddt", "0");
    user_choose("geombox", 0);
    user_choose("monobox", 1);
    user_choose("comptonbox", 1);
    user_click("settingsapply");
}

void AnalysisTest::load_pattern() {
    user_new_project();
    user_open(ui.act[0]);
    user_choose("formatbox", 1);  // Q
    // Both files are written into the test folder first and their paths queued for the choosers.
    // The background is flat at pattern::kBackground, and the background correction is switched on
    // before its file is loaded.
    user_load("datafile", write_file("sample.dat", pattern::columns(pattern::sample_intensity)));
    user_toggle("backcorr", true);
    user_load("backfile", write_file("empty.dat", pattern::columns([](double) { return pattern::kBackground; })));
}

std::string AnalysisTest::write_file(const std::string& name, const std::string& content) const {
    const std::string path = folder_ + "/" + name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when its path is returned; a write failure is not reported.
    std::ofstream(path) << content;
    return path;
}

double x_of_max(const curve& c, double from, double to) {
    // best starts far below any data, so the first point in range wins. If no point lies in [from,
    // to], 0 is returned. The strict comparison keeps the first of equal maxima: x = {1,2,3}, y =
    // {5,9,9} over [1,3] gives 2.
    double best = -1e300, at = 0;
    for (int i = 0; i < c.ndata; ++i)
        if (c.data[0][i] >= from && c.data[0][i] <= to && c.data[1][i] > best) {
            best = c.data[1][i];
            at = c.data[0][i];
        }
    return at;
}

std::string run_example(const std::string& out, const std::vector<std::string>& extra) {
    // Runs in the example's own folder with its settings file; the extra options follow -o.
    std::vector<std::string> args = {QUOL_BATCH_PROGRAM, "--settings",
                                     QUOL_SOURCE_DIR "/examples/sio2/settings", "-o", out};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<gchar*> argv;
    // argv points into the strings of args, which stay alive until the spawn returns; the list
    // ends in null, as g_spawn_sync requires.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    gint status = -1;
    gchar* output = nullptr;
    gchar* errors = nullptr;
    // With default flags there is no PATH search, so the program path is used as given; standard
    // output and standard error are both captured.
    EXPECT_TRUE(g_spawn_sync(QUOL_SOURCE_DIR "/examples/sio2", argv.data(), nullptr,
                             G_SPAWN_DEFAULT, nullptr, nullptr, &output, &errors, &status, nullptr));
    // A null output, as from a failed spawn, becomes an empty string; standard error is attached
    // to a failing status.
    const std::string text = output ? output : "";
    EXPECT_EQ(status, 0) << (errors ? errors : "");
    g_free(output);
    g_free(errors);
    return text;
}
