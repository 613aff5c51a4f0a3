// "Save data" of a plot window: the dialog asked through the seam, the form
// chosen by its filter, the file remembered for the next save, files that
// cannot be written, and a Grace file of a plot with extra sets read by the
// real Grace program.
#include <glib.h>

#include <fstream>
#include <sstream>

#include "curvewin_fixture.h"
#include "curves/popmenu.h"
#include "curves/writecurve.h"
#include "project/lifecycle.h"
#include "project/project.h"
#include "plot/ref.h"
#include "../support/file_contents.h"

namespace {

// Right-aligns a number in a 20-character field. For example, "2.5000000000" has 12 characters and
// gets 8 leading spaces.
std::string field(const std::string& number) {
    return std::string(20 - number.size(), ' ') + number;
}

// A data line is two fields joined by three spaces, so 20 + 3 + 20 = 43 characters come before the
// newline. This is why the (x,y,0.,1.) form below inserts its extra columns at offset 43.
std::string line(const char* x, const char* y) { return field(x) + "   " + field(y) + "\n"; }

// Every test starts with the curve stored at (3, 1), with points (0, -1) and (2.5, 4), and with
// its window shown. The file dialog proposes "G(r)" as the name for this curve.
class SaveDataTest : public CurveWindowTest {
protected:
    void SetUp() override {
        CurveWindowTest::SetUp();
        store(3, 1, {0, 2.5}, {-1, 4});
        show(3, 1);
    }

