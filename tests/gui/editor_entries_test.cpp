// The numeric and text entries of the "Edit curve" dialog as a user tabs
// through them: only text the user changed is written, every value is shown
// with the digits it needs and reads whole, and the size entries follow the
// curve's window.
#include <cstring>

#include "editor/editor.h"
#include "editor_fixture.h"
#include "model/curve.h"
#include "curves/curvewin.h"
#include "project/project.h"
#include "base/numbers.h"

namespace {

const std::vector<double> kR = {0, 2.5e-6, 5e-6, 7.5e-6, 1e-5};
const std::vector<double> kG = {1.4e-7, 4e-7, 2e-7, 3e-7, 2.5e-7};

class EntriesTest : public EditorTest {
protected:
    curve& shown_curve() {
        store(3, 1, kR, kG);
        curve& c = show(3, 1);
        return c;
    }
    // The dialog gets the keyboard focus, as a click on it gives it.
    void focus_dialog() const {
        GdkEvent* e = gdk_event_new(GDK_FOCUS_CHANGE);
        e->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialog_)));
        e->focus_change.in = TRUE;
        gtk_main_do_event(e);
        gdk_event_free(e);
    }
    // The focus enters the entry and leaves it again (Tab), or Enter is
    // pressed in it, without a key typed.
    void pass(const char* name, bool enter_key) const {
        GtkWidget* e = control(name);
        if (!e) return;
        if (enter_key) {
            g_signal_emit_by_name(e, "activate");
        } else {
            const std::string text = gtk_entry_get_text(GTK_ENTRY(e));
            type_and_leave(e, text.c_str());
        }
        settle();
    }
    void open_tab(int page) const {
        gtk_notebook_set_current_page(GTK_NOTEBOOK(control("editbook")), page);
        settle();
    }
};

// Values the six decimals of "%f" would change, as they are stored.
void odd_values(curve& c) {
    c.autoscale[0] = c.autoscale[1] = 0;
    c.axmin[0] = 0;
    c.axmax[0] = 1e-5;
    c.majt[0] = 2.5e-6;
    c.axmin[1] = 1.4e-7;
    c.axmax[1] = 4.4e-7;
    c.majt[1] = 2.5e-8;
    c.title_pos[0] = 0.123456789;
    c.legend_pos[1] = 1.0 / 3;
    c.thickness = 0.25e-3;
    c.gsize = 7.0 / 3;
    c.legend_box_thickness = 1e-7;
}

// Every field an entry of the dialog writes.
std::vector<double> entry_fields(const curve& c) {
    return {c.axmin[0],      c.axmax[0],      c.majt[0],        c.axmin[1],
            c.axmax[1],      c.majt[1],       c.title_pos[0],   c.title_pos[1],
            c.legend_pos[0], c.legend_pos[1], c.thickness,      c.gsize,
            c.frame_pos[0][0], c.frame_pos[0][1], c.frame_pos[1][0], c.frame_pos[1][1],
            c.frame_thickness, c.legend_box_thickness, static_cast<double>(c.gfreq),
            static_cast<double>(c.wsize[0]), static_cast<double>(c.wsize[1])};
}

TEST_F(EntriesTest, TabbingThroughUntouchedEntriesWritesNothing) {
    curve& c = shown_curve();
    odd_values(c);
    update_curve({model::project_index{ws.activep}, 3, 1});
    settle();
    const std::vector<double> before = entry_fields(c);
    int window_size[2] = {0, 0};
    gtk_window_get_size(GTK_WINDOW(view_for(c).window), &window_size[0], &window_size[1]);
    edit(c, [&] {
        EXPECT_EQ(shown("majorspacing"), "2.5e-06");
        EXPECT_EQ(shown("axismax"), "1e-05");
        EXPECT_EQ(shown("framexmin"), format_exact(100.0 / 840));
        EXPECT_EQ(shown("titlex"), "0.123456789");
        const char* const graph[] = {"xsize", "ysize", "titlex", "titley", "framewidth",
                                     "framexmin", "framexmax", "frameymin", "frameymax"};
        const char* const data[] = {"linewidth", "glyphsize", "glyphfreq", "legendx",
                                    "legendy", "legendboxwidth"};
        const char* const axis[] = {"axismin", "axismax", "majorspacing", "axistitle"};
        for (const bool enter_key : {false, true}) {
            open_tab(0);
            for (const char* name : graph) pass(name, enter_key);
            open_tab(1);
            for (const char* name : data) pass(name, enter_key);
            open_tab(2);
            for (int a = 0; a < 2; ++a) {
                pick("axischoice", a);
                for (const char* name : axis) pass(name, enter_key);
            }
            pick("axischoice", 0);
        }
        EXPECT_TRUE(take_warnings().empty());
        EXPECT_EQ(entry_fields(c), before);
    });
    EXPECT_EQ(entry_fields(c), before);
    int w = 0, h = 0;
    gtk_window_get_size(GTK_WINDOW(view_for(c).window), &w, &h);
    EXPECT_EQ(w, window_size[0]);
    EXPECT_EQ(h, window_size[1]);
}

