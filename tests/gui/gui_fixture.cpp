/*
 * Drives the real interface in each test. SetUp resets the application state, installs the
 * fixture's recording seam, builds the interface and shows the main window. TearDown resets the
 * state again and removes the seam last. The helpers find widgets by name and act as a user would,
 * setting text and then emitting activate or focus-out, so the interface's own handlers run.
 * Pending events are flushed so that effects are visible before a test checks them. view_for and
 * workspace_rows read back what the interface shows for the model.
 */
#include "gui_fixture.h"

#include "project/project.h"
#include "project/workspace.h"
#include "settings/settings.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "base/widgets.h"

void GuiTest::SetUp() {
    reset_app_state();
    // The seam is set before the interface is built, so any dialog raised while building reaches
    // the recorder.
    set_seam(&seam_);
    // On failure, prints GtkErr.
    ASSERT_NE(start_interface(), nullptr) << GtkErr;
    gtk_widget_show(ui.MainWindow);
    flush_events();
}

void GuiTest::TearDown() {
    // The state is reset while the seam is still installed, so anything the reset shows is still
    // recorded.
    reset_app_state();
    flush_events();
    set_seam(nullptr);
}

void GuiTest::flush_events() {
    while (gtk_events_pending()) gtk_main_iteration();
}

void GuiTest::type(const char* name, const char* text) {
    GtkWidget* e = widget(name);
    ASSERT_NE(e, nullptr) << name;
    gtk_entry_set_text(GTK_ENTRY(e), text);
    // Setting text runs no handler; the activate signal stands for pressing Enter.
    g_signal_emit_by_name(e, "activate");
}

void GuiTest::type_and_leave(const char* name, const char* text) {
    GtkWidget* e = widget(name);
    ASSERT_NE(e, nullptr) << name;
    type_and_leave(e, text);
}

void GuiTest::type_and_leave(GtkWidget* e, const char* text) {
    gtk_entry_set_text(GTK_ENTRY(e), text);
    // A synthesized focus-out event, because the handler needs an event argument and a gboolean
    // return slot. The event is freed after emission.
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    event->focus_change.in = FALSE;
    gboolean handled = FALSE;
    g_signal_emit_by_name(e, "focus-out-event", event, &handled);
    gdk_event_free(event);
    flush_events();  // a warning shows once the focus change is over
}

void GuiTest::choose(const char* name, int position) {
    gtk_combo_box_set_active(GTK_COMBO_BOX(widget(name)), position);
}

void GuiTest::click(const char* name) { gtk_button_clicked(GTK_BUTTON(widget(name))); }

std::string GuiTest::text_of(const char* name) {
    GtkWidget* w = widget(name);
    // Entries first, then labels. Any other widget fails and gives "".
    if (GTK_IS_ENTRY(w)) return gtk_entry_get_text(GTK_ENTRY(w));
    if (GTK_IS_LABEL(w)) return gtk_label_get_text(GTK_LABEL(w));
    ADD_FAILURE() << name << " is neither an entry nor a label";
    return "";
}

std::string GuiTest::buffer_text(GtkTextBuffer* b) {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(b, &start, &end);
    // The text excludes hidden characters (FALSE), and the returned copy is freed after
    // conversion.
    gchar* t = gtk_text_buffer_get_text(b, &start, &end, FALSE);
    std::string text = t;
    g_free(t);
    return text;
}

bool GuiTest::sensitive(const char* name) {
    GObject* o = object(name);
    // A name can also refer to a GtkAction, which has its own sensitivity.
    if (GTK_IS_ACTION(o)) return gtk_action_get_sensitive(GTK_ACTION(o));
    return gtk_widget_get_sensitive(GTK_WIDGET(o));
}

void GuiTest::new_project() { gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[0])); }

void GuiTest::fill_valid_settings(const char* skip) {
    // Opens the settings, types each field with Enter, takes the first item of every list except
    // skip, then applies.
    open_settings(nullptr, GINT_TO_POINTER(0));
    type("species", "1");
    type("Z", "14");
    type("conc", "1");
    type("fp", "0.2");
    type("fpp", "0.3");
    type("wavel", "1.5406");
    type("abss", "0.5");
    type("abss2", "0");
    type("density", "0.0661");
    type("ddt", "0");
    for (const char* list : {"geombox", "monobox", "comptonbox"})
        if (!skip || std::string(skip) != list) choose(list, 0);
    click("settingsapply");
}

curve_view& view_for(const curve& c) {
    // Matches by address across every project and calculation, so a copy of a curve never matches.
    // An unknown curve fails and gets a shared empty view.
    for (int p = 0; p < nprojects(); ++p)
        for (int r = 0; r < kCalculations; ++r)
            for (size_t i = 0; i < ws.proj[p].curves[r].size(); ++i)
                if (&ws.proj[p].curves[r][i] == &c) return view_of(p, r, static_cast<int>(i));
    ADD_FAILURE() << "a curve of no project";
    static curve_view none;
    return none;
}

std::vector<std::string> workspace_rows() {
    std::vector<std::string> rows;
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(workspace_view()));
    GtkTreeIter root, it;
    // Rows are the children of the first top-level row; an empty model gives none.
    if (!gtk_tree_model_get_iter_first(model, &root)) return rows;
    for (bool ok = gtk_tree_model_iter_children(model, &it, &root); ok;
         ok = gtk_tree_model_iter_next(model, &it)) {
        gchar* text = nullptr;
        // Column 1 holds the markup; gtk_tree_model_get returns a copy, which is freed after
        // conversion.
        gtk_tree_model_get(model, &it, 1, &text, -1);
        rows.push_back(text);
        g_free(text);
    }
    return rows;
}
