// Work is never lost without a question: a project changed since it was last
// saved or opened shows a "*" in the workspace tree and the window title, and
// Close, Close workspace and Quit ask about it first; a project file already
// open is not opened a second time.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "model/projectfile.h"
#include "project/files.h"
#include "project/lifecycle.h"
#include "project/project.h"
#include "project/workspace.h"
#include "base/messages.h"
#include "base/widgets.h"

namespace {

std::string title() { return gtk_window_get_title(GTK_WINDOW(ui.MainWindow)); }

void close_active() { gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[4])); }

std::string question(const std::string& name) {
    return "Save changes to project \"" + name + "\" before closing?";
}

}  // namespace

class Unsaved : public AnalysisTest {
protected:
    void choose_file(const std::string& path) { seam_.files.push_back(FileChoice{path, 0}); }

    // A new project with its settings applied: changed, never saved.
    void changed_project() {
        new_project();
        fill_valid_settings();
        ASSERT_TRUE(active().changed);
    }
};

TEST_F(Unsaved, CloseAsksAboutAChangedProjectAndEveryAnswerIsKept) {
    // A new project holds nothing to lose: it closes without a question.
    new_project();
    EXPECT_EQ(workspace_rows(), (std::vector<std::string>{"<b>Project N° 0</b>"}));
    EXPECT_EQ(title(), "QUOL-Gtk - Project N° 0");
    close_active();
    EXPECT_EQ(nprojects(), 0);
    EXPECT_TRUE(seam_.save_questions.empty());

    changed_project();
    EXPECT_EQ(workspace_rows(), (std::vector<std::string>{"<b>*Project N° 0</b>"}));
    EXPECT_EQ(title(), "QUOL-Gtk - *Project N° 0");

    // Cancel; Save with the chooser cancelled; Save into a folder that does
    // not exist: each keeps the project open.
    seam_.save_choices = {SaveChoice::cancel, SaveChoice::save, SaveChoice::save};
    close_active();
    seam_.files.push_back(std::nullopt);
    close_active();
    choose_file(folder_ + "/missing/p.nqp");
    close_active();
    EXPECT_EQ(nprojects(), 1);
    EXPECT_EQ(seam_.save_questions, std::vector<std::string>(3, question("Project N° 0")));
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].type, MessageType::error);
    ASSERT_EQ(seam_.requests.size(), 2u);
    EXPECT_EQ(seam_.requests[0].proposed_name, "Project N° 0.nqp");
    EXPECT_TRUE(seam_.requests[0].save);

    // Save: the normal save writes the file, then the project closes.
    seam_.save_choices = {SaveChoice::save};
    const std::string path = folder_ + "/silicon.nqp";
    choose_file(path);
    close_active();
    EXPECT_EQ(nprojects(), 0);
    model::workspace back;
    ASSERT_EQ(model::open_save(back, 0, 0, path), model::kFileOk);
    EXPECT_EQ(back.proj[0].spec_prop[0][0], 14.0) << "the applied settings are in the file";

    // Close without saving.
    changed_project();
    seam_.save_choices = {SaveChoice::discard};
    close_active();
    EXPECT_EQ(nprojects(), 0);
    EXPECT_EQ(seam_.save_questions.size(), 5u);
}

