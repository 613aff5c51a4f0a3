// The "Edit curve" dialog and its Graph tab, driven through its widgets while
// it runs: what each control stores in the curve, what it refuses, and what
// the plot window shows afterwards.
#include <functional>

#include "editor/editor.h"
#include "editor_fixture.h"
#include "curves/curvewin.h"
#include "project/lifecycle.h"
#include "project/project.h"
#include "model/projectfile.h"
#include "base/numbers.h"

namespace {

// Sample r and G values. gr() stores them as the result at (3, 1), and
// DialogEndsWithTheCurvesWindow stores them again to replace that result.
const std::vector<double> kR = {0, 2.5, 5, 7.5, 10};
const std::vector<double> kG = {-1, 4, 0, 2, 1};

// One value typed into an entry: what the curve then holds, what the entry
// shows and the warning given ("" for none).
struct EntryCase {
    const char* entry;
    const char* typed;
    // Reads back the curve member that the entry writes. run compares it with stored using
    // EXPECT_DOUBLE_EQ, and compares the entry's text with format_exact(stored).
    std::function<double(const curve&)> field;
    double stored;
    // Use an empty string, never nullptr, for no warning, because run reads the first character
    // through this pointer.
    const char* warning;
};

class GraphTabTest : public EditorTest {
protected:
    curve& gr() {
        // Stores the sample result at (3, 1) and opens its window. The curve that show returns is
        // the one each test then edits.
        store(3, 1, kR, kG);
        return show(3, 1);
    }
    // Types each case in turn, on Enter and on leaving the entry alternately.
    void run(const std::vector<EntryCase>& cases, curve& c) {
        // Commits alternate between the two ways: even positions in a list go through enter
        // (activate) and odd ones through leave (focus-out).
        bool on_enter = true;
        for (const EntryCase& k : cases) {
            SCOPED_TRACE(std::string(k.entry) + " <- " + k.typed);
            on_enter ? enter(k.entry, k.typed) : leave(k.entry, k.typed);
            on_enter = !on_enter;
            // Checked after every case, so a refused value must leave the previous value in the
            // curve, and the entry must show that value again rather than the typed text.
            EXPECT_DOUBLE_EQ(k.field(c), k.stored);
            EXPECT_EQ(shown(k.entry), format_exact(k.stored));
            // take_warnings also forgets them, so each case sees only its own warning.
            const std::vector<std::string> w = take_warnings();
            if (*k.warning)
                EXPECT_EQ(w, std::vector<std::string>{k.warning});
            else
                EXPECT_TRUE(w.empty()) << w.front();
        }
    }
};

TEST_F(GraphTabTest, TitlePositionAndFrameLimitsAreCheckedAsTyped) {
    curve& c = gr();
    // Read before editing, so that refused cases can expect the original limits.
    const double xmin = c.frame_pos[0][0];
    const double xmax = c.frame_pos[0][1];
    const double ymin = c.frame_pos[1][0];
    ASSERT_DOUBLE_EQ(c.title_pos[0], 0.4);
    auto title = [](int i) { return [i](const curve& c) { return c.title_pos[i]; }; };
    auto frame = [](int a, int e) { return [a, e](const curve& c) { return c.frame_pos[a][e]; }; };
    edit(c, [&] {
        // The cases depend on their order. titlex 1.2 is refused and 0.4 is kept. framexmin 1 is
        // refused against the original xmax. frameymax 0.5 is accepted first, so frameymin 0.2 is
        // refused against it; along y the min must be larger than the max, and 0.9 then passes. A
        // width that is not a number is stored as 0 without a warning.
        run({{"titlex", "1.2", title(0), 0.4, "x \u2208 [0.0, 1.0]"},
             {"titlex", "0", title(0), 0.0, ""},
             {"titley", "1", title(1), 1.0, ""},
             {"titley", "-0.1", title(1), 1.0, "y \u2208 [0.0, 1.0]"},
             {"titlex", "0.25", title(0), 0.25, ""},
             {"framexmin", "1", frame(0, 0), xmin, "Frame x min must be < to frame x max"},
             {"framexmax", "0.1", frame(0, 1), xmax, "Frame x max must be > to frame x min"},
             {"framexmin", "0.2", frame(0, 0), 0.2, ""},
             {"framexmax", "1.5", frame(0, 1), 1.5, ""},  // no check against [0, 1]
             {"frameymax", "0.5", frame(1, 1), 0.5, ""},
             {"frameymin", "0.2", frame(1, 0), ymin, "Frame y min must be > to frame y max"},
             {"frameymax", "0.95", frame(1, 1), 0.5, "Frame y max must be < to frame y min"},
             {"frameymin", "0.9", frame(1, 0), 0.9, ""},
             {"framewidth", "2.5", [](const curve& c) { return c.frame_thickness; }, 2.5, ""},
             {"framewidth", "thick", [](const curve& c) { return c.frame_thickness; }, 0.0, ""}},
            c);
    });
}

TEST_F(GraphTabTest, WindowSizeResizesTheWindowOrIsRefused) {
    curve& c = gr();
    edit(c, [&] {
        // The dialog opens showing the stored plot size, 840 x 600.
        EXPECT_EQ(shown("xsize"), "840");
        EXPECT_EQ(shown("ysize"), "600");
        enter("ysize", "400");
        int w = 0, h = 0;
        gtk_window_get_size(GTK_WINDOW(view_for(c).window), &w, &h);
        // The window's height is 27 more than the plot height stored (400), so the window itself
        // is resized, not just the value.
        EXPECT_EQ(h, 427);
        EXPECT_EQ(c.wsize[1], 400);
        EXPECT_EQ(shown("ysize"), "400");
        // Zero and negative widths are refused. The entry goes back to the stored 840, and the
        // window keeps that width.
        for (const char* refused : {"0", "-5"}) {
            enter("xsize", refused);
            EXPECT_EQ(take_warnings(), std::vector<std::string>{"X size must be > 0"});
            EXPECT_EQ(shown("xsize"), "840") << "the stored width again";
            gtk_window_get_size(GTK_WINDOW(view_for(c).window), &w, &h);
            EXPECT_EQ(w, 840);
        }
        // Refusal also happens on focus-out, and ysize goes back to the 400 accepted earlier.
        leave("ysize", "0");
        EXPECT_EQ(take_warnings(), std::vector<std::string>{"Y size must be > 0"});
        EXPECT_EQ(shown("ysize"), "400");
        // A fraction is cut off: 640.9 becomes 640 in the entry, in wsize[0] and in the window
        // width. The height stays 427 because ysize is unchanged.
        enter("xsize", "640.9");
        gtk_window_get_size(GTK_WINDOW(view_for(c).window), &w, &h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 427);
        EXPECT_EQ(shown("xsize"), "640");
        EXPECT_EQ(c.wsize[0], 640);
        EXPECT_EQ(c.wsize[1], 400);
    });
}

TEST_F(GraphTabTest, TitleSwitchesDefaultAndCustomText) {
    curve& c = gr();
    ASSERT_EQ(c.default_title, 1);
    // The default title is the project name, " - " and G(r). Ticking the default box again must
    // restore exactly this text.
    const std::string own = active().name + " - G(r)";
    edit(c, [&] {
        GtkWidget* custom = control("customtitle");
        EXPECT_FALSE(gtk_widget_get_sensitive(custom));
        tick("defaulttitle", false);
        EXPECT_TRUE(gtk_widget_get_sensitive(custom));
        EXPECT_EQ(shown("customtitle"), own) << "kept for editing";
        enter("customtitle", "Silicon, 300 K");
        EXPECT_EQ(c.title, "Silicon, 300 K");
        EXPECT_EQ(c.default_title, 0);
        // Going back to the default replaces the custom text, both in the curve and in the entry.
        tick("defaulttitle", true);
        EXPECT_EQ(c.title, own);
        EXPECT_EQ(shown("customtitle"), own);

        // Hiding the title only switches off its position entries. The title text and position
        // stay stored. gtk_widget_is_sensitive also takes insensitive ancestors into account.
        tick("showtitle", false);
        EXPECT_EQ(c.show_title, 0);
        EXPECT_FALSE(gtk_widget_is_sensitive(control("titlex")));
        EXPECT_EQ(c.title, own);
        EXPECT_DOUBLE_EQ(c.title_pos[0], 0.4);
        tick("showtitle", true);
        EXPECT_TRUE(gtk_widget_is_sensitive(control("titlex")));
    });
}

TEST_F(GraphTabTest, FrameControlsRestyleThePreviewAndThePlot) {
    curve& c = gr();
    // The plot window is presented and settled before window_pixel reads pixels from it.
    gtk_window_present(GTK_WINDOW(view_for(c).window));
    settle();
    edit(c, [&] {
        // The default frame, 3 pixels wide: a closed black box, its left
        // edge at x = 100.
        enter("framewidth", "3");
        // (100, 300) lies on the 3-pixel left frame edge, and (50, 300) on the white background
        // left of it.
        EXPECT_EQ(window_pixel(c, 100, 300), 0x000000u);
        EXPECT_EQ(window_pixel(c, 50, 300), 0xffffffu);
        GtkWidget* preview = control("framepreview");
        ASSERT_EQ(gdk_pixbuf_get_width(gtk_image_get_pixbuf(GTK_IMAGE(preview))), 100);
        // Left edge at 100 * 100/840 = 11.9, top edge y = 0 in a 100 x 100 image.
        EXPECT_EQ(preview_pixel(preview, 12, 50), 0x000000u);
        EXPECT_EQ(preview_pixel(preview, 50, 50), 0xffffffu);

        // One color change reaches the curve, the preview and the plot window together.
        set_color("framecolor", 0, 0, 65535);
        EXPECT_EQ(c.frame_color.blue, 65535);
        EXPECT_EQ(preview_pixel(control("framepreview"), 12, 50), 0x0000ffu);
        EXPECT_EQ(window_pixel(c, 100, 300), 0x0000ffu);

        pick("frametype", 4);  // open: only the lower edge
        EXPECT_EQ(c.frame_type, 4);
        EXPECT_EQ(preview_pixel(control("framepreview"), 12, 50), 0xffffffu);
        EXPECT_EQ(window_pixel(c, 100, 300), 0xffffffu);
        // Combo index 2 stores frame_dash 3, so the combo index and the stored value are different
        // numbers.
        pick("frameline", 2);
        EXPECT_EQ(c.frame_dash, 3);

        // The background color fills the preview and the plot outside the frame.
        set_color("backcolor", 65535, 0, 0);
        EXPECT_EQ(c.backc.red, 65535);
        EXPECT_EQ(preview_pixel(control("framepreview"), 50, 50), 0xff0000u);
        EXPECT_EQ(window_pixel(c, 50, 300), 0xff0000u);

        // Hiding the frame switches off the controls that only matter while it is shown.
        tick("showframe", false);
        EXPECT_EQ(c.show_frame, 0);
        EXPECT_FALSE(gtk_widget_is_sensitive(control("frametype")));
        EXPECT_FALSE(gtk_widget_is_sensitive(control("framepreview")));
    });
}

TEST_F(GraphTabTest, ThreeTabsForACurveAloneInItsPlot) {
    curve& c = gr();
    edit(c, [&] {
        EXPECT_EQ(tabs(), (std::vector<std::string>{"Graph", "Data", "Axis", "Add data set"}));
        EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog_)), "Edit curve");
    });
    // cend one past cstart leaves the curve alone in its plot, and then the Add data set page is
    // not built. A second dialog can also be run after the first one has ended.
    c.cend = c.cstart + 1;
    edit(c, [&] { EXPECT_EQ(tabs(), (std::vector<std::string>{"Graph", "Data", "Axis"})); });
}

