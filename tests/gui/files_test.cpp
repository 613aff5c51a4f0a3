// Projects and workspaces saved, closed and opened again through the project
// menu and the command line, the file choosers answered by the recording
// seam; what was saved comes back field for field and the widgets show it.
#include <sys/stat.h>
#include <unistd.h>

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "analysis_fixture.h"
#include "model/bytes.h"
#include "model/extrasets.h"
#include "model/projectfile.h"
#include "curves/registry.h"
#include "project/lifecycle.h"
#include "project/project.h"
#include "project/workspace.h"
#include "shell/cli.h"
#include "base/messages.h"
#include "shell/startup.h"
#include "base/widgets.h"

namespace {

// Serializes project p in memory with the same writer a save uses, so a file on disk can be
// compared byte for byte with the model's current state. A nonzero return from the writer fails
// the test, but the bytes written so far are still returned.
std::string project_bytes(int p) {
    model::byte_writer out;
    EXPECT_EQ(model::write_project_file(out, ws, p), 0);
    return out.data();
}

// Serializes the whole workspace the same way, for comparison with a saved or reopened .nqw file.
std::string workspace_bytes() {
    model::byte_writer out;
    EXPECT_EQ(model::write_workspace(out, ws), 0);
    return out.data();
}

// Reads the whole file in binary. A missing file gives an empty string, which then differs from
// any nonempty expected bytes instead of throwing.
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where two files part, for a readable failure: "same" when they do not.
std::string difference(const std::string& a, const std::string& b) {
    // i walks the common prefix. "abc" and "abd" stop at i = 2 and give "sizes 3 and 3, first
    // difference at byte 2". "ab" and "abc" also stop at 2, and only the sizes tell them apart.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    // Only when both strings end at the same i are they equal. A prefix falls through and reports
    // the shorter length as the first difference.
    if (i == a.size() && i == b.size()) return "same";
    std::ostringstream o;
    o << "sizes " << a.size() << " and " << b.size() << ", first difference at byte " << i;
    return o.str();
}

// Writes the first size bytes of from to to. substr clamps, so std::string::npos copies the whole
// file under the new name.
void truncate_copy(const std::string& from, const std::string& to, size_t size) {
    std::ofstream(to, std::ios::binary) << file_bytes(from).substr(0, size);
}

// An item of the menu bar's project menu by its label.
GtkWidget* menu_item(const std::string& label) {
    // The menu holding the new-project item is taken as the project menu. Every child is compared
    // with the full label, mnemonic underscore included, and the last match wins.
    GtkWidget* menu = gtk_widget_get_parent(ui.iow[0]);
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    GtkWidget* found = nullptr;
    for (GList* i = items; i; i = i->next) {
        const gchar* l = gtk_menu_item_get_label(GTK_MENU_ITEM(i->data));
        if (l && label == l) found = GTK_WIDGET(i->data);
    }
    // The list from gtk_container_get_children belongs to the caller; only the list is freed, not
    // the widgets.
    g_list_free(items);
    EXPECT_NE(found, nullptr) << label;
    return found;
}

void activate(GtkWidget* item) { gtk_menu_item_activate(GTK_MENU_ITEM(item)); }

// Together with index 0, which new_project activates, indexes 1 to 3 of ui.iow are used as the
// open, save and save-as items.
GtkWidget* open_item() { return ui.iow[1]; }
GtkWidget* save_item() { return ui.iow[2]; }
GtkWidget* save_as_item() { return ui.iow[3]; }

// What the tool boxes and the settings show of the active project.
const char* const kShownEntries[] = {"wavel", "abss", "density", "ham", "Z", "conc", "fp", "fpp"};

// One text per entry of kShownEntries, in that order, so the whole vector can be compared before
// closing and after reopening.
std::vector<std::string> shown_entries() {
    std::vector<std::string> texts;
    for (const char* e : kShownEntries) texts.push_back(gtk_entry_get_text(GTK_ENTRY(widget(e))));
    return texts;
}

}  // namespace

