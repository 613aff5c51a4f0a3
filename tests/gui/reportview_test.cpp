// The project reports shown by double-clicking the rows of the workspace
// tree: the report view's text and tags, for the project whose branch holds
// the row, with the active project unchanged.
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "model/report.h"
#include "project/project.h"
#include "project/projectview.h"
#include "project/workspace.h"
#include "base/widgets.h"

namespace {

class Reports : public GuiTest {
protected:
    static void double_click(const std::string& row) {
        GtkTreePath* p = gtk_tree_path_new_from_string(row.c_str());
        gtk_tree_view_row_activated(GTK_TREE_VIEW(workspace_view()), p, nullptr);
        gtk_tree_path_free(p);
        flush_events();
    }
    static GtkTextBuffer* shown(int project) {
        GtkWidget* view = pview(ws.proj[project]).view;
        return view ? gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)) : nullptr;
    }
    // The names of the tags on the character at byte offset `at` of the text.
    static std::vector<std::string> tags_at(GtkTextBuffer* b, std::size_t at) {
        const std::string all = buffer_text(b);
        GtkTextIter it;
        gtk_text_buffer_get_iter_at_offset(b, &it, static_cast<gint>(g_utf8_pointer_to_offset(all.c_str(), all.c_str() + at)));
        std::vector<std::string> names;
        GSList* tags = gtk_text_iter_get_tags(&it);
        for (GSList* t = tags; t; t = t->next) {
            gchar* name = nullptr;
            g_object_get(t->data, "name", &name, nullptr);
            names.push_back(name);
            g_free(name);
        }
        g_slist_free(tags);
        return names;
    }
    // The tags of the first character of `piece` found after `after`.
    static std::vector<std::string> tags_of(GtkTextBuffer* b, const std::string& piece,
                                            const std::string& after = "") {
        const std::string all = buffer_text(b);
        const std::size_t at = all.find(piece, all.find(after));
        if (at == std::string::npos) {
            ADD_FAILURE() << "no \"" << piece << "\" in the report";
            return {};
        }
        return tags_at(b, at);
    }
    static std::string joined(const model::report& runs) {
        std::string s;
        for (const model::run& r : runs) s += r.text;
        return s;
    }
    using tags = std::vector<std::string>;
};

TEST_F(Reports, EveryRowShowsItsReportOfItsProject) {
    new_project();
    fill_valid_settings();
    new_project();  // the second project stays active, with nothing set
    const char* rows[] = {"0:0:0", "0:0:0:0", "0:0:0:1", "0:0:1", "0:0:1:0", "0:0:1:1", "0:0:1:2", "0:0:1:3"};
    for (int kind = 1; kind <= 8; ++kind) {
        for (int project : {0, 1}) {
            std::string row = rows[kind - 1];
            row[2] = static_cast<char>('0' + project);
            double_click(row);
            GtkTextBuffer* b = shown(project);
            ASSERT_NE(b, nullptr) << row;
            EXPECT_EQ(buffer_text(b), joined(model::workinfo(ws, project, kind))) << row;
            EXPECT_EQ(ws.activep, 1) << row;
        }
    }
    double_click("0");  // the root row: the workspace
    ASSERT_NE(shown(1), nullptr);
    EXPECT_EQ(buffer_text(shown(1)),
              "\n\nWorkspace information\n\n\n\t2 project(s) in workspace: \n\n\t\t- Project N° 0"
              "\n\n\t\t- Project N° 1\n\n\tActive project: Project N° 1");
    EXPECT_EQ(tags_of(shown(1), "Workspace information"), tags{"heading"});
    EXPECT_EQ(tags_of(shown(1), "2"), tags{"bold_blue"});
    EXPECT_EQ(tags_of(shown(1), "Project N° 1", "Active"), tags{"bold_green"});
    EXPECT_EQ(ws.activep, 1);
}

