// Projects and the workspace tree: creation, names and ids, activation,
// closing, renaming, the project menus.
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "project/lifecycle.h"
#include "project/project.h"
#include "project/projectview.h"
#include "project/workspace.h"
#include "project/projmenu.h"
#include "settings/settings.h"
#include "base/widgets.h"

namespace {

using Projects = GuiTest;

// Gives the model of the workspace tree view, which the highlighting test reads row labels from.
GtkTreeModel* tree_model() { return gtk_tree_view_get_model(GTK_TREE_VIEW(workspace_view())); }

// Collects the project names in workspace order, so one comparison checks both the count and the
// order of the projects.
std::vector<std::string> names() {
    std::vector<std::string> n;
    for (const project& p : ws.proj) n.push_back(p.name);
    return n;
}

// The menu item whose label (mnemonic underscores kept) is `label`.
GtkWidget* find_item(GtkWidget* menu, const std::string& label) {
    // gtk_container_get_children hands back a new list that is freed below; the widgets themselves
    // stay owned by the menu. Separators and non-item children are skipped, and the loop stops at
    // the first label that matches exactly, so stock items are found by their stock id such as
    // "gtk-close".
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    GtkWidget* found = nullptr;
    for (GList* c = children; c && !found; c = c->next) {
        if (!GTK_IS_MENU_ITEM(c->data) || GTK_IS_SEPARATOR_MENU_ITEM(c->data)) continue;
        const gchar* text = gtk_menu_item_get_label(GTK_MENU_ITEM(c->data));
        if (text && label == text) found = GTK_WIDGET(c->data);
    }
    g_list_free(children);
    return found;
}

// Chooses `label` in the popup menu of project `index` (-1: the general menu).
void choose_in_project_menu(int index, const std::string& label) {
    // The menu is built fresh for each choice and destroyed after the item has run. If the label
    // is missing, the ASSERT leaves only this helper, and the calling test goes on with its own
    // checks.
    GtkWidget* menu = projmenu(1, index);
    GtkWidget* item = find_item(menu, label);
    ASSERT_NE(item, nullptr) << label;
    gtk_menu_item_activate(GTK_MENU_ITEM(item));
    gtk_widget_destroy(menu);
}

// Each new project becomes the active one, so after two creations the second, index 1, is active
// and named in the window title.
TEST_F(Projects, AreNamedAfterTheirIndexAndGetFreshIds) {
    new_project();
    new_project();
    EXPECT_EQ(names(), (std::vector<std::string>{"Project N° 0", "Project N° 1"}));
    EXPECT_EQ(ws.proj[0].id.value, 0);
    EXPECT_EQ(ws.proj[1].id.value, 1);
    EXPECT_EQ(ws.activep, 1);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(ui.MainWindow)), "QUOL-Gtk - Project N° 1");

    // Closing index 0 moves "Project N° 1" down to index 0. The next project is created at index 1
    // and is named after that index, so two projects now share the name "Project N° 1". It gets id
    // 2 because ids 0 and 1 were already handed out.
    choose_in_project_menu(0, "gtk-close");
    new_project();
    // The new project is named after its index again, with a new id.
    EXPECT_EQ(names(), (std::vector<std::string>{"Project N° 1", "Project N° 1"}));
    EXPECT_EQ(ws.proj[1].id.value, 2);
    EXPECT_EQ(workspace_rows(), (std::vector<std::string>{"Project N° 1", "<b>Project N° 1</b>"}));
}

// A new project starts with every experiment value at -10.0 and the first parameter at -1, both
// used as "unset", and with no species.
TEST_F(Projects, StartUnsetAndUnapplied) {
    new_project();
    const project& p = ws.proj[0];
    for (double v : p.exp_prop) EXPECT_EQ(v, -10.0);
    EXPECT_EQ(p.params[0], -1);
    EXPECT_EQ(p.trun, 1);
    EXPECT_EQ(p.newproj, 1);
    EXPECT_EQ(p.nspec, 0);
    EXPECT_TRUE(gtk_widget_get_sensitive(workspace_view()));
    // newspace is 0 while a project exists; the test of closing the only project expects it back
    // at 1.
    EXPECT_EQ(newspace, 0);
}

// One close scenario: how many projects, which one is active, which one is closed, and the names
// and active index expected afterwards.
struct CloseCase {
    int count;       // projects created
    int active;      // made active before closing
    int closed;      // index closed through its own menu (-1: the menu bar's Close)
    std::vector<std::string> remaining;
    int new_active;
};