// Extends the analysis fixture with answers to the file choosers and with a project analysed
// through the tool boxes.
class FilesTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        // Clears the remembered chooser folders, so the folder a chooser proposes depends only on
        // choices made in this test.
        forget_file_folders();
    }

    // Queues the answer for the next chooser with filter 0, the file type's own filter; cancel
    // queues an empty answer. Choosers take these answers in order, one each.
    void answer(const std::string& path) { seam_.files.push_back(FileChoice{path, 0}); }
    void cancel() { seam_.files.push_back(std::nullopt); }

    // The data correction and S(q) of the sample pattern, run from the tool
    // boxes; the file items are watched while the results are stored.
    void analysed_project() {
        load_pattern();
        // Each result stored appends three flags: open, save and save as. The listener is removed
        // by its token once both calculations have ended, so later saves and opens add nothing.
        const int token = ws.add_listener([this](const model::event& e) {
            // The calculations' own results, not the copies to the next
            // calculation's input made once they have ended.
            const bool result = (e.r == 0 && e.c == 3) || (e.r == 1 && e.c > 0);
            // Watches row 0 column 3 and row 1 columns 1 onward; any other curve stored is
            // ignored.
            if (e.what == model::event::curve_stored && result)
                for (GtkWidget* item : {open_item(), save_item(), save_as_item()})
                    file_items_during_calculation.push_back(gtk_widget_get_sensitive(item));
        });
        user_click("Calcra");
        user_open(ui.act[1]);
        user_choose("combocor", 1);  // S(q) reads the corrected data
        user_type("ham", "10");
        user_choose("bdbox", 0);
        user_click("Calcsq");
        ws.remove_listener(token);
        // Any message means a step of the analysis failed; its first text is printed.
        ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
        // Curve [1][2] must have points: show(1, 2) in the tests needs a curve whose check button
        // can open a window.
        ASSERT_GT(active().curves[1][2].ndata, 0);
    }

    // Turning the check button on opens the curve's window. Flushing events lets that window exist
    // before a caller reads view_for(cv).window.
    static curve& show(int r, int c) {
        curve& cv = active().curves[r][c];
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view_for(cv).button), TRUE);
        flush_events();
        return cv;
    }

    void close_workspace() {
        // Answers the closing question with yes and requires the workspace to be empty afterward.
        seam_.answers.push_back(Answer::yes);
        activate(menu_item("_Close workspace"));
        ASSERT_EQ(nprojects(), 0);
    }

    // Filled only while analysed_project runs; empty if no watched result was stored.
    std::vector<bool> file_items_during_calculation;
};

TEST_F(FilesTest, ChoosersOfEveryFileAction) {
    new_project();
    const std::string saved = folder_ + "/first.nqp";
    answer(saved);
    // A project without a file asks for one. The file written then equals the serialized project,
    // and the project is bound to that path with newproj cleared.
    activate(save_item());
    ASSERT_EQ(difference(file_bytes(saved), project_bytes(0)), "same");
    EXPECT_EQ(active().newproj, 0);
    EXPECT_EQ(active().path, saved);

    struct Case {
        GtkWidget* item;
        const char* title;
        bool save;
        std::string folder, file, proposed, filter;
    };
    // Every chooser here is cancelled, so nothing changes. Save as proposes the current file
    // itself, open proposes no file, and the workspace save proposes New.nqw. Each offers the
    // type's filter first and "All files" second.
    const std::vector<Case> cases = {
        {save_as_item(), "Save Project File", true, folder_, saved, "", "QP file (*.nqp)"},
        {open_item(), "Open Project File", false, folder_, "", "", "QP file (*.nqp)"},
        {menu_item("_Save workspace as"), "Save Worspace", true, folder_, "", "New.nqw",
         "Worspace file (*.nqw)"},
    };
    for (const Case& c : cases) {
        cancel();
        activate(c.item);
        ASSERT_FALSE(seam_.requests.empty());
        const FileRequest& r = seam_.requests.back();
        SCOPED_TRACE(c.title);
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.save, c.save);
        EXPECT_EQ(r.folder, c.folder) << "beside the active project's file";
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(r.proposed_name, c.proposed);
        ASSERT_EQ(r.filters.size(), 2u);
        EXPECT_EQ(r.filters[0].name, c.filter);
        EXPECT_EQ(r.filters[1].name, "All files (*)");
        EXPECT_EQ(r.filters[1].pattern, "*");
    }
    // Four requests in all: the first save's chooser and the three cancelled ones.
    EXPECT_EQ(seam_.requests.size(), 4u);

    // Save writes to the project's own file without asking.
    active().name = "renamed";
    // A project bound to a file is saved without a chooser. The count stays at four, and the file
    // follows the renamed model.
    activate(save_item());
    EXPECT_EQ(seam_.requests.size(), 4u);
    EXPECT_EQ(difference(file_bytes(saved), project_bytes(0)), "same");

    // A project without a file proposes its name, in the current folder.
    new_project();
    cancel();
    activate(save_item());
    // The proposal is the project's generated name plus .nqp. The second project made in this test
    // is numbered 1.
    EXPECT_EQ(seam_.requests.back().proposed_name, "Project N° 1.nqp");
    EXPECT_EQ(seam_.requests.back().folder, folder_) << "where the last project file was chosen";
    EXPECT_TRUE(seam_.messages.empty());
}

