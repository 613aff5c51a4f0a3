// The Data tab and the "Add data set" tab of the "Edit curve" dialog: the
// style of the curve and of its extra sets, the legend, and which curves of
// which projects share the plot.
#include "editor/editor.h"
#include "editor_fixture.h"
#include "curves/registry.h"
#include "project/project.h"
#include "project/workspace.h"
#include "base/numbers.h"

namespace {

const std::vector<double> kR = {0, 2.5, 5, 7.5, 10};
const std::vector<double> kG = {-1, 4, 0, 2, 1};
// A second y series, so that the curves of the two projects differ.
const std::vector<double> kG2 = {0, 1, 2, 1, 0};

class DataTabTest : public EditorTest {
protected:
    curve& gr() {
        store(3, 1, kR, kG);
        return show(3, 1);
    }
    // Rows of the projects tree, one string per row: its depth as dashes,
    // its text and its flag.
    std::vector<std::string> tree_rows() const {
        std::vector<std::string> out;
        GtkTreeModel* m = gtk_tree_view_get_model(GTK_TREE_VIEW(control("projtree")));
        add_rows(m, nullptr, "", out);
        return out;
    }
    // Walks the tree depth first, adding each row before its children and one more dash per level.
    // Column 0 holds the text and column 1 the flag. For example, a child of a ticked project
    // reads "-g(r)/G(r) [x]".
    static void add_rows(GtkTreeModel* m, GtkTreeIter* parent, const std::string& depth,
                         std::vector<std::string>& out) {
        GtkTreeIter it;
        for (bool ok = gtk_tree_model_iter_children(m, &it, parent); ok;
             ok = gtk_tree_model_iter_next(m, &it)) {
            gchar* text = nullptr;
            gboolean flag = FALSE;
            gtk_tree_model_get(m, &it, 0, &text, 1, &flag, -1);
            out.push_back(depth + text + (flag ? " [x]" : " [ ]"));
            // gtk_tree_model_get returns a newly allocated copy of the string, so it is freed
            // here.
            g_free(text);
            add_rows(m, &it, depth + "-", out);
        }
    }
    // Selects the row with this text (depth dashes excluded), as a click does.
    void click_row(const std::string& text) const {
        GtkTreeView* view = GTK_TREE_VIEW(control("projtree"));
        GtkTreeModel* m = gtk_tree_view_get_model(view);
        GtkTreeIter found = {};
        // Pairs the text sought with the iterator that receives the match. foreach stops at the
        // first callback that returns true, so the first row in tree order with exactly this text
        // wins.
        std::pair<const std::string*, GtkTreeIter*> wanted(&text, &found);
        gtk_tree_model_foreach(
            m,
            [](GtkTreeModel* m, GtkTreePath*, GtkTreeIter* it, gpointer data) -> gboolean {
                auto* d = static_cast<std::pair<const std::string*, GtkTreeIter*>*>(data);
                gchar* t = nullptr;
                gtk_tree_model_get(m, it, 0, &t, -1);
                const bool match = *d->first == t;
                g_free(t);
                if (match) *d->second = *it;
                return match;
            },
            &wanted);
        // found starts zeroed, so a stamp that is still 0 is taken to mean that no row matched.
        ASSERT_NE(found.stamp, 0) << text;
        gtk_tree_selection_select_iter(gtk_tree_view_get_selection(view), &found);
        settle();
    }
    // Lists the column-0 texts of the top-level rows of the set chooser, in order.
    std::vector<std::string> chooser() const {
        std::vector<std::string> out;
        GtkTreeModel* m = gtk_combo_box_get_model(GTK_COMBO_BOX(control("setchooser")));
        GtkTreeIter it;
        for (bool ok = gtk_tree_model_get_iter_first(m, &it); ok; ok = gtk_tree_model_iter_next(m, &it)) {
            gchar* t = nullptr;
            gtk_tree_model_get(m, &it, 0, &t, -1);
            out.push_back(t);
            g_free(t);
        }
        return out;
    }
};

// One style case: the entry, the text typed into it, the text the entry must show afterwards, and
// the warning, empty for none.
struct StyleCase {
    const char* entry;
    const char* typed;
    const char* shown;
    const char* warning;
};

TEST_F(DataTabTest, StyleEntriesAreCheckedAsTyped) {
    curve& c = gr();
    edit(c, [&] {
        pick("glyphtype", 3);
        ASSERT_EQ(c.glyph, 3);
        // Captured before the cases, because the refused glyph size and legend y expect their
        // previous values back. The strings outlive the loop that uses their c_str pointers.
        const std::string size = format_exact(c.gsize);
        const std::string legend_y = format_exact(c.legend_pos[1]);
        // Traced in order: a width of 0 is refused, so the entry shows the previous 1. A frequency
        // of 2.7 is shown as 2 without a warning, so it is cut to a whole number. A legend x of
        // 1.01 is refused and shows the 1 accepted just before it. A box width of -1 is accepted.
        const std::vector<StyleCase> cases = {
            {"linewidth", "0", "1", "Line width must be > 0.0"},
            {"linewidth", "2.5", "2.5", ""},
            {"glyphsize", "-1", size.c_str(), "Glyph size must be > 0.0"},
            {"glyphsize", "6", "6", ""},
            {"glyphfreq", "2.7", "2", ""},
            {"glyphfreq", "0", "2", "Glyph frequency must be > 0"},
            {"legendx", "1.0", "1", ""},
            {"legendx", "1.01", "1", "x \u2208 [0.0, 1.0]"},
            {"legendy", "-0.5", legend_y.c_str(), "y \u2208 [0.0, 1.0]"},
            {"legendboxwidth", "-1", "-1", ""},
        };
        // Unlike the axis test, the first case is confirmed by leaving the entry, and Enter comes
        // second.
        bool on_enter = false;
        for (const StyleCase& k : cases) {
            SCOPED_TRACE(std::string(k.entry) + " <- " + k.typed);
            on_enter ? enter(k.entry, k.typed) : leave(k.entry, k.typed);
            on_enter = !on_enter;
            EXPECT_EQ(shown(k.entry), k.shown);
            const std::vector<std::string> w = take_warnings();
            EXPECT_EQ(w, *k.warning ? std::vector<std::string>{k.warning} : std::vector<std::string>{});
        }
        // The curve keeps the last accepted value of each field.
        EXPECT_DOUBLE_EQ(c.thickness, 2.5);
        EXPECT_DOUBLE_EQ(c.gsize, 6);
        EXPECT_EQ(c.gfreq, 2);
        EXPECT_DOUBLE_EQ(c.legend_pos[0], 1.0);
        EXPECT_DOUBLE_EQ(c.legend_box_thickness, -1);
    });
}

// Whether some pixel of the plot has this color.
bool plot_shows(const curve& c, guint32 rgb) {
    GtkAllocation a;
    gtk_widget_get_allocation(view_for(c).plot, &a);
    // Reads the plot's window from the screen. That only works because the fixture moves the
    // dialog to the side of the plot.
    GdkPixbuf* pb = gdk_pixbuf_get_from_drawable(nullptr, gtk_widget_get_window(view_for(c).plot), nullptr,
                                                 0, 0, 0, 0, a.width, a.height);
    if (!pb) return false;
    bool found = false;
    // There are 3 or 4 channels per pixel. Only the first three are packed into 0xRRGGBB, and the
    // scan stops at the first match.
    const int n = gdk_pixbuf_get_n_channels(pb);
    for (int y = 0; y < a.height && !found; ++y) {
        const guchar* row = gdk_pixbuf_get_pixels(pb) + y * gdk_pixbuf_get_rowstride(pb);
        for (int x = 0; x < a.width && !found; ++x) {
            const guchar* p = row + x * n;
            found = ((guint32{p[0]} << 16) | (guint32{p[1]} << 8) | p[2]) == rgb;
        }
    }
    g_object_unref(pb);
    return found;
}

TEST_F(DataTabTest, PlotTypeLineStyleAndGlyphsSwitchTheirControls) {
    curve& c = gr();
    edit(c, [&] {
        set_color("datacolor", 0, 65535, 0);
        EXPECT_EQ(c.datac.green, 65535);
        enter("linewidth", "2");
        // A solid green line through the middle of the 100 x 30 preview.
        EXPECT_EQ(preview_pixel(control("stylepreview"), 50, 15), 0x00ff00u);
        pick("glyphtype", 5);
        EXPECT_TRUE(gtk_widget_is_sensitive(control("glyphsize")));
        // Plot type 1 clears the glyph and greys out both glyph controls. Choosing type 0 again
        // enables them, but the glyph stays 0.
        pick("plottype", 1);
        EXPECT_EQ(c.aspect, 1);
        EXPECT_EQ(c.glyph, 0);
        EXPECT_FALSE(gtk_widget_is_sensitive(control("glyphtype")));
        EXPECT_FALSE(gtk_widget_is_sensitive(control("glyphsize")));
        pick("plottype", 0);
        EXPECT_TRUE(gtk_widget_is_sensitive(control("glyphtype")));
        EXPECT_EQ(c.glyph, 0) << "the old glyph is not restored";

        pick("linestyle", 0);
        EXPECT_EQ(c.dash, 0);
        EXPECT_FALSE(gtk_widget_is_sensitive(control("linewidth")));
        // With line style 0 no line is drawn, so the middle of the preview stays white.
        EXPECT_EQ(preview_pixel(control("stylepreview"), 50, 15), 0xffffffu);
        pick("linestyle", 4);
        EXPECT_EQ(c.dash, 4);
        EXPECT_TRUE(gtk_widget_is_sensitive(control("linewidth")));
    });
}

TEST_F(DataTabTest, LegendSwitchesGreyOutTheirControls) {
    curve& c = gr();
    edit(c, [&] {
        tick("showlegend", true);
        tick("showlegendbox", true);
        EXPECT_TRUE(gtk_widget_is_sensitive(control("legendboxline")));
        tick("showlegend", false);
        EXPECT_EQ(c.show_legend, 0);
        for (const char* w : {"legendfont", "legendx", "showlegendbox", "legendboxline", "legendpreview"})
            EXPECT_FALSE(gtk_widget_is_sensitive(control(w))) << w;
        tick("showlegend", true);
        EXPECT_TRUE(gtk_widget_is_sensitive(control("legendboxline")));
        tick("showlegendbox", false);
        EXPECT_FALSE(gtk_widget_is_sensitive(control("legendboxline")));
        tick("showlegendbox", true);
        EXPECT_TRUE(gtk_widget_get_sensitive(control("legendpreview")));
        pick("legendboxline", 2);
        // In this combo, the picked index and the stored dash value differ by one.
        EXPECT_EQ(c.legend_box_dash, 3);
        set_color("legendboxcolor", 65535, 0, 0);
        enter("legendboxwidth", "2");
        // The box outline runs through (10, 10) .. (70, 10).
        EXPECT_EQ(preview_pixel(control("legendpreview"), 40, 10), 0xff0000u);
        // A point below the outline stays white.
        EXPECT_EQ(preview_pixel(control("legendpreview"), 40, 40), 0xffffffu);
    });
}

// Two projects with r-space curves: the tree offers the other curves with
// points, a click shows one in the plot and in the Data tab's chooser, and
// its style is edited there apart from the curve's own.
TEST_F(DataTabTest, AddingAndRemovingSetsOfTwoProjects) {
    store(3, 1, kR, kG);
    // The first project gets two curves and the second gets one. activate_project with 0 makes the
    // first project active again before its curve is shown.
    store(3, 2, kR, kG2);
    const std::string first = active().name;
    new_project();
    fill_valid_settings();
    store(3, 1, kR, kG2);
    const std::string second = active().name;
    activate_project(nullptr, GINT_TO_POINTER(0));
    curve& c = show(3, 1);
    edit(c, [&] {
        EXPECT_EQ(tree_rows(), (std::vector<std::string>{
                                   first + " [x]", "-g(r)/G(r) [x]", "--g(r) - \u03c1 exp [ ]",
                                   second + " [x]", "-g(r)/G(r) [x]", "--G(r) [ ]"}));
        // At first the chooser holds only the curve's own entry, and it is greyed out because
        // there is nothing else to pick.
        EXPECT_EQ(chooser(), std::vector<std::string>{first + " - G(r)"});
        EXPECT_FALSE(gtk_widget_is_sensitive(control("setchooser")));

        // The first project's rows do not read exactly "G(r)", so the click reaches the second
        // project's curve.
        click_row("G(r)");
        EXPECT_EQ(c.extras_shown, 1);
        const int k = lequel(c, 1);
        // lequel's result is checked to be non-negative before it is used as an index into
        // extrasets.
        ASSERT_GE(k, 0);
        EXPECT_EQ(c.extrasets[k].at.project.value, 1);
        EXPECT_EQ(c.extrasets[k].at.c, 1);
        EXPECT_EQ(tree_rows().back(), "--G(r) [x]");
        EXPECT_EQ(chooser(), (std::vector<std::string>{first + " - G(r)", second + " - G(r)"}));
        EXPECT_TRUE(gtk_widget_is_sensitive(control("setchooser")));

        // The second entry of the chooser: its color is the set's, not the curve's.
        const model::color own = c.datac;
        // With the second entry chosen, the Data tab's style controls act on the extra set.
        pick("setchooser", 1);
        set_color("datacolor", 65535, 0, 65535);
        EXPECT_EQ(c.extrasets[k].style.color.red, 65535);
        EXPECT_EQ(c.extrasets[k].style.color.blue, 65535);
        EXPECT_EQ(c.datac.red, own.red);
        EXPECT_EQ(c.datac.blue, own.blue);
        enter("linewidth", "3");
        EXPECT_DOUBLE_EQ(c.extrasets[k].style.thick, 3);
        // Somewhere in the plot the set is drawn in magenta.
        EXPECT_TRUE(plot_shows(c, 0xff00ffu));

        // A second click on the same row takes the set out again, and the chooser goes back to a
        // single entry.
        click_row("G(r)");
        EXPECT_EQ(c.extras_shown, 0);
        EXPECT_EQ(c.extrasets[k].shown, 0);
        EXPECT_EQ(chooser(), std::vector<std::string>{first + " - G(r)"});
    });
}

}  // namespace