TEST_F(Unsaved, SavingAndOpeningClearTheMarkAndEachKindOfChangeSetsIt) {
    changed_project();
    const std::string path = folder_ + "/p.nqp";
    choose_file(path);
    gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[2]));  // Save
    EXPECT_FALSE(active().changed);
    EXPECT_EQ(workspace_rows(), (std::vector<std::string>{"<b>Project N° 0</b>"}));
    EXPECT_EQ(title(), "QUOL-Gtk - Project N° 0");

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"settings applied",
         [] {
             user_open(GTK_ACTION(object("ssettings")));
             gtk_notebook_set_current_page(GTK_NOTEBOOK(widget("ProjectSettingsTabs")), 1);
             user_type("wavel", "0.7107");
             user_click("settingsapply");
         }},
        {"a rename",
         [this] {
             seam_.on_modal = [](GtkDialog* d) {
                 gtk_entry_set_text(GTK_ENTRY(g_object_get_data(G_OBJECT(d), "entry")), "Glass");
                 return static_cast<int>(GTK_RESPONSE_OK);
             };
             change_project_name(nullptr, GINT_TO_POINTER(0));
         }},
        {"a data format chosen",
         [] {
             user_open(ui.act[0]);
             user_choose("formatbox", 1);
         }},
        {"data loaded", [this] { user_load("datafile", write_file("s.dat", "1 2\n2 3\n3 4\n")); }},
        {"an input source chosen",
         [] {
             user_open(ui.act[1]);
             user_choose("combocor", 1);
         }},
    };
    for (const auto& c : changes) {
        c.change();
        EXPECT_TRUE(active().changed) << c.what;
        EXPECT_EQ(title().rfind("QUOL-Gtk - *", 0), 0u) << c.what << ": " << title();
        gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[2]));  // Save, to its own file
        EXPECT_FALSE(active().changed) << c.what;
    }
    EXPECT_EQ(seam_.requests.size(), 1u) << "the later saves went to the project's file";
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];

    // Opened again: not changed, although opening shows every result.
    close_active();
    ASSERT_EQ(nprojects(), 0);
    EXPECT_EQ(open_project_file(path), model::kFileOk);
    EXPECT_FALSE(active().changed);
    EXPECT_EQ(workspace_rows(), (std::vector<std::string>{"<b>Glass</b>"}));
}

TEST_F(Unsaved, CloseWorkspaceAndQuitAskAboutEachChangedProject) {
    new_project();
    changed_project();
    changed_project();
    // Open workspace drops nothing: it refuses while projects are open.
    on_open_save_activate(nullptr, GINT_TO_POINTER(kOpenWorkspace));
    EXPECT_EQ(nprojects(), 3);
    EXPECT_EQ(seam_.texts(), std::vector<std::string>{"A workspace is already open !"});

    seam_.save_choices = {SaveChoice::discard, SaveChoice::cancel};
    on_close_workspace(nullptr, GINT_TO_POINTER(1));
    EXPECT_EQ(nprojects(), 3);
    EXPECT_EQ(seam_.save_questions, (std::vector<std::string>{question("Project N° 1"), question("Project N° 2")}));
    EXPECT_TRUE(seam_.questions.empty()) << "the save question replaces \"Close workspace ?\"";

    // Quit: cancelled at the second project, then closed without saving.
    seam_.save_choices = {SaveChoice::discard, SaveChoice::cancel, SaveChoice::discard, SaveChoice::discard};
    show_question();
    EXPECT_EQ(nprojects(), 3);
    show_question();
    EXPECT_EQ(nprojects(), 0);
    EXPECT_EQ(seam_.save_questions.size(), 6u);
    EXPECT_TRUE(seam_.questions.empty());
}

TEST_F(Unsaved, AProjectFileAlreadyOpenBecomesActiveInsteadOfOpeningTwice) {
    new_project();
    const std::string path = folder_ + "/once.nqp";
    choose_file(path);
    gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[2]));
    new_project();
    ASSERT_EQ(ws.activep, 1);
    // The same file under another name.
    const std::string other = folder_ + "/./once.nqp";
    std::filesystem::create_symlink(path, folder_ + "/link.nqp");
    for (const std::string& name : {path, other, folder_ + "/link.nqp"}) {
        choose_file(name);
        gtk_menu_item_activate(GTK_MENU_ITEM(ui.iow[1]));  // Open
        EXPECT_EQ(nprojects(), 2) << name;
        EXPECT_EQ(ws.activep, 0) << name;
        activate_project(nullptr, GINT_TO_POINTER(1));
    }
    ASSERT_EQ(seam_.messages.size(), 3u) << seam_.texts()[0];
    EXPECT_EQ(seam_.messages[0].type, MessageType::info);
    EXPECT_EQ(seam_.messages[0].text, "The project file\n" + path + "\nis already open: it is the active project now.");
}