TEST_F(FilesTest, WorkspaceStateMessagesAndTheEmptyProjectQuestion) {
    // With no project, the workspace save only shows an information message.
    activate(menu_item("_Save workspace"));
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].type, MessageType::info);
    EXPECT_EQ(seam_.messages[0].text, "Nothing to be saved !");

    // The first save is answered no, so nothing is saved and no project is made. The second is
    // answered yes, which makes one project and then asks for its file.
    seam_.answers = {Answer::no, Answer::yes};
    activate(save_item());
    EXPECT_TRUE(seam_.requests.empty()) << "No saves nothing";
    EXPECT_EQ(nprojects(), 0);
    const std::string path = folder_ + "/empty.nqp";
    answer(path);
    activate(save_item());
    // Both attempts ask the same question, so there are two identical records.
    EXPECT_EQ(seam_.questions, (std::vector<std::string>(
                                   2, "Save an empty project ?|Do you want to save an empty project ?")));
    ASSERT_EQ(nprojects(), 1);
    EXPECT_EQ(workspace_rows(), (std::vector<std::string>{"<b>Project N° 0</b>"}));
    EXPECT_EQ(difference(file_bytes(path), project_bytes(0)), "same");

    // Opening a workspace while a project is open is refused before any chooser appears, so the
    // request count stays at one.
    activate(menu_item("_Open workspace"));
    ASSERT_EQ(seam_.messages.size(), 2u);
    EXPECT_EQ(seam_.messages[1].text, "A workspace is already open !");
    EXPECT_EQ(seam_.requests.size(), 1u);
}

TEST_F(FilesTest, AcceleratorsRunTheFileActions) {
    const auto key = [](guint k, GdkModifierType mods) {
        // gtk_accel_groups_activate returns whether some accelerator of the main window handled
        // the key.
        return gtk_accel_groups_activate(G_OBJECT(ui.MainWindow), k, mods);
    };
    EXPECT_TRUE(key(GDK_KEY_n, GDK_CONTROL_MASK));
    EXPECT_EQ(nprojects(), 1);
    struct Case {
        guint key;
        GdkModifierType mods;
        const char* title;
        bool save;
    };
    // The new project has no file, so Ctrl+S, like Ctrl+Shift+S, reaches the save chooser.
    for (const Case& c : {Case{GDK_KEY_o, GDK_CONTROL_MASK, "Open Project File", false},
                          Case{GDK_KEY_s, GDK_CONTROL_MASK, "Save Project File", true},
                          Case{GDK_KEY_s, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK),
                               "Save Project File", true}}) {
        cancel();
        EXPECT_TRUE(key(c.key, c.mods)) << c.title;
        ASSERT_FALSE(seam_.requests.empty());
        EXPECT_EQ(seam_.requests.back().title, c.title);
        EXPECT_EQ(seam_.requests.back().save, c.save);
    }
    EXPECT_EQ(seam_.requests.size(), 3u);
    // Ctrl+Q asks before quitting; answering no keeps the project.
    seam_.answers.push_back(Answer::no);
    EXPECT_TRUE(key(GDK_KEY_q, GDK_CONTROL_MASK));
    EXPECT_EQ(seam_.questions, (std::vector<std::string>{"Leaving QuolGTK|Are you sure you want to quit ?"}));
    EXPECT_EQ(nprojects(), 1);
}