// A new result destroys the curve's window: the dialog ends with it and its
// controls no longer reach the curve.
TEST_F(GraphTabTest, DialogEndsWithTheCurvesWindow) {
    curve& c = gr();
    bool ended = false;
    edit(c, [&] {
        // The swapped connection passes &ended as the lambda's only argument. Any response emitted
        // while the steps run sets it.
        g_signal_connect_swapped(dialog_, "response", G_CALLBACK(+[](bool* e) { *e = true; }), &ended);
        // The entry is fetched before the window goes, so the test can show afterwards that its
        // handler no longer writes to the curve.
        GtkWidget* title = control("titlex");
        // Storing a new result at (3, 1) destroys the curve's window. The dialog must end within
        // this same call, which the checks that follow rely on.
        store(3, 1, kR, kG);
        EXPECT_EQ(view_for(c).window, nullptr);
        EXPECT_TRUE(ended);
        EXPECT_EQ(edited(), nullptr);
        // Activating the stale entry must leave title_pos[0] at 0.4.
        gtk_entry_set_text(GTK_ENTRY(title), "0.9");
        g_signal_emit_by_name(title, "activate");
        EXPECT_DOUBLE_EQ(c.title_pos[0], 0.4);
    });
    EXPECT_EQ(editor(), nullptr);
    // The same for a project that is closed.
    show(3, 1);
    ended = false;
    edit(c, [&] {
        g_signal_connect_swapped(dialog_, "response", G_CALLBACK(+[](bool* e) { *e = true; }), &ended);
        // Closing the active project must end the dialog in the same way.
        close_project(ws.activep);
        EXPECT_TRUE(ended);
        EXPECT_EQ(edited(), nullptr);
    });
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(GraphTabTest, OneDialogAtATime) {
    curve& c = gr();
    edit(c, [&] {
        // A second request made while one dialog runs opens nothing, so only one dialog run is
        // counted.
        edit_curve(nullptr, id_of(3, 1));
        EXPECT_EQ(dialogs_run_, 1);
    });
    EXPECT_EQ(editor(), nullptr);
}

}  // namespace

