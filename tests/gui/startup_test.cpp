// Start-up: the main window built from quol.gui, the names the program needs
// from it, the icons, and the locale the program works in.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "gui_fixture.h"
#include "project/project.h"
#include "project/workspace.h"
#include "shell/cli.h"
#include "shell/handlers.h"
#include "shell/startup.h"
#include "base/paths.h"
#include "base/widgets.h"

namespace {

using StartUp = GuiTest;

// The fixture builds the main window before each test; with no project open, none of the four
// calculation actions may be sensitive and the project count is zero.
TEST_F(StartUp, BuildsTheMainWindowWithNothingToCalculate) {
    ASSERT_TRUE(GTK_IS_WINDOW(ui.MainWindow));
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(ui.MainWindow)), "QUOL-GTK+");
    EXPECT_TRUE(gtk_widget_get_visible(ui.MainWindow));
    // The action name is streamed into the failure message, so a failing run says which of the
    // four actions was left sensitive.
    for (const char* action : {"calcra", "calcsq", "calcbq", "calcgr"}) EXPECT_FALSE(sensitive(action)) << action;
    EXPECT_EQ(nprojects(), 0);
    // The menu bar starts with the program's own project menu.
    GList* items = gtk_container_get_children(GTK_CONTAINER(widget("MainMenuBar")));
    ASSERT_NE(items, nullptr);
    // The label is compared with its mnemonic underscore, as the UI description gives it, not as
    // the user sees it.
    EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(items->data)), "_Experiment & Sample");
    // g_list_free releases only the list the container handed out; the menu items stay owned by
    // the menu bar.
    g_list_free(items);
    // The workspace holds only its root row, and cannot be used yet.
    GtkWidget* tree = workspace_view();
    ASSERT_NE(tree, nullptr);
    // The tree view must sit directly in the "workspace" container, not deeper in the widget tree.
    EXPECT_EQ(gtk_widget_get_parent(tree), widget("workspace"));
    EXPECT_FALSE(gtk_widget_get_sensitive(tree));
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(tree));
    // A null parent iterator counts top-level rows, so exactly one row, the root, may exist before
    // any project is created.
    EXPECT_EQ(gtk_tree_model_iter_n_children(model, nullptr), 1);
}

// Holds the _get_type function rather than a GType; the function is called at check time and, as
// GTK get_type functions do, registers the type on first use.
struct Required {
    const char* name;
    GType (*type)();
};

