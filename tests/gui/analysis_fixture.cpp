#include "analysis_fixture.h"

#include <glib/gstdio.h>

#include <fstream>
#include <iostream>

#include "analysis/toolbox/toolboxes.h"
#include "project/workspace.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/widgets.h"

void AnalysisTest::SetUp() {
    reset_app_state();
    set_seam(&seam_);
    ASSERT_NE(start_interface(), nullptr) << GtkErr;
    gtk_widget_show(ui.MainWindow);
    flush_events();
    calc_trace = &trace_;
    gchar* dir = g_dir_make_tmp("quol-gui-XXXXXX", nullptr);
    ASSERT_NE(dir, nullptr);
    folder_ = dir;
    g_free(dir);
}

void AnalysisTest::TearDown() {
    on_close_workspace(nullptr, GINT_TO_POINTER(0));
    reset_app_state();
    flush_events();
    set_seam(nullptr);
    calc_trace = &std::cout;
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

void AnalysisTest::flush_events() {
    while (gtk_events_pending()) gtk_main_iteration();
}

void AnalysisTest::type(const char* name, const char* text) {
    GtkWidget* e = widget(name);
    ASSERT_NE(e, nullptr) << name;
    gtk_entry_set_text(GTK_ENTRY(e), text);
    g_signal_emit_by_name(e, "activate");
}

void AnalysisTest::choose(const char* name, int position) {
    gtk_combo_box_set_active(GTK_COMBO_BOX(widget(name)), position);
}

void AnalysisTest::set_toggle(const char* name, bool on) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget(name)), on);
}

void AnalysisTest::press(const char* name) {
    GtkButton* b = GTK_BUTTON(widget(name));
    gtk_button_pressed(b);
    gtk_button_released(b);
}

bool AnalysisTest::sensitive(const char* name) {
    GObject* o = object(name);
    if (GTK_IS_ACTION(o)) return gtk_action_get_sensitive(GTK_ACTION(o));
    return gtk_widget_get_sensitive(GTK_WIDGET(o));
}

bool AnalysisTest::active_toggle(const char* name) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget(name)));
}

std::string AnalysisTest::label(const char* name) { return gtk_label_get_label(GTK_LABEL(widget(name))); }

std::string AnalysisTest::entry_text(const char* name) {
    return gtk_entry_get_text(GTK_ENTRY(widget(name)));
}

std::string AnalysisTest::view_text(const char* name) {
    GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(widget(name)));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(b, &start, &end);
    gchar* t = gtk_text_buffer_get_text(b, &start, &end, FALSE);
    std::string text = t;
    g_free(t);
    return text;
}

void AnalysisTest::new_applied_project() {
    gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[0]));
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
    gtk_button_clicked(GTK_BUTTON(widget("settingsapply")));
}

void AnalysisTest::load(const char* button, const std::string& path) {
    seam_.files.push_back(path);
    press(button);
}

std::string AnalysisTest::write_file(const std::string& name, const std::string& content) const {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path) << content;
    return path;
}