// Y axis: a title of its own typed, then the x axis chosen while the title
// entry has the focus: the x axis keeps its default title.
TEST_F(EntriesTest, SwitchingAxesWritesNothing) {
    curve& c = shown_curve();
    const std::string x_title = c.x_axis_title;
    edit(c, [&] {
        open_tab(2);
        focus_dialog();
        pick("axischoice", 1);
        tick("defaultaxistitle", false);
        gtk_widget_grab_focus(control("axistitle"));
        enter("axistitle", "ABC");
        EXPECT_EQ(c.y_axis_title, "ABC");
        pick("axischoice", 0);
        EXPECT_EQ(c.x_axis_title, x_title);
        EXPECT_EQ(c.x_axis_defaut_title, 1);
        EXPECT_EQ(shown("axistitle"), x_title);
        EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(control("defaultaxistitle"))));
        pick("axischoice", 1);
        EXPECT_EQ(shown("axistitle"), "ABC");
        EXPECT_EQ(c.y_axis_defaut_title, 0);
    });
    EXPECT_EQ(c.x_axis_title, x_title);
    EXPECT_EQ(c.y_axis_title, "ABC");
}

// The window resized by the user while the dialog is open: the size entries
// show its new size, and tabbing through them leaves it.
TEST_F(EntriesTest, SizeEntriesFollowTheWindow) {
    curve& c = shown_curve();
    GtkWindow* window = GTK_WINDOW(view_for(c).window);
    edit(c, [&] {
        gtk_window_resize(window, 700, 500 + kMenuRowHeight);
        settle();
        EXPECT_EQ(shown("xsize"), "700");
        EXPECT_EQ(shown("ysize"), "500");
        pass("xsize", false);
        pass("ysize", false);
        pass("xsize", true);
        int w = 0, h = 0;
        gtk_window_get_size(window, &w, &h);
        EXPECT_EQ(w, 700);
        EXPECT_EQ(h, 500 + kMenuRowHeight);
        enter("xsize", "650");
        gtk_window_get_size(window, &w, &h);
        EXPECT_EQ(w, 650);
    });
}

// Width in pixels of a widget's text in its own font.
int text_width(GtkWidget* w, const char* text) {
    PangoLayout* layout = gtk_widget_create_pango_layout(w, text);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    return width;
}

void collect(GtkWidget* w, gpointer out) {
    static_cast<std::vector<GtkWidget*>*>(out)->push_back(w);
    if (GTK_IS_CONTAINER(w)) gtk_container_forall(GTK_CONTAINER(w), collect, out);
}

// Every entry of every tab is wide enough for its whole value, and every
// label for its text.
TEST_F(EntriesTest, EveryValueAndLabelReadsWhole) {
    curve& c = shown_curve();
    odd_values(c);
    update_curve({model::project_index{ws.activep}, 3, 1});
    settle();
    edit(c, [&] {
        for (int page = 0; page < 3; ++page) {
            open_tab(page);
            std::vector<GtkWidget*> widgets;
            collect(gtk_notebook_get_nth_page(GTK_NOTEBOOK(control("editbook")), page), &widgets);
            for (GtkWidget* w : widgets) {
                if (!gtk_widget_get_mapped(w) || GTK_IS_SPIN_BUTTON(w)) continue;
                GtkAllocation a;
                gtk_widget_get_allocation(w, &a);
                if (GTK_IS_ENTRY(w)) {
                    const char* text = gtk_entry_get_text(GTK_ENTRY(w));
                    if (gtk_entry_get_alignment(GTK_ENTRY(w)) == 1.0f) {  // a number
                        EXPECT_GE(a.width, text_width(w, text) + 8) << page << ": " << text;
                    }
                } else if (GTK_IS_LABEL(w) && std::strlen(gtk_label_get_text(GTK_LABEL(w))) > 0) {
                    const char* text = gtk_label_get_text(GTK_LABEL(w));
                    EXPECT_GE(a.width, text_width(w, text)) << page << ": " << text;
                }
            }
        }
    });
}

}  // namespace