// Every case runs on the same fixture, so each one first empties the workspace and rebuilds it
// from scratch.
TEST_F(Projects, ClosingKeepsTheRightProjectActive) {
    const CloseCase cases[] = {
        // An earlier project: the same project stays active, one index lower.
        {3, 2, 0, {"Project N° 1", "Project N° 2"}, 1},
        {3, 2, 1, {"Project N° 0", "Project N° 2"}, 1},
        // A later project: the active one keeps its index.
        {3, 0, 2, {"Project N° 0", "Project N° 1"}, 0},
        // The active project in the middle: its successor takes its index.
        {3, 1, 1, {"Project N° 0", "Project N° 2"}, 1},
        // The active project at the end: the new last one becomes active.
        {3, 2, 2, {"Project N° 0", "Project N° 1"}, 1},
        // The menu bar's Close closes whichever project is active.
        {3, 0, -1, {"Project N° 1", "Project N° 2"}, 0},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE("close " + std::to_string(c.closed) + " with " + std::to_string(c.active) + " active");
        // Emptying the workspace here makes indexes, and with them the names, start again from
        // "Project N° 0" in every case.
        on_close_workspace(nullptr, GINT_TO_POINTER(0));
        for (int i = 0; i < c.count; ++i) new_project();
        // After the creations the last project is already active, so the menu is used only when
        // another project must be made active.
        if (c.active != ws.activep) choose_in_project_menu(c.active, "_Make active");
        // A negative index selects the menu bar's Close, which acts on the active project instead
        // of a chosen row.
        if (c.closed < 0)
            gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[4]));
        else
            choose_in_project_menu(c.closed, "gtk-close");
        EXPECT_EQ(names(), c.remaining);
        EXPECT_EQ(ws.activep, c.new_active);
        // The expected rows are the remaining names with the active one in bold. For {3, 2, 0}
        // this gives {"Project N° 1", "<b>Project N° 2</b>"}.
        std::vector<std::string> rows = c.remaining;
        rows[c.new_active] = "<b>" + rows[c.new_active] + "</b>";
        EXPECT_EQ(workspace_rows(), rows);
    }
}

// Once the last project is gone, the active index falls to -1 and the title loses its " - name"
// suffix. The tree and the species and wavelength entries are also made insensitive.
TEST_F(Projects, ClosingTheOnlyProjectEmptiesTheWindow) {
    new_project();
    gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[4]));
    EXPECT_EQ(nprojects(), 0);
    EXPECT_EQ(ws.activep, -1);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(ui.MainWindow)), "QUOL-Gtk");
    EXPECT_FALSE(gtk_widget_get_sensitive(workspace_view()));
    EXPECT_FALSE(sensitive("species"));
    EXPECT_FALSE(sensitive("wavel"));
    EXPECT_EQ(newspace, 1);
    EXPECT_TRUE(workspace_rows().empty());

    // A second Close with nothing open changes nothing; it only shows one warning.
    gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[4]));
    EXPECT_EQ(seam_.texts(), std::vector<std::string>{"No project to be closed"});
    EXPECT_EQ(seam_.messages[0].type, MessageType::warning);
}

// The seam's answers are used in order: the first question gets No and both projects stay, the
// second gets Yes and both close. Each question is recorded as "title|text".
TEST_F(Projects, CloseWorkspaceAsksAndClosesEverything) {
    new_project();
    new_project();
    seam_.answers = {Answer::no, Answer::yes};
    choose_in_project_menu(-1, "_Close workspace");
    EXPECT_EQ(nprojects(), 2);
    choose_in_project_menu(-1, "_Close workspace");
    EXPECT_EQ(nprojects(), 0);
    EXPECT_EQ(seam_.questions, (std::vector<std::string>{"Closing workspace|Close workspace ?",
                                                        "Closing workspace|Close workspace ?"}));
}

// on_modal stands in for running the dialog. It finds the name entry through the dialog's "entry"
// object data, fills it, and returns the response the dialog would have given.
TEST_F(Projects, RenameReplacesTheNameOnlyOnOk) {
    new_project();
    new_project();
    seam_.on_modal = [](GtkDialog* d) {
        gtk_entry_set_text(GTK_ENTRY(g_object_get_data(G_OBJECT(d), "entry")), "Si<O & glass");
        return static_cast<int>(GTK_RESPONSE_OK);
    };
    choose_in_project_menu(1, "_Edit name");
    EXPECT_EQ(ws.proj[1].name, "Si<O & glass");
    // The name is shown as it is written, in bold for the active project,
    // after the "*" of a project changed since it was saved.
    EXPECT_EQ(workspace_rows()[1], "<b>*Si&lt;O &amp; glass</b>");
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(ui.MainWindow)), "QUOL-Gtk - *Si<O & glass");

    seam_.on_modal = [](GtkDialog* d) {
        gtk_entry_set_text(GTK_ENTRY(g_object_get_data(G_OBJECT(d), "entry")), "ignored");
        return static_cast<int>(GTK_RESPONSE_CANCEL);
    };
    choose_in_project_menu(0, "_Edit name");
    EXPECT_EQ(ws.proj[0].name, "Project N° 0");

    seam_.on_modal = [](GtkDialog* d) {
        gtk_entry_set_text(GTK_ENTRY(g_object_get_data(G_OBJECT(d), "entry")), "");
        return static_cast<int>(GTK_RESPONSE_OK);
    };
    // An empty name given with OK is stored, leaving the row only the "*" mark of an unsaved
    // change.
    choose_in_project_menu(0, "_Edit name");
    EXPECT_EQ(workspace_rows()[0], "*");
}

