/*
 * Sets up the main window once at start-up: it loads the icons, adds the project menu, fills the
 * ui widget tables by looking up the names listed here, and connects the property entries, lists,
 * calculation actions and check buttons. For those connected here, a widget's position in its name
 * array is the id its handler receives as user data, so reordering names changes which setting a
 * widget edits. fill_tables must run before connect_tables, which reads the tables it fills.
 */
#include "shell/startup.h"

#include "base/widgets.h"
#include "toolbox/toolboxes.h"
#include "project/mainview.h"
#include "project/workspace.h"
#include "toolbox/calcswitch.h"
#include "curves/curvetbox.h"
#include "base/paths.h"
#include "project/projmenu.h"
#include "settings/settings.h"

namespace {

const char* const kActions[4] = {"calcra", "calcsq", "calcbq", "calcgr"};
const char* const kToolBoxes[4] = {"rabox", "sqbox", "bqbox", "grbox"};
const char* const kCalcButtons[4] = {"Calcra", "Calcsq", "Calcbq", "Calcgr"};
const char* const kChecks[4] = {"racheck", "sqcheck", "bqcheck", "grcheck"};
// Position 0 is the species count, 1 to 4 the selected species' properties, and the rest
// experiment properties; positions 10 to 12 are the entries whose sensitivity the tool boxes
// control.
const char* const kPropNames[kProps] = {"species", "Z",   "conc",  "fp",  "fpp", "wavel",
                                    "abss",    "abss2", "density", "ddt", "corr", "ham",
                                    "tem",     "bcpv", "rmax",  "deltar", "df"};
// Position 3 is kSmoothingList; propbox_changed sets trun for positions 0 to 2 and clears a
// calculation's calcok for 3 and 4.
const char* const kListNames[kLists] = {"geombox", "monobox", "comptonbox", "smoothbox", "bdbox"};
const char* const kCoeffNames[kCoeffs] = {"a1", "a2", "a3", "a4", "a5", "b1",
                                      "b2", "b3", "b4", "b5", "c"};
const char* const kFileButtons[6] = {"datafile", "backfile", "subfile", "qfile", "qcfile", "sqfile"};
const char* const kFileLabels[6] = {"datalab", "backlab", "sublab", "qlab", "qclab", "sqlab"};
const char* const kCountLabels[6] = {"nldata", "nlback", "nlsub", "nlsq", "nlsqc", "nldqfile"};
const char* const kFileSwitches[2] = {"backcorr", "subscatt"};
const char* const kMethodSwitches[4] = {"checkham", "checktem", "checkkmn", "checkfit"};
const char* const kSourceLists[3] = {"combocor", "combobq", "combogr"};

// N is deduced from both arrays, so a name list and a table of different lengths fail to compile.
template <std::size_t N>
void fill(std::array<GtkWidget*, N>& table, const char* const (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i) table[i] = widget(names[i]);
}

// Yields null when the file cannot be loaded; the error is dropped.
GdkPixbuf* load(const std::string& path) { return gdk_pixbuf_new_from_file(path.c_str(), nullptr); }

void build_project_menu() {
    GtkWidget* item = gtk_menu_item_new_with_mnemonic("_Experiment & Sample");
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), projmenu(0, -1));
    gtk_menu_shell_prepend(GTK_MENU_SHELL(widget("MainMenuBar")), item);
    gtk_widget_show_all(item);
}

void fill_tables() {
    for (int c = 0; c < 4; ++c) ui.act[c] = GTK_ACTION(object(kActions[c]));
    fill(ui.dialog, kToolBoxes);
    fill(ui.calc, kCalcButtons);
    fill(ui.check, kChecks);
    fill(ui.prop, kPropNames);
    fill(ui.pbox, kListNames);
    fill(ui.rxlab, kCoeffNames);
    fill(ui.fbut, kFileButtons);
    fill(ui.filab, kFileLabels);
    fill(ui.nlab, kCountLabels);
    fill(ui.filechk, kFileSwitches);
    fill(ui.chktam, kMethodSwitches);
    fill(ui.cdof, kSourceLists);
    ui.ellab = widget("Eltname");
    ui.sylab = widget("Elt");
}

// The input file buttons and switches, the method switches and the input
// source lists are connected by the calculation tool boxes.
void connect_tables() {
    for (int c = 0; c < 4; ++c) {
        g_signal_connect(ui.act[c], "activate", G_CALLBACK(on_dialog_activate), GINT_TO_POINTER(c));
        g_signal_connect(ui.check[c], "toggled", G_CALLBACK(on_check_toggled), GINT_TO_POINTER(c));
    }
    // The page number rides in the pointer: the sample menu item opens page 0, the experiment item
    // page 1.
    g_signal_connect(object("ssettings"), "activate", G_CALLBACK(open_settings), GINT_TO_POINTER(0));
    g_signal_connect(object("esettings"), "activate", G_CALLBACK(open_settings), GINT_TO_POINTER(1));
    for (int k = 0; k < kProps; ++k) {
        // Leaving an entry and pressing Enter in it both store its value through set_prop.
        g_signal_connect(ui.prop[k], "focus-out-event", G_CALLBACK(to_set_prop), GINT_TO_POINTER(k));
        g_signal_connect(ui.prop[k], "activate", G_CALLBACK(set_prop), GINT_TO_POINTER(k));
        // The entries and lists start insensitive until a project is shown.
        gtk_widget_set_sensitive(ui.prop[k], FALSE);
    }
    for (int k = 0; k < kLists; ++k) {
        g_signal_connect(ui.pbox[k], "changed", G_CALLBACK(propbox_changed), GINT_TO_POINTER(k));
        gtk_widget_set_sensitive(ui.pbox[k], FALSE);
    }
}

}  // namespace

void assign_widgets() {
    ui.THEQUOL.reset(load(PACKAGE_QUOL));
    if (ui.THEQUOL) gtk_window_set_default_icon(ui.THEQUOL);
    build_project_menu();
    ui.MainView = widget("MainView");
    clean_view();
    ui.statusbar = widget("Mainstatusbar");
    ui.SETTING.reset(load(PACKAGE_PRO));
    ui.SETTINGS.reset(load(PACKAGE_SET));
    ui.RUN.reset(load(PACKAGE_RUN));
    ui.imgfile[4] = PACKAGE_P;
    ui.imgfile[5] = PACKAGE_M;
    ui.curvetoolbox = curvetbox();
    add_project_to_workspace();
    fill_tables();
    connect_tables();
    connect_toolboxes();
}