    // "_Save data" of the window's "_Data" menu.
    static void save_from_menu_bar() {
        // The window's menu bar is taken as the first child of the row that holds the curve's
        // position label.
        GtkWidget* row = gtk_widget_get_parent(view_for(curve_at(3, 1)).pos_label);
        GList* kids = gtk_container_get_children(GTK_CONTAINER(row));
        GtkWidget* bar = GTK_WIDGET(kids->data);
        g_list_free(kids);
        gtk_menu_item_activate(GTK_MENU_ITEM(item(submenu(bar, "_Data"), "_Save data")));
    }
    // "Save _data" of the context menu.
    static void save_from_context_menu() {
        // The context menu is built for the curve's id and destroyed once "Save _data" has run.
        GtkWidget* menu = build_cpopmenu(id_of(3, 1));
        gtk_menu_item_activate(GTK_MENU_ITEM(item(menu, "Save _data")));
        gtk_widget_destroy(menu);
    }
};

// The cases run in turn on the same window. Filter 0 writes plain (x, y) lines, and filter 1
// appends "   0.0   1.0" to each line. Filter 2 writes a Grace file: an "@with g0" header with the
// x axis label, ending with "@type xy" and the same data. The file's extension never picks the
// form.
TEST_F(SaveDataTest, TheChosenFilterSelectsTheForm) {
    const std::string xy = line("0.0000000000", "-1.0000000000") + line("2.5000000000", "4.0000000000");
    const std::string xy01 = line("0.0000000000", "-1.0000000000").insert(43, "   0.0   1.0") +
                             line("2.5000000000", "4.0000000000").insert(43, "   0.0   1.0");
    struct form_case {
        int filter;
        const char* file;  // the extension plays no part
        std::string starts, ends;
    };
    const form_case cases[] = {
        {0, "g.agr", xy, xy},
        {1, "g.txt", xy01, xy01},
        {2, "g.dat", "@with g0\n@    xaxis label \"r[\\cE\\C]\"", "@type xy\n" + xy},
    };
    for (const form_case& k : cases) {
        SCOPED_TRACE(k.filter);
        seam_.files.push_back(FileChoice{path(k.file), k.filter});
        save_from_menu_bar();
        const std::string text = file_contents(path(k.file));
        // rfind(…, 0) returning 0 checks that the text starts with the expected piece.
        EXPECT_EQ(text.rfind(k.starts, 0), 0u) << text;
        ASSERT_GE(text.size(), k.ends.size());
        EXPECT_EQ(text.substr(text.size() - k.ends.size()), k.ends) << text;
        EXPECT_TRUE(seam_.messages.empty());
    }
    // The Grace file written by the last case also holds the y axis label.
    const std::string grace = file_contents(path("g.dat"));
    EXPECT_NE(grace.find("\n@    yaxis label \"G(r)\""), std::string::npos);
}

// The first dialog proposes the curve's name and no file. The second proposes the file chosen the
// first time, and after it the curve remembers the second file.
TEST_F(SaveDataTest, TheDialogProposesTheCurveNameThenTheLastFile) {
    seam_.files.push_back(FileChoice{path("first.dat"), 0});
    seam_.files.push_back(FileChoice{path("second.dat"), 0});
    save_from_menu_bar();
    save_from_context_menu();
    ASSERT_EQ(seam_.requests.size(), 2u);
    const FileRequest& r = seam_.requests[0];
    EXPECT_EQ(r.title, "Save data to disk");
    EXPECT_TRUE(r.save);
    ASSERT_EQ(r.filters.size(), 3u);
    const std::pair<const char*, const char*> filters[3] = {
        {"(x,y) ASCII file (*.dat)", "*.*"},
        {"(x,y,0.,1.) ASCII file (*.dat)", "*.*"},
        {"Xmgrace file (*.agr)", "*.agr"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.filters[i].name, filters[i].first);
        EXPECT_EQ(r.filters[i].pattern, filters[i].second);
    }
    EXPECT_EQ(r.proposed_name, "G(r)");
    EXPECT_EQ(r.file, "");
    EXPECT_EQ(seam_.requests[1].file, path("first.dat"));
    EXPECT_EQ(curve_at(3, 1).cfile, path("second.dat"));
}

// A name typed without an extension gets that of the chosen form; a file of
// the completed name is replaced only when the user says so.
TEST_F(SaveDataTest, ANameWithoutExtensionGetsThatOfTheChosenForm) {
    // Filters 0 and 1 add ".dat" to a bare name, and filter 2 adds ".agr". A name that already has
    // an extension, such as "Gr.txt", is written as it is. None of the completed names exists yet,
    // so no question is asked and no file named plain "Gr" is created.
    const struct {
        int filter;
        const char* typed;
        const char* written;
    } cases[] = {{0, "Gr", "Gr.dat"}, {1, "Gr01", "Gr01.dat"}, {2, "Gr", "Gr.agr"}, {0, "Gr.txt", "Gr.txt"}};
    for (const auto& k : cases) {
        seam_.files.push_back(FileChoice{path(k.typed), k.filter});
        save_from_menu_bar();
        EXPECT_EQ(curve_at(3, 1).cfile, path(k.written)) << k.typed;
        EXPECT_FALSE(file_contents(path(k.written)).empty()) << k.written;
    }
    EXPECT_FALSE(g_file_test(path("Gr").c_str(), G_FILE_TEST_EXISTS));
    EXPECT_TRUE(seam_.questions.empty());

    // "Gr" again for the existing Gr.dat: No keeps the file as it is.
    std::ofstream(path("Gr.dat")) << "kept";
    seam_.files.push_back(FileChoice{path("Gr"), 0});
    seam_.answers.push_back(Answer::no);
    save_from_menu_bar();
    EXPECT_EQ(file_contents(path("Gr.dat")), "kept");
    EXPECT_EQ(seam_.questions,
              std::vector<std::string>{"Replace file|A file named \"Gr.dat\" already exists.\nDo you want to replace it?"});
    seam_.files.push_back(FileChoice{path("Gr"), 0});
    seam_.answers.push_back(Answer::yes);
    save_from_menu_bar();
    EXPECT_NE(file_contents(path("Gr.dat")), "kept");
    EXPECT_TRUE(seam_.messages.empty());
}

// The first save makes kept.dat the remembered file. A path in a folder that does not exist then
// gives one error message naming that path, and the remembered file stays kept.dat.
TEST_F(SaveDataTest, AFileThatCannotBeWrittenIsNamedAndNotRemembered) {
    seam_.files.push_back(FileChoice{path("kept.dat"), 0});
    save_from_menu_bar();
    const std::string bad = path("missing-folder/g.dat");
    seam_.files.push_back(FileChoice{bad, 2});
    save_from_menu_bar();
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].type, MessageType::error);
    EXPECT_NE(seam_.messages[0].text.find(bad), std::string::npos) << seam_.messages[0].text;
    EXPECT_EQ(curve_at(3, 1).cfile, path("kept.dat"));

    // A cancelled dialog writes nothing and keeps the file.
    seam_.files.push_back(std::nullopt);
    save_from_menu_bar();
    EXPECT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(curve_at(3, 1).cfile, path("kept.dat"));
}

// The second project's G(r) window is set to also show the first project's set at column 1.
// Closing project 0 then moves the second project to index 0.
TEST_F(SaveDataTest, ASetOfAClosedProjectIsNotWritten) {
    // A second project whose G(r) plot shows the first project's G(r).
    new_project();
    fill_valid_settings();
    store(3, 1, {1, 2}, {5, 6});
    curve& c = show(3, 1);
    for (size_t e = 0; e < c.extrasets.size(); ++e)
        if (c.extrasets[e].at.project.value == 0 && c.extrasets[e].at.c == 1) c.extrasets[e].shown = 1;
    c.extras_shown = 1;
    // Only the second project's own points (1, 5) and (2, 6) end up in the file.
    close_project(0);  // the window is not drawn again before the save
    ASSERT_EQ(ws.activep, 0);
    seam_.files.push_back(FileChoice{path("alone.dat"), 0});
    save_from_menu_bar();
    EXPECT_EQ(file_contents(path("alone.dat")),
              line("1.0000000000", "5.0000000000") + line("2.0000000000", "6.0000000000"));
}