TEST_F(Reports, ShowWhatIsSetAndWhatIsMissing) {
    new_project();
    fill_valid_settings();
    new_project();
    double_click("0:0:0");  // Settings of the applied project
    EXPECT_EQ(buffer_text(shown(0)),
              "\n\nSettings information\n\n\nDescription             \tFull    \tApplied \tUsed\n"
              "\nSample                  \tyes\t\tyes\t\tno\nExperiment              \tyes\t\tyes\t\tno");
    EXPECT_EQ(tags_of(shown(0), "yes"), tags{"bold_green"});
    EXPECT_EQ(tags_of(shown(0), "no"), tags{"bold_red"});
    EXPECT_EQ(tags_of(shown(0), "Sample"), tags{"italic"});

    double_click("0:1:0:0");  // Sample description of the new project
    const std::string sample = buffer_text(shown(1));
    EXPECT_EQ(sample.rfind("\n\nSample description\n\n\nNumber of species = 0\n\n", 0), 0u);
    EXPECT_EQ(tags_of(shown(1), "0\n"), tags{"bold_red"});

    double_click("0:0:0:0");  // the applied project's silicon, in its color
    EXPECT_NE(buffer_text(shown(0)).find("\n\tSilicon       \tSi\t 14\t   1.000000"), std::string::npos);
    EXPECT_EQ(tags_of(shown(0), "Silicon"), tags{"red"});

    double_click("0:1:0:1");  // Experiment of the new project: all unknown
    const std::string exp = buffer_text(shown(1));
    std::size_t unknown = 0;
    for (std::size_t at = exp.find("Parameter unknown !"); at != std::string::npos;
         at = exp.find("Parameter unknown !", at + 1)) {
        ++unknown;
        EXPECT_EQ(tags_at(shown(1), at), tags{"bold_red"});
    }
    EXPECT_EQ(unknown, 8u);

    double_click("0:0:0:1");  // Experiment of the applied project: density unit
    EXPECT_NE(buffer_text(shown(0)).find("\t0.066100\tAtoms / Å3\n"), std::string::npos);
    EXPECT_EQ(tags_of(shown(0), "3\n", "Atoms"), tags{"sup"});

    double_click("0:0:1:0");  // Data correction with no format chosen
    EXPECT_EQ(tags_of(shown(0), "not set !"), tags{"bold_red"});
    EXPECT_EQ(ws.activep, 1);
}

TEST_F(Reports, ReportViewIsTheOnlyChildAndUsesASmallMonospaceFont) {
    new_project();
    double_click("0:0:1");
    GtkWidget* view = pview(active()).view;
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(gtk_text_view_get_editable(GTK_TEXT_VIEW(view)));
    const PangoFontDescription* font = gtk_widget_get_style(view)->font_desc;
    EXPECT_STREQ(pango_font_description_get_family(font), "monospace");
    EXPECT_EQ(pango_font_description_get_size(font), 8 * PANGO_SCALE);
    // Another row replaces the report.
    double_click("0:0:0");
    EXPECT_EQ(buffer_text(shown(0)).rfind("\n\nSettings information", 0), 0u);
}

TEST_F(Reports, AReportIsDrawnInTheMainView) {
    new_project();
    fill_valid_settings();
    gtk_tree_view_expand_all(GTK_TREE_VIEW(workspace_view()));  // the user opens the branch
    double_click("0:0:0:0");  // the sample description
    gtk_window_resize(GTK_WINDOW(ui.MainWindow), 900, 560);
    gtk_widget_show_all(ui.MainWindow);
    GtkWidget* view = pview(active()).view;
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 20; ++i) {
        flush_events();
        g_usleep(10000);
    }
    gdk_window_process_all_updates();
    ASSERT_TRUE(gtk_widget_get_mapped(view));
    GtkAllocation a;
    gtk_widget_get_allocation(view, &a);
    ASSERT_TRUE(gtk_widget_translate_coordinates(view, ui.MainWindow, 0, 0, &a.x, &a.y));
    GdkWindow* window = gtk_widget_get_window(ui.MainWindow);
    gint width = 0, height = 0;
    gdk_drawable_get_size(window, &width, &height);
    GdkPixbuf* shot = gdk_pixbuf_get_from_drawable(nullptr, window, nullptr, 0, 0, 0, 0, width, height);
    ASSERT_NE(shot, nullptr);
    // The heading is drawn: dark pixels in the view's top rows, and the
    // species in its color (red) further down.
    auto count = [&](auto wanted) {
        int n = 0;
        const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
        const guchar* px = gdk_pixbuf_get_pixels(shot);
        for (int y = a.y; y < a.y + a.height && y < gdk_pixbuf_get_height(shot); ++y)
            for (int x = a.x; x < a.x + a.width && x < gdk_pixbuf_get_width(shot); ++x) {
                const guchar* p = px + y * stride + x * channels;
                if (wanted(p[0], p[1], p[2])) ++n;
            }
        return n;
    };
    EXPECT_GT(count([](int r, int g, int b) { return r < 80 && g < 80 && b < 80; }), 200);
    EXPECT_GT(count([](int r, int g, int b) { return r > 200 && g < 60 && b < 60; }), 20);
    // QUOL_SCREENSHOT names a file to keep the picture in.
    if (const char* file = g_getenv("QUOL_SCREENSHOT")) {
        EXPECT_TRUE(gdk_pixbuf_save(shot, file, "png", nullptr, nullptr));
    }
    g_object_unref(shot);
}

}  // namespace