TEST_F(FilesTest, AnalysedProjectOpensAgainWithEverySettingCurveStyleAndExtraSet) {
    analysed_project();
    ASSERT_FALSE(file_items_during_calculation.empty());
    // Every flag recorded while a result was stored must be off. Afterwards all three items must
    // be on again.
    for (bool on : file_items_during_calculation) EXPECT_FALSE(on) << "while a calculation runs";
    for (GtkWidget* item : {open_item(), save_item(), save_as_item()}) EXPECT_TRUE(gtk_widget_get_sensitive(item));

    // A styled S(Q) window with an extra set, its window resized.
    curve& sq = show(1, 2);
    // Shown for the first time, the curve is expected to be styled.
    EXPECT_EQ(sq.styled, 1);
    // A custom title, colour, file and a shown extra set with its own style make sure the save
    // carries fields that differ from the defaults.
    sq.default_title = 0;
    sq.title = "S(Q) of\nsilicon";
    sq.datac = {0, 65535, 0, 0};
    sq.cfile = folder_ + "/sq.dat";
    // Allocates the extra sets of project 0's curve [1][2]. e is the index of its entry for curve
    // [1][1] of the same project.
    model::allocextra(ws, {model::project_index{0}, 1, 2});
    const int e = model::find_entry(sq, {model::project_index{0}, 1, 1});
    ASSERT_GE(e, 0);
    sq.extrasets[e].shown = 1;
    sq.extrasets[e].style.thick = 2.5;
    sq.extrasets[e].style.glyph = 3;
    sq.extras_shown = 1;
    GtkWidget* window = view_for(sq).window;
    ASSERT_NE(window, nullptr);
    gtk_window_resize(GTK_WINDOW(window), 700, 527);
    flush_events();
    int width = 0, height = 0;
    // The size is read back rather than assumed, because a resize is only a request.
    gtk_window_get_size(GTK_WINDOW(window), &width, &height);

    const std::string path = folder_ + "/glass.nqp";
    answer(path);
    activate(save_as_item());
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    EXPECT_EQ(sq.wsize[0], width);
    // The stored height is 27 less than the window's: a window 527 high is stored as 500.
    EXPECT_EQ(sq.wsize[1], height - 27);
    const std::string saved = file_bytes(path);
    ASSERT_EQ(difference(saved, project_bytes(0)), "same");
    // Captured before closing, to compare with what the reopened project shows.
    const std::vector<std::string> entries = shown_entries();
    close_workspace();

    answer(path);
    activate(open_item());
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    ASSERT_EQ(nprojects(), 1);
    // The reopened project serializes to the saved bytes, so every field has come back.
    EXPECT_EQ(difference(project_bytes(0), saved), "same") << "every field back";
    EXPECT_EQ(active().newproj, 0);
    EXPECT_EQ(active().path, path);
    EXPECT_EQ(workspace_rows(), (std::vector<std::string>{"<b>Project N° 0</b>"}));
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(ui.MainWindow)), "QUOL-Gtk - Project N° 0");
    EXPECT_EQ(shown_entries(), entries);
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(widget("combocor"))), 1)
        << "S(q) still reads the corrected data";
    EXPECT_FALSE(gtk_widget_get_visible(ui.fbut[3])) << "no file to load";
    for (const char* check : {"racheck", "sqcheck"}) EXPECT_TRUE(active_toggle(check)) << check;
    EXPECT_TRUE(sensitive("calcra"));
    // Check buttons: a curve with points can be shown, none is shown yet.
    for (int r = 0; r < 2; ++r)
        for (const curve& c : active().curves[r]) {
            const curve_view& v = view_for(c);
            ASSERT_NE(v.button, nullptr);
            EXPECT_EQ(gtk_widget_get_sensitive(v.button), c.ndata > 0) << c.name;
            EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(v.button)));
            EXPECT_EQ(v.window, nullptr);
        }
    // Showing the curve again opens its window with the saved title and extra-set style, for
    // example a thickness of 2.5.
    curve& back = show(1, 2);
    ASSERT_NE(view_for(back).window, nullptr);
    EXPECT_EQ(back.title, "S(Q) of\nsilicon");
    EXPECT_EQ(back.extrasets[e].style.thick, 2.5);
    // A curve never shown keeps its generated default title.
    EXPECT_EQ(active().curves[0][3].title, "Project N° 0 - Corrected data - Q") << "never shown: default title";

    // Saved again unchanged, the file is the same.
    activate(save_item());
    EXPECT_EQ(difference(file_bytes(path), saved), "same");
}