// The general menu (-1) offers New but not Make active. The active project's row offers Edit name
// but neither Make active nor New. Another project's row offers Make active and an item labelled
// with that project's name.
TEST_F(Projects, MenusOfferWhatFitsTheRow) {
    new_project();
    new_project();
    GtkWidget* general = projmenu(1, -1);
    EXPECT_NE(find_item(general, "gtk-new"), nullptr);
    EXPECT_EQ(find_item(general, "_Make active"), nullptr);
    gtk_widget_destroy(general);
    GtkWidget* active_menu = projmenu(1, 1);
    EXPECT_EQ(find_item(active_menu, "_Make active"), nullptr);
    EXPECT_NE(find_item(active_menu, "_Edit name"), nullptr);
    EXPECT_EQ(find_item(active_menu, "gtk-new"), nullptr);
    gtk_widget_destroy(active_menu);
    GtkWidget* other = projmenu(1, 0);
    EXPECT_NE(find_item(other, "_Make active"), nullptr);
    EXPECT_NE(find_item(other, "Project N° 0"), nullptr);
    gtk_widget_destroy(other);
}

// The root row "0" belongs to no project (-1). "0:i" and every row below it belong to project i,
// at any depth. "0:7" lies beyond the two projects and gives -1.
TEST_F(Projects, RowsLeadBackToTheirProject) {
    new_project();
    new_project();
    const std::pair<const char*, int> cases[] = {{"0", -1}, {"0:0", 0}, {"0:1", 1}, {"0:1:0", 1},
                                                 {"0:0:1:3", 0}, {"0:7", -1}};
    for (const auto& [path, index] : cases) {
        GtkTreePath* p = gtk_tree_path_new_from_string(path);
        EXPECT_EQ(find_proj_by_path(p), index) << path;
        gtk_tree_path_free(p);
    }
}

// Activating a project's own row, as a double-click would, makes that project active and moves the
// bold to its row.
TEST_F(Projects, DoubleClickOnAProjectRowMakesItActive) {
    new_project();
    new_project();
    GtkTreePath* path = gtk_tree_path_new_from_string("0:0");
    gtk_tree_view_row_activated(GTK_TREE_VIEW(workspace_view()), path, nullptr);
    gtk_tree_path_free(path);
    EXPECT_EQ(ws.activep, 0);
    EXPECT_EQ(workspace_rows(), (std::vector<std::string>{"<b>Project N° 0</b>", "Project N° 1"}));
}

// Reads column 1 of a row, the markup label, and copies it before the string from the model is
// freed.
TEST_F(Projects, ItemRowsAreHighlightedOneAtATime) {
    new_project();
    new_project();
    auto label_at = [](const char* path) {
        GtkTreeIter it;
        GtkTreePath* p = gtk_tree_path_new_from_string(path);
        gtk_tree_model_get_iter(tree_model(), &it, p);
        gtk_tree_path_free(p);
        gchar* text = nullptr;
        gtk_tree_model_get(tree_model(), &it, 1, &text, -1);
        std::string s = text;
        g_free(text);
        return s;
    };
    auto activate = [](const char* path) {
        GtkTreePath* p = gtk_tree_path_new_from_string(path);
        gtk_tree_view_row_activated(GTK_TREE_VIEW(workspace_view()), p, nullptr);
        gtk_tree_path_free(p);
    };
    // Activating an item row puts its label in bold. Activating another item row, even in a
    // different project, removes the first bold, so at most one item row is bold at a time.
    activate("0:1:1:1");  // S(q) of the second project
    EXPECT_EQ(label_at("0:1:1:1"), std::string("<b>") + items[6] + "</b>");
    activate("0:0:0");    // Settings of the first project
    EXPECT_EQ(label_at("0:1:1:1"), items[6]);
    EXPECT_EQ(label_at("0:0:0"), std::string("<b>") + items[1] + "</b>");
    EXPECT_EQ(ws.activep, 1);  // item rows leave the active project as it is
}

// The species count is typed but not applied, so the only place it survives is the first project's
// own selector and entry.
TEST_F(Projects, SwitchingHidesTheOtherProjectsSpeciesSelector) {
    new_project();
    open_settings(nullptr, GINT_TO_POINTER(0));
    type("species", "3");  // not applied
    GtkWidget* first = pview(ws.proj[0]).spec_combo;
    ASSERT_NE(first, nullptr);
    new_project();
    // Creating a second project hides the first project's selector and shows an empty species
    // entry. Making the first active again shows its selector and brings back the "3".
    EXPECT_FALSE(gtk_widget_get_visible(first));
    EXPECT_EQ(text_of("species"), "");
    choose_in_project_menu(0, "_Make active");
    EXPECT_TRUE(gtk_widget_get_visible(pview(ws.proj[0]).spec_combo));
    EXPECT_EQ(text_of("species"), "3");
}

}  // namespace