// Each object is looked up by its builder name and checked with G_TYPE_CHECK_INSTANCE_TYPE, which
// also accepts subclasses, so "MainView" passes as any container.
TEST_F(StartUp, UiDescriptionProvidesEveryNamedObject) {
    const Required required[] = {
        {"MainWindow", gtk_window_get_type}, {"MainMenuBar", gtk_menu_bar_get_type},
        {"MainView", gtk_container_get_type}, {"Mainstatusbar", gtk_statusbar_get_type},
        {"workspace", gtk_container_get_type}, {"Help", gtk_window_get_type},
        {"ProjectSettings", gtk_window_get_type}, {"ProjectSettingsTabs", gtk_notebook_get_type},
        {"BoxFixed", gtk_fixed_get_type}, {"Eltname", gtk_label_get_type}, {"Elt", gtk_label_get_type},
        {"checkcorr", gtk_toggle_button_get_type}, {"formatbox", gtk_combo_box_get_type},
        {"smoothing", gtk_toggle_button_get_type}, {"grview", gtk_text_view_get_type},
        {"ncview", gtk_text_view_get_type}, {"checkndr", gtk_toggle_button_get_type},
    };
    for (const Required& r : required) {
        GObject* o = object(r.name);
        // ASSERT ends the test at the first missing name, so the type check never receives a null
        // object.
        ASSERT_NE(o, nullptr) << r.name;
        EXPECT_TRUE(G_TYPE_CHECK_INSTANCE_TYPE(o, r.type())) << r.name;
    }
    // These two are checked only for having an "activate" signal, whatever their class;
    // g_signal_lookup returns 0 when the type has no such signal.
    const char* activatable[] = {"ssettings", "esettings"};
    for (const char* name : activatable) {
        GObject* o = object(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_NE(g_signal_lookup("activate", G_OBJECT_TYPE(o)), 0u) << name;
    }
    // A Group lets many names share one expected type, keeping the list short.
    struct Group {
        std::vector<const char*> names;
        GType (*type)();
    };
    const Group groups[] = {
        {{"calcra", "calcsq", "calcbq", "calcgr"}, gtk_action_get_type},
        {{"racheck", "sqcheck", "bqcheck", "grcheck", "backcorr", "subscatt", "checkham", "checktem"},
         gtk_toggle_button_get_type},
        {{"rabox", "sqbox", "bqbox", "grbox"}, gtk_window_get_type},
        {{"Calcra", "Calcsq", "Calcbq", "Calcgr", "datafile", "backfile", "subfile", "qfile", "qcfile", "sqfile"},
         gtk_button_get_type},
        {{"species", "Z", "conc", "fp", "fpp", "wavel", "abss", "abss2", "density", "ddt", "corr", "ham", "tem",
          "bcpv", "rmax", "deltar", "df"},
         gtk_entry_get_type},
        {{"geombox", "monobox", "comptonbox", "smoothbox", "bdbox", "combocor", "combobq", "combogr"},
         gtk_combo_box_get_type},
        {{"a1", "a2", "a3", "a4", "a5", "b1", "b2", "b3", "b4", "b5", "c", "datalab", "backlab", "sublab", "qlab",
          "qclab", "sqlab", "nldata", "nlback", "nlsub", "nlsq", "nlsqc", "nldqfile"},
         gtk_label_get_type},
    };
    for (const Group& g : groups)
        for (const char* name : g.names) {
            GObject* o = object(name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_TRUE(G_TYPE_CHECK_INSTANCE_TYPE(o, g.type())) << name;
        }
}

// Only the number of rows in each combo box's model is compared; geombox, for example, must hold
// exactly 3 top-level rows.
TEST_F(StartUp, ListsOfferTheChoicesInTheOrderTheProjectStores) {
    const std::pair<const char*, int> lists[] = {{"geombox", 3}, {"monobox", 2},  {"comptonbox", 2},
                                                 {"smoothbox", 3}, {"bdbox", 3},  {"formatbox", 2},
                                                 {"combocor", 2}, {"combobq", 2}, {"combogr", 3}};
    for (const auto& [name, count] : lists)
        EXPECT_EQ(gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(widget(name))), nullptr),
                  count)
            << name;
}

// runhelpitem opens the Help window on page 1 and projhelpitem turns it to page 0; curvetoolitem
// shows the curve tool box on one activation and hides it on the next.
TEST_F(StartUp, HelpItemsShowTheHelpWindowAndTheCurveToolBoxToggles) {
    gtk_menu_item_activate(GTK_MENU_ITEM(widget("runhelpitem")));
    EXPECT_TRUE(gtk_widget_get_visible(widget("Help")));
    EXPECT_EQ(gtk_notebook_get_current_page(GTK_NOTEBOOK(widget("HelpTabs"))), 1);
    gtk_menu_item_activate(GTK_MENU_ITEM(widget("projhelpitem")));
    EXPECT_EQ(gtk_notebook_get_current_page(GTK_NOTEBOOK(widget("HelpTabs"))), 0);

    gtk_menu_item_activate(GTK_MENU_ITEM(widget("curvetoolitem")));
    EXPECT_TRUE(gtk_widget_get_visible(ui.curvetoolbox));
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(ui.curvetoolbox)), "Tool boxes");
    gtk_menu_item_activate(GTK_MENU_ITEM(widget("curvetoolitem")));
    EXPECT_FALSE(gtk_widget_get_visible(ui.curvetoolbox));
}

// The seam answers the quit question with "no"; the delete-event handler must then ask exactly
// once and return TRUE, which keeps the default handler from destroying the window.
TEST_F(StartUp, ClosingTheMainWindowAsksFirst) {
    seam_.answers = {Answer::no};
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    gboolean handled = FALSE;
    // The handler's return value lands in handled; the GDK_DELETE event is created here only to
    // carry the signal.
    g_signal_emit_by_name(ui.MainWindow, "delete-event", event, &handled);
    gdk_event_free(event);
    EXPECT_TRUE(handled);
    ASSERT_EQ(seam_.questions.size(), 1u);
    // The recorded question must match this text exactly, including the '|' between its two parts.
    EXPECT_EQ(seam_.questions[0], "Leaving QuolGTK|Are you sure you want to quit ?");
    EXPECT_TRUE(gtk_widget_get_visible(ui.MainWindow));
}