TEST_F(FilesTest, WorkspaceOfThreeProjectsOpensAgain) {
    analysed_project();
    user_new_project();
    choose("formatbox", 1);  // Q
    const std::vector<double> x = {10, 20, 30}, y = {1, 4, 2};
    ASSERT_TRUE(save_curve(3, x.data(), y.data(), 0, 0));
    // Project 1's raw data shows project 0's S(Q) beside it.
    curve& raw = active().curves[0][0];
    // A cross-project extra set: project 1's raw curve lists project 0's curve [1][2] at entry e.
    model::allocextra(ws, {model::project_index{1}, 0, 0});
    const int e = model::find_entry(raw, {model::project_index{0}, 1, 2});
    ASSERT_GE(e, 0);
    raw.extrasets[e].shown = 1;
    raw.extras_shown = 1;
    raw.styled = 1;
    // A third project, left unapplied, becomes the active one.
    new_project();  // not applied

    const std::string path = folder_ + "/three.nqw";
    answer(path);
    activate(menu_item("_Save workspace"));
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    EXPECT_EQ(seam_.requests.back().proposed_name, "New.nqw");
    const std::string saved = file_bytes(path);
    ASSERT_EQ(difference(saved, workspace_bytes()), "same");
    close_workspace();
    // Closing the workspace sets newspace to 1.
    EXPECT_EQ(newspace, 1);

    answer(path);
    activate(menu_item("_Open workspace"));
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    ASSERT_EQ(nprojects(), 3);
    // The third project is active again, and the rows keep their order with only the active one in
    // bold.
    EXPECT_EQ(ws.activep, 2);
    EXPECT_EQ(workspace_rows(),
              (std::vector<std::string>{"Project N° 0", "Project N° 1", "<b>Project N° 2</b>"}));
    EXPECT_EQ(difference(workspace_bytes(), saved), "same");
    // The extra set still refers to project 0 by its index.
    EXPECT_EQ(ws.proj[1].curves[0][0].extrasets[e].at.project.value, 0);
    // Projects read from a workspace have newproj set, so saving one alone asks for its file.
    for (const project& p : ws.proj) EXPECT_EQ(p.newproj, 1) << "saving one alone asks for its file";

    // Activating project 0 must bring back its S(q) check and its S(Q) curve button.
    activate_project(nullptr, GINT_TO_POINTER(0));
    EXPECT_TRUE(active_toggle("sqcheck"));
    EXPECT_TRUE(gtk_widget_get_sensitive(view_for(active().curves[1][2]).button));

    // A second open is refused, so messages holds that single refusal.
    activate(menu_item("_Open workspace"));
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].text, "A workspace is already open !");
}

TEST_F(FilesTest, NamesTypedWithoutAnExtensionGetThatOfTheFileType) {
    new_project();
    answer(folder_ + "/glass");
    activate(save_item());
    // The extension is appended to the typed name, and the save clears changed.
    EXPECT_EQ(active().path, folder_ + "/glass.nqp");
    EXPECT_FALSE(active().changed);
    answer(folder_ + "/session");
    activate(menu_item("_Save workspace"));
    model::workspace back;
    // The workspace reads back under the .nqw name, and neither bare name was created.
    EXPECT_EQ(model::open_save_workspace(back, 0, folder_ + "/session.nqw"), model::kFileOk);
    EXPECT_FALSE(g_file_test((folder_ + "/glass").c_str(), G_FILE_TEST_EXISTS));
    EXPECT_FALSE(g_file_test((folder_ + "/session").c_str(), G_FILE_TEST_EXISTS));
    // "All files" chosen: still a project file.
    seam_.files.push_back(FileChoice{folder_ + "/other", 1});
    activate(save_as_item());
    EXPECT_EQ(active().path, folder_ + "/other.nqp");
    EXPECT_TRUE(seam_.messages.empty()) << seam_.texts()[0];

    // An empty name proposes "project.nqp", not the hidden ".nqp".
    new_project();
    // With an empty name, the proposal falls back to "project.nqp".
    active().name = "";
    cancel();
    activate(save_item());
    EXPECT_EQ(seam_.requests.back().proposed_name, "project.nqp");
}