namespace {

// The project file keeps what the dialog changed, also once the curve's
// window is closed.
TEST_F(GraphTabTest, StylesSurviveTheProjectFile) {
    store(3, 2, kR, kG);
    curve& c = gr();
    edit(c, [&] {
        tick("defaulttitle", false);
        enter("customtitle", "Silicon");
        set_color("framecolor", 0, 0, 65535);
        enter("frameymax", "0.1");
        // Pages are selected by index in the tab order Graph, Data, Axis before their entries are
        // used.
        gtk_notebook_set_current_page(GTK_NOTEBOOK(control("editbook")), 2);
        enter("axismin", "2");
        gtk_notebook_set_current_page(GTK_NOTEBOOK(control("editbook")), 1);
        enter("glyphfreq", "3");
    });
    // Releasing the button closes the curve's window, so the save must take the styles from the
    // curve.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view_for(c).button), FALSE);
    settle();
    model::byte_writer out;
    // Saved into memory and read into a fresh workspace, so only the file can carry the values
    // across.
    ASSERT_EQ(model::save_project(out, ws, ws.activep, 0), model::kFileOk);

    model::workspace w;
    const int p = model::init_project(w);
    model::byte_reader in(out.data());
    std::vector<model::stored_set> sets;
    // sets receives the stored data sets. Only the curve styles are checked here.
    ASSERT_EQ(model::open_project(in, w, 0, p, sets), model::kFileOk);
    const curve& back = w.proj[p].curves[3][1];
    EXPECT_EQ(back.title, "Silicon");
    EXPECT_EQ(back.default_title, 0);
    EXPECT_EQ(back.frame_color.blue, 65535);
    EXPECT_EQ(back.frame_color.red, 0);
    EXPECT_DOUBLE_EQ(back.frame_pos[1][1], 0.1);
    EXPECT_DOUBLE_EQ(back.axmin[0], 2);
    EXPECT_EQ(back.gfreq, 3);
}

}  // namespace
