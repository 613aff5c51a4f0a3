/*
 * Builds the context menu of a plot window with its three data-set submenus, and handles the menu
 * items that change the plot. build_cpopmenu makes the plotted curve's project active, then asks
 * create_setmenu for one submenu per kind. create_setmenu picks table entries with qualifying,
 * nests them per project and per calculation, and gives each item a set_ref kept in idmset.
 * action_set_to_plot later reads that set_ref back to toggle an extra set, and autoscale resets
 * both axes, each then redrawing the plot.
 */
#include "curves/popmenu.h"

#include <array>
#include <vector>

#include "model/calculations.h"
#include "curves/curvewin.h"
#include "curves/hooks.h"
#include "curves/imgexport.h"
#include "curves/registry.h"
#include "curves/writecurve.h"
#include "project/project.h"
#include "base/menuitems.h"
#include "base/paths.h"
#include "project/projmenu.h"
#include "base/widgets.h"

namespace {

// The handler data of the items of the last submenu built of each kind.
std::array<std::vector<set_ref>, 3> idmset;

// An entry whose curve no longer exists, or has no points, is never offered for adding or
// removing.
bool has_points(const extraset& e) { return ws.curve_exists(e.at) && ws.curve_at(e.at).ndata > 0; }

// Entries of the table of the plotted curve offered by a submenu of `kind`:
// curves with points, shown ones to remove or edit, hidden ones to add. The
// plotted curve itself is only edited, and is offered even without points,
// so that a table emptied by Apply can be filled again.
std::vector<int> qualifying(const model::curve_index& plotted, int kind) {
    std::vector<int> found;
    const curve& cv = ws.curve_at(plotted);
    for (size_t k = 0; k < cv.extrasets.size(); ++k) {
        const extraset& e = cv.extrasets[k];
        const bool own = e.at == plotted;
        // For kAddSet only hidden sets pass, since (shown != 0) must equal false; for kRemoveSet
        // and kEditSet only shown ones, e.g. kind kRemoveSet with shown 1 gives true == true.
        const bool offered = own ? kind == kEditSet
                                 : has_points(e) && (e.shown != 0) == (kind != kAddSet);
        // Indices into extrasets are kept in table order; create_setmenu stores them in each
        // set_ref.
        if (offered) found.push_back(static_cast<int>(k));
    }
    return found;
}

GtkWidget* submenu_item(GtkWidget* menu, const char* label) {
    GtkWidget* item = append(menu, gtk_menu_item_new_with_label(label));
    GtkWidget* sub = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), sub);
    return sub;
}

// A stock item with a data-set submenu, insensitive when it has none.
void setmenu_item(GtkWidget* menu, const char* label, const char* stock_id, GtkWidget* sub) {
    GtkWidget* item = append(menu, labelled(label, stock_id));
    if (sub)
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), sub);
    else
        gtk_widget_set_sensitive(item, FALSE);
}

}  // namespace

GtkWidget* create_setmenu(const model::curve_index& plotted, int kind) {
    const std::vector<int> entries = qualifying(plotted, kind);
    if (entries.empty()) return nullptr;
    std::vector<set_ref>& refs = idmset[kind];
    // The vector reaches its final size before any item takes &refs[i], so those pointers do not
    // move while the menu is built. They stay usable only until the next submenu of this kind is
    // built.
    refs.assign(entries.size(), set_ref{});
    const curve& cv = ws.curve_at(plotted);
    GtkWidget* menu = gtk_menu_new();
    GtkWidget* project_menu = nullptr;
    GtkWidget* calc_menu = nullptr;
    const extraset* last = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        const extraset& e = cv.extrasets[entries[i]];
        // A new project opens a project submenu and clears last, so a calculation submenu is
        // opened inside it too. Entries share a submenu only when they are adjacent in the table.
        if (!last || last->at.project != e.at.project) {
            project_menu = submenu_item(menu, ws.proj[e.at.project.value].name.c_str());
            last = nullptr;
        }
        if (!last || last->at.r != e.at.r) calc_menu = submenu_item(project_menu, model::calculations[e.at.r].name);
        last = &e;
        refs[i] = {plotted, entries[i]};
        // Edit items go to the editor's edit_data hook, while add and remove items both go to
        // action_set_to_plot, which toggles the set either way.
        append(calc_menu, gtk_menu_item_new_with_label(ws.curve_at(e.at).name.c_str()),
               kind == kEditSet ? G_CALLBACK(editor_hooks().edit_data) : G_CALLBACK(action_set_to_plot),
               &refs[i]);
    }
    return menu;
}

GtkWidget* build_cpopmenu(model::curve_id* id) {
    // The project part of the index comes from make_active, so the submenus work on the project
    // the plotted curve belongs to.
    const model::curve_index plotted{model::project_index{make_active(id)}, id->r, id->c};
    GtkWidget* menu = gtk_menu_new();
    append(menu, labelled("Save _data", GTK_STOCK_SAVE_AS), G_CALLBACK(write_curve), id);
    append(menu, with_icon_file("_Export image", PACKAGE_PNG), G_CALLBACK(save_image), id);
    separator(menu);
    append(menu, with_icon_file("E_dit curve", PACKAGE_EDIT), G_CALLBACK(editor_hooks().edit_curve), id);
    // A kind with no qualifying set yields nullptr, which leaves its item insensitive.
    setmenu_item(menu, "_Edit data", GTK_STOCK_EDIT, create_setmenu(plotted, kEditSet));
    separator(menu);
    setmenu_item(menu, "_Add data set", GTK_STOCK_ADD, create_setmenu(plotted, kAddSet));
    setmenu_item(menu, "_Remove data set", GTK_STOCK_REMOVE, create_setmenu(plotted, kRemoveSet));
    separator(menu);
    append(menu, labelled("_Autoscale", GTK_STOCK_HOME), G_CALLBACK(autoscale), id);
    separator(menu);
    append(menu, labelled("_Close", GTK_STOCK_CLOSE), G_CALLBACK(hide_curve), id);
    return menu;
}

void cpopmenu(GtkWidget*, GdkEventButton* event, model::curve_id* id) {
    // A triple whose curve is gone opens no menu.
    if (!curve_of(id)) return;
    popup(build_cpopmenu(id), event);
}

void action_set_to_plot(GtkWidget*, gpointer data) {
    const set_ref* s = static_cast<const set_ref*>(data);
    // The set_ref may outlive the table it points into, so a missing curve or an entry beyond the
    // current table is ignored.
    if (!ws.curve_exists(s->plotted)) return;
    curve& cv = ws.curve_at(s->plotted);
    if (s->entry < 0 || s->entry >= static_cast<int>(cv.extrasets.size())) return;
    extraset& e = cv.extrasets[s->entry];
    e.shown = !e.shown;
    // extras_shown counts the shown sets, so it moves by one with each toggle; the project is then
    // marked changed and the plot redrawn.
    cv.extras_shown += e.shown ? 1 : -1;
    model::set_changed(ws, s->plotted.project.value, true);
    update_curve(s->plotted);
}

void autoscale(GtkWidget*, gpointer triple) {
    const auto* id = static_cast<const model::curve_id*>(triple);
    curve* c = curve_of(id);
    if (!c) return;
    // No axis limit is changed here; both flags are left for the drawing done by update_curve.
    c->autoscale[0] = c->autoscale[1] = 1;
    update_curve(view_index(*id));
}