TEST_F(FilesTest, AFailingSaveReportsItsErrorAndKeepsThePreviousFile) {
    new_project();
    const std::string path = folder_ + "/kept.nqp";
    answer(path);
    activate(save_item());
    const std::string before = file_bytes(path);
    ASSERT_FALSE(before.empty());
    active().name = "changed";

    // A read-only folder makes creating any file in it fail.
    ASSERT_EQ(chmod(folder_.c_str(), 0555), 0);
    // The superuser writes anywhere: save as an ordinary user.
    const bool root = geteuid() == 0;
    ASSERT_TRUE(!root || seteuid(65534) == 0);
    activate(save_item());
    ASSERT_TRUE(!root || seteuid(0) == 0);
    // Permissions are restored before the assertions, so a failing check cannot leave the folder
    // unwritable for the fixture.
    ASSERT_EQ(chmod(folder_.c_str(), 0700), 0);

    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].type, MessageType::error);
    // rfind(..., 0) == 0 is a prefix test: the message starts with the path and error code 1, and
    // any further text is allowed.
    EXPECT_EQ(seam_.messages[0].text.rfind("Impossible to save project file:\n" + path + "\nError code: 1\n", 0), 0u)
        << seam_.messages[0].text;
    // The earlier content is intact, and only kept.nqp remains in the folder.
    EXPECT_EQ(difference(file_bytes(path), before), "same");
    GDir* d = g_dir_open(folder_.c_str(), 0, nullptr);
    std::vector<std::string> names;
    while (const gchar* name = g_dir_read_name(d)) names.push_back(name);
    g_dir_close(d);
    EXPECT_EQ(names, (std::vector<std::string>{"kept.nqp"})) << "no temporary file left";
}

