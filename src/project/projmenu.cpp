/*
 * Builds the project menu, both the menu bar's and popup copies. `projmenu` starts with the
 * workspace items. It then adds either the items of one project, when the index names one, or the
 * general New, Open, Save, Save As and Close items. Import and Export submenus and Quit follow.
 * Only the menu-bar form (popup 0) uses the shared accelerator group and stores its item handles
 * in `ui.iow`. `popup` shows a menu and destroys it at an idle moment after it closes.
 */
#include "project/projmenu.h"

#include <gdk/gdkkeysyms.h>

#include <array>

#include "project/files.h"
#include "project/lifecycle.h"
#include "project/project.h"
#include "project/workspace.h"
#include "base/menuitems.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/widgets.h"
#include "project/xmlport.h"

namespace {

// The accelerators of the menu bar's menu; popup copies have none.
GtkAccelGroup* accel_group = nullptr;

// The user data is the `FileMode` of each item; Save workspace as goes through
// `on_save_as_activate` so the file chooser is always shown.
void workspace_items(GtkWidget* menu) {
    append(menu, with_pixbuf("Workspace", ui.THEQUOL));
    separator(menu);
    append(menu, labelled("_Open workspace", GTK_STOCK_OPEN), G_CALLBACK(on_open_save_activate),
           GINT_TO_POINTER(kOpenWorkspace));
    append(menu, labelled("_Save workspace", GTK_STOCK_SAVE), G_CALLBACK(on_open_save_activate),
           GINT_TO_POINTER(kSaveWorkspace));
    append(menu, labelled("_Save workspace as", GTK_STOCK_SAVE), G_CALLBACK(on_save_as_activate),
           GINT_TO_POINTER(kSaveWorkspace));
    append(menu, labelled("_Close workspace", GTK_STOCK_CLOSE), G_CALLBACK(on_close_workspace),
           GINT_TO_POINTER(1));
    separator(menu);
}

// Fills `iow[0]` to `iow[4]` with New, Open, Save, Save As and Close. `accels` is null for popups.
// Close carries -1, so it acts on whatever project is active when it is chosen.
void general_items(GtkWidget* menu, GtkAccelGroup* accels, GtkWidget** iow) {
    append(menu, with_pixbuf("Project(s)", ui.THEQUOL));
    separator(menu);
    iow[0] = append(menu, stock(GTK_STOCK_NEW, accels), G_CALLBACK(on_new_activate));
    iow[1] = append(menu, stock(GTK_STOCK_OPEN, accels), G_CALLBACK(on_open_save_activate),
                    GINT_TO_POINTER(kOpenProject));
    iow[2] = append(menu, stock(GTK_STOCK_SAVE, accels), G_CALLBACK(on_open_save_activate),
                    GINT_TO_POINTER(kSaveProject));
    iow[3] = append(menu, stock(GTK_STOCK_SAVE_AS, accels), G_CALLBACK(on_save_as_activate),
                    GINT_TO_POINTER(kSaveProject));
    // The stock Save As carries no accelerator of its own.
    if (accels)
        gtk_widget_add_accelerator(iow[3], "activate", accels, GDK_KEY_s,
                                   GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK),
                                   GTK_ACCEL_VISIBLE);
    iow[4] = append(menu, stock(GTK_STOCK_CLOSE, accels), G_CALLBACK(on_close_activate),
                    GINT_TO_POINTER(-1));
}

// The header and the Make active, Edit name and Close items carry this project's index. Make
// active is left out for the project that is already active.
void project_items(GtkWidget* menu, int index) {
    append(menu, with_pixbuf(ws.proj[index].name.c_str(), ui.THEQUOL));
    separator(menu);
    if (index != ws.activep)
        append(menu, labelled("_Make active", GTK_STOCK_YES), G_CALLBACK(activate_project),
               GINT_TO_POINTER(index));
    append(menu, labelled("_Edit name", GTK_STOCK_EDIT), G_CALLBACK(change_project_name),
           GINT_TO_POINTER(index));
    // Save and Save As act on the active project.
    append(menu, stock(GTK_STOCK_SAVE, nullptr), G_CALLBACK(on_open_save_activate),
           GINT_TO_POINTER(kSaveProject));
    append(menu, stock(GTK_STOCK_SAVE_AS, nullptr), G_CALLBACK(on_save_as_activate),
           GINT_TO_POINTER(kSaveProject));
    append(menu, stock(GTK_STOCK_CLOSE, nullptr), G_CALLBACK(on_close_activate),
           GINT_TO_POINTER(index));
}

// Mode 0 imports, 1 exports.
GtkWidget* xml_port_item(const char* label, int mode) {
    GtkWidget* item = labelled(label, GTK_STOCK_CONVERT);
    GtkWidget* sub = gtk_menu_new();
    append(sub, with_pixbuf("QUOL XML Project File '*.qpf'", ui.THEQUOL), G_CALLBACK(on_quol_xml_port),
           GINT_TO_POINTER(mode));
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), sub);
    return item;
}

// Returning FALSE makes the idle source run only once.
gboolean destroy_menu(gpointer menu) {
    gtk_widget_destroy(GTK_WIDGET(menu));
    return FALSE;
}

// An activated item runs after the menu is deactivated: destroy it later.
void on_popup_deactivate(GtkWidget* menu, gpointer) { g_idle_add(destroy_menu, menu); }

}  // namespace

GtkWidget* projmenu(int popup, int index) {
    GtkWidget* menu = gtk_menu_new();
    GtkAccelGroup* accels = nullptr;
    if (popup == 0) {
        // Created only once. After the unref, the main window holds the only reference, so the
        // group lasts as long as the window.
        if (!accel_group) {
            accel_group = gtk_accel_group_new();
            gtk_window_add_accel_group(GTK_WINDOW(ui.MainWindow), accel_group);
            g_object_unref(accel_group);  // the window holds it
        }
        accels = accel_group;
        gtk_menu_set_accel_group(GTK_MENU(menu), accels);
    }
    // Zeroed so that `iow[0]` to `iow[4]` stay null when project items are built instead of the
    // general ones.
    std::array<GtkWidget*, 7> iow{};
    workspace_items(menu);
    if (valid_project(index))
        project_items(menu, index);
    else
        general_items(menu, accels, iow.data());
    separator(menu);
    iow[5] = append(menu, xml_port_item("_Import", 0));
    iow[6] = append(menu, xml_port_item("_Export", 1));
    separator(menu);
    append(menu, stock(GTK_STOCK_QUIT, accels), G_CALLBACK(show_question));
    // Popup copies leave `ui.iow` pointing at the menu bar's items.
    if (popup == 0) ui.iow = iow;
    return menu;
}

// Each menu passed here is destroyed after it closes, so it must be a fresh one from `projmenu`.
void popup(GtkWidget* menu, GdkEventButton* event) {
    g_signal_connect(menu, "deactivate", G_CALLBACK(on_popup_deactivate), nullptr);
    gtk_widget_show_all(menu);
    // Without an event (keyboard popup), button 0 and the current event time are used.
    gtk_menu_popup(GTK_MENU(menu), nullptr, nullptr, nullptr, nullptr, event ? event->button : 0,
                   event ? event->time : gtk_get_current_event_time());
}

// Drops the pointer only; the group goes with the main window.
void reset_projmenu() { accel_group = nullptr; }