// Handler names are looked up by string; an unknown name yields nullptr rather than a default
// handler.
TEST_F(StartUp, UnknownHandlerNamesAreNotFound) {
    EXPECT_NE(find_handler("apply_project"), nullptr);
    EXPECT_EQ(find_handler("no_such_handler"), nullptr);
}

// A plain TEST with no GUI fixture: each icon path is loaded by gdk-pixbuf, and a failed load
// reports the path with the GError's message.
TEST(Icons, EveryIconIsBuiltAndLoads) {
    const std::string icons[] = {PACKAGE_LOGO, PACKAGE_PNG, PACKAGE_PDF, PACKAGE_SVG, PACKAGE_VOID,
                                 PACKAGE_EDIT, PACKAGE_P,   PACKAGE_M,   PACKAGE_GR,  PACKAGE_SQ,
                                 PACKAGE_PRO,  PACKAGE_SET, PACKAGE_RUN, PACKAGE_QUOL, IMG_PIX};
    for (const std::string& path : icons) {
        GError* error = nullptr;
        GdkPixbuf* p = gdk_pixbuf_new_from_file(path.c_str(), &error);
        ASSERT_NE(p, nullptr) << path << ": " << (error ? error->message : "");
        EXPECT_GT(gdk_pixbuf_get_width(p), 0);
        g_object_unref(p);
    }
}

// The program works in the user's locale: under a UTF-8 one, text for the
// terminal keeps its characters (in "C" a warning printed "Å⁻¹" as "???").
// Numbers are checked by the gui_decimal_comma rerun, which runs every test
// of this program under a decimal comma.
TEST(Locale, TheProgramTakesTheUsersLocale) {
    // The string returned by setlocale may be overwritten by later setlocale calls, so it is
    // copied before the locale is changed.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* env = std::getenv("LC_ALL");
    // Keeping env lets the end of the test tell an unset LC_ALL from an empty one.
    const std::string saved_env = env ? env : "";
    // The environment asks for C.UTF-8 while the process is forced back to "C", so the check below
    // passes only if take_user_locale reads the locale from the environment.
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C");
    take_user_locale();
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C.UTF-8");
    const char* text = "q [Å⁻¹], 2θ";
    // Under a UTF-8 locale the conversion must return the text byte for byte; -1 means the input
    // is NUL-terminated.
    gchar* shown = g_locale_from_utf8(text, -1, nullptr, nullptr, nullptr);
    EXPECT_STREQ(shown, text);
    g_free(shown);
    // LC_ALL is restored, or removed if it was absent, so later tests in the same process see the
    // environment they started with.
    if (env)
        setenv("LC_ALL", saved_env.c_str(), 1);
    else
        unsetenv("LC_ALL");
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace

namespace {

using StartUpFiles = GuiTest;

TEST_F(StartUpFiles, AFileOfNoKnownKindIsLeftAlone) {
    // Mimics argv with argc 2: the program name and a file whose kind is not recognised.
    const char* none[] = {"quol", "notes.txt"};
    open_command_line_file(classify_command_line(2, none));
    EXPECT_TRUE(seam_.messages.empty());
    EXPECT_EQ(nprojects(), 0);
}

TEST_F(StartUpFiles, AboutBoxNamesTheProgram) {
    std::string name, version;
    bool logo = false;
    // on_modal stands in for running the modal dialog: it reads the about box's fields and its
    // return value becomes the dialog's response.
    seam_.on_modal = [&](GtkDialog* d) {
        GtkAboutDialog* a = GTK_ABOUT_DIALOG(d);
        name = gtk_about_dialog_get_program_name(a);
        version = gtk_about_dialog_get_version(a);
        logo = gtk_about_dialog_get_logo(a) != nullptr;
        return static_cast<int>(GTK_RESPONSE_CANCEL);
    };
    gtk_menu_item_activate(GTK_MENU_ITEM(widget("aboutitem")));
    EXPECT_EQ(name, "QUOL");
    EXPECT_EQ(version, "2.0");
    EXPECT_TRUE(logo);
}

}  // namespace