// G(r) with g(r) and the other g(r) shown in its plot, the last as bars.
class ExtraSetsTest : public SaveDataTest {
protected:
    // Besides G(r), two more curves are stored at (3, 2) and (3, 3). The extra sets whose at.r is
    // 3 and whose at.c is 2 or 3 are marked shown, which is two sets, so extras_shown becomes 2.
    // The one with at.c 3 gets aspect 1, which the class comment calls bars. Both get the same
    // color.
    void SetUp() override {
        SaveDataTest::SetUp();
        store(3, 2, {0, 1, 2, 3}, {0, 0.5, 1.5, 1});
        store(3, 3, {0, 1, 2, 3}, {0, 0.2, 2, 1.2});
        curve& c = curve_at(3, 1);  // its window built the extra-set table
        for (size_t e = 0; e < c.extrasets.size(); ++e) {
            if (c.extrasets[e].at.r != 3 || c.extrasets[e].at.c < 2) continue;
            c.extrasets[e].shown = 1;
            c.extrasets[e].style.aspect = c.extrasets[e].at.c == 3 ? 1 : 0;
            c.extrasets[e].style.color = {0, 0, 0, 65535};
        }
        c.extras_shown = 2;
    }
};

// The file holds the main curve followed by the two extra sets, in that order. Each block of lines
// ends with an empty line.
TEST_F(ExtraSetsTest, EachSetIsABlockFollowedByAnEmptyLine) {
    seam_.files.push_back(FileChoice{path("sets.dat"), 0});
    save_from_menu_bar();
    const std::string text = file_contents(path("sets.dat"));
    const std::string blocks[3] = {
        line("0.0000000000", "-1.0000000000") + line("2.5000000000", "4.0000000000") + "\n",
        line("0.0000000000", "0.0000000000") + line("1.0000000000", "0.5000000000") +
            line("2.0000000000", "1.5000000000") + line("3.0000000000", "1.0000000000") + "\n",
        line("0.0000000000", "0.0000000000") + line("1.0000000000", "0.2000000000") +
            line("2.0000000000", "2.0000000000") + line("3.0000000000", "1.2000000000") + "\n"};
    EXPECT_EQ(text, blocks[0] + blocks[1] + blocks[2]);
}

// Filter 2 writes the Grace form. There the set at.c 3 is the third set, S2, and its bar aspect is
// written as "@type bar".
TEST_F(ExtraSetsTest, GraceReadsTheFileWithoutComplaint) {
    seam_.files.push_back(FileChoice{path("sets.agr"), 2});
    save_from_menu_bar();
    const std::string text = file_contents(path("sets.agr"));
    EXPECT_NE(text.find(" @target G0.S2\n"), std::string::npos);
    EXPECT_NE(text.find(" @s2 line linestyle 0\n@type bar\n"), std::string::npos);

    // Without gracebat on the PATH, the rest of the test is skipped rather than failed.
    gchar* gracebat = g_find_program_in_path("gracebat");
    if (!gracebat) GTEST_SKIP() << "gracebat (the Grace plotting program) is not installed";
    const std::string png = path("sets.png");
    const std::string agr = path("sets.agr");
    const gchar* argv[] = {gracebat, "-hdevice", "PNG", "-printfile", png.c_str(), agr.c_str(),
                           nullptr};
    // Grace must not reach for the test's display.
    gchar** env = g_environ_unsetenv(g_get_environ(), "DISPLAY");
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint status = -1;
    GError* error = nullptr;
    // g_spawn_sync waits for gracebat, run in the test folder, and captures its standard output
    // and error. Any text on standard error counts as a complaint about the file.
    const bool ran = g_spawn_sync(folder_.c_str(), const_cast<gchar**>(argv), env,
                                  G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &status, &error);
    g_strfreev(env);
    g_free(gracebat);
    ASSERT_TRUE(ran) << (error ? error->message : "");
    const std::string errors = err ? err : "";
    g_free(out);
    g_free(err);
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << errors;
    EXPECT_EQ(errors, "") << "Grace complained about the file";

    // Cairo image surfaces use 4 bytes per pixel. A pixel counts as drawn when any of its first
    // three bytes is below 200, so the byte order of the colors does not matter.
    SurfaceRef image(cairo_image_surface_create_from_png(png.c_str()));
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    ASSERT_GT(w * h, 0);
    const unsigned char* px = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    int drawn = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + y * stride + 4 * x;
            if (p[0] < 200 || p[1] < 200 || p[2] < 200) ++drawn;
        }
    EXPECT_GT(drawn, 500) << "the image shows the plot";
}

}  // namespace