TEST_F(FilesTest, CommandLineOpensProjectsAndWorkspaces) {
    new_applied_project();
    const std::vector<double> x = {1, 2, 3}, y = {5, 6, 7};
    ASSERT_TRUE(save_curve(3, x.data(), y.data(), 0, 3));
    new_project();
    const std::string nqp = folder_ + "/one.nqp", nqw = folder_ + "/two.nqw";
    // Mode 1 writes: project 0 goes to one.nqp, and the workspace of both projects goes to
    // two.nqw.
    ASSERT_EQ(model::open_save(ws, 1, 0, nqp), 0);
    ASSERT_EQ(model::open_save_workspace(ws, 1, nqw), 0);
    const std::string project = project_bytes(0), space = workspace_bytes();
    const std::string plain = folder_ + "/one", cut = folder_ + "/cut.nqp",
                      curve_cut = folder_ + "/curve.nqp", bad_space = folder_ + "/cut.nqw",
                      ext_cut = folder_ + "/ext.nqp", ext_space = folder_ + "/ext.nqw";
    // The plain layout ends where the extension block starts: cutting 8
    // bytes before it damages the last curve, cutting the block itself
    // damages the later settings.
    const size_t project_end = project.rfind("QUOL-EXT"), space_end = space.rfind("QUOL-EXT");
    ASSERT_NE(project_end, std::string::npos);
    ASSERT_NE(space_end, std::string::npos);
    // An npos cut is a full copy under a name without extension, opened with the -NQP flag.
    truncate_copy(nqp, plain, std::string::npos);
    truncate_copy(nqp, cut, 100);
    truncate_copy(nqp, curve_cut, project_end - 8);
    truncate_copy(nqw, bad_space, space_end - 8);
    truncate_copy(nqp, ext_cut, project.size() - 8);
    truncate_copy(nqw, ext_space, space.size() - 8);
    // One discard choice per project, so closing asks no question that has no answer.
    seam_.save_choices.assign(nprojects(), SaveChoice::discard);  // results not saved
    on_close_workspace(nullptr, GINT_TO_POINTER(0));

    // Formats filled by g_strdup_printf with the path and the error code of each case.
    const std::string project_error = "Impossible to open project file: \n%s\nError code: %d\n";
    const std::string space_error = "Error while reading workspace file\n%s\nError code: %d\n";
    struct Case {
        std::vector<std::string> args;
        int projects;
        std::string bytes;  // of the workspace read
        std::string error;  // format, path, code
        std::string path;
        int code;
    };
    // Intact files open one or two projects. A damaged project opens none, with code 1, except a
    // cut inside the last curve, which gives code 5. A workspace cut before its extension block
    // keeps one project.
    const std::vector<Case> cases = {
        {{"quol", nqp}, 1, project, "", "", 0},
        {{"quol", "-NQP", plain}, 1, project, "", "", 0},
        {{"quol", nqw}, 2, space, "", "", 0},
        {{"quol", "-nqw", nqw}, 2, space, "", "", 0},
        {{"quol", cut}, 0, "", project_error, cut, 1},
        {{"quol", curve_cut}, 0, "", project_error, curve_cut, 5},
        {{"quol", folder_ + "/missing.nqp"}, 0, "", project_error, folder_ + "/missing.nqp", 1},
        {{"quol", bad_space}, 1, "", space_error, bad_space, 1},
        {{"quol", ext_cut}, 0, "", project_error, ext_cut, 1},
        {{"quol", ext_space}, 0, "", space_error, ext_space, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::vector<const char*> argv;
        for (const std::string& a : c.args) argv.push_back(a.c_str());
        // Arguments are classified and opened as at startup.
        open_command_line_file(classify_command_line(static_cast<int>(argv.size()), argv.data()));
        ASSERT_EQ(nprojects(), c.projects);
        EXPECT_EQ(workspace_rows().size(), static_cast<size_t>(c.projects));
        if (c.error.empty()) {
            EXPECT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
            // A single project is compared with the project bytes, more than one with the
            // workspace bytes.
            EXPECT_EQ(difference(c.projects == 1 ? project_bytes(0) : workspace_bytes(), c.bytes), "same");
            EXPECT_EQ(ws.activep, c.projects - 1);
            // A file opened from the command line is not bound to it, so the first Save asks for a
            // file.
            EXPECT_EQ(active().newproj, 1) << "its first Save asks for a file";
        } else {
            ASSERT_EQ(seam_.messages.size(), 1u);
            gchar* expected = g_strdup_printf(c.error.c_str(), c.path.c_str(), c.code);
            EXPECT_EQ(seam_.messages[0].text.rfind(expected, 0), 0u) << seam_.messages[0].text;
            g_free(expected);
        }
        // What is left is usable: a new project can be made, and another
        // workspace opened once this one is closed.
        EXPECT_EQ(newspace, c.projects == 0 ? 1 : 0);
        new_project();
        EXPECT_EQ(nprojects(), c.projects + 1);
        seam_.save_choices.assign(nprojects(), SaveChoice::discard);  // results not saved
        on_close_workspace(nullptr, GINT_TO_POINTER(0));
        // Cleared so the next case counts its messages from zero.
        seam_.messages.clear();
    }
}

namespace {

// The point lines of a result file (its "#" provenance lines aside).
int lines_in(const std::string& path) {
    std::istringstream in(file_bytes(path));
    int points = 0;
    // Counts each line not starting with '#', blank lines included: "# x\n1 2\n3 4\n" gives 2.
    for (std::string line; std::getline(in, line);) points += line.rfind('#', 0) != 0;
    return points;
}

}  // namespace

// A run of quol-batch writes a project beside its results; opened from the
// project menu, it holds the settings and every result, ready to be shown.
TEST_F(FilesTest, TheProjectOfABatchRunOpensWithItsResults) {
    const std::string out = folder_ + "/batch";
    run_example(out);
    // Stops here if writing the batch results failed.
    ASSERT_FALSE(HasFailure());

    const std::string path = out + "/raw.nqp";
    answer(path);
    activate(open_item());
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    ASSERT_EQ(nprojects(), 1);
    EXPECT_EQ(active().path, path);
    EXPECT_EQ(active().nspec, 2);
    EXPECT_EQ(active().prun, 1) << "settings applied: the calculations can run again";
    // Each result file's points are in its curve; the S(Q) and g(r) windows open.
    struct Result { int r, c; const char* file; };
    for (const Result& x : {Result{0, 3, "corrected.dat"}, Result{1, 1, "qsq.dat"},
                            Result{1, 2, "sq.dat"}, Result{3, 1, "Gr.dat"},
                            Result{3, 3, "gr.dat"}}) {
        const curve& c = active().curves[x.r][x.c];
        // Each curve holds as many points as its result file has point lines, and its button can
        // be pressed.
        EXPECT_EQ(c.ndata, lines_in(out + "/" + x.file)) << x.file;
        EXPECT_TRUE(gtk_widget_get_sensitive(view_for(c).button)) << x.file;
    }
    // The S(Q) and g(r) windows open when their curves are shown.
    EXPECT_NE(view_for(show(1, 2)).window, nullptr);
    EXPECT_NE(view_for(show(3, 3)).window, nullptr);
}
