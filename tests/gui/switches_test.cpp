// The input source selectors, the results' check buttons and the expanders of
// the curve tool box, and the curve windows opened from the curve lists.
#include "analysis_fixture.h"
#include "pattern.h"
#include "curves/registry.h"
#include "project/project.h"
#include "project/projectview.h"
#include "project/workspace.h"
#include "base/messages.h"
#include "base/widgets.h"

namespace {

// Reports whether the expander of curve list c is open; 0 belongs to racheck and 1 to sqcheck in
// the tests below.
bool expanded(int c) { return gtk_expander_get_expanded(GTK_EXPANDER(ui.expand[c])); }

// Returns the requested height of the curve tool box, not its allocated height; GTK gives -1 when
// no height was requested.
int toolbox_height() {
    int w = 0, h = 0;
    gtk_widget_get_size_request(ui.curvetoolbox, &w, &h);
    return h;
}

}  // namespace

// Adds a helper that leaves the active project with a computed first step and its output copied on
// as the next step's input.
class SwitchTest : public AnalysisTest {
protected:
    // An ASSERT inside this void helper only returns from the helper, so the calling test goes on
    // running after a failure here.
    void corrected_project() {
        new_applied_project();
        choose("formatbox", 1);
        load("datafile", write_file("raw.dat", pattern::columns(pattern::sample_intensity)));
        choose("combocor", 1);
        press("Calcra");
        // The streamed texts()[0] is evaluated only when the assertion fails, that is, when at
        // least one message exists.
        ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    }
};

// combogr 1 takes its input from a previous result; with none computed, the list reads "No data",
// grcheck is off and insensitive and the file button ui.fbut[5] is hidden until choice 0 brings it
// back.
TEST_F(SwitchTest, PreviousResultWithoutResultsShowsNoData) {
    corrected_project();
    choose("combogr", 1);
    EXPECT_EQ(label("nldqfile"), "No data");
    EXPECT_FALSE(active_toggle("grcheck"));
    EXPECT_FALSE(sensitive("grcheck"));
    EXPECT_FALSE(gtk_widget_get_visible(ui.fbut[5]));
    choose("combogr", 0);
    EXPECT_TRUE(gtk_widget_get_visible(ui.fbut[5]));
    EXPECT_EQ(label("sqlab"), "(None)");
}

TEST_F(SwitchTest, BackToAFileDropsTheCopiedInput) {
    corrected_project();
    // Guards that there is copied input to drop, otherwise ndata 0 below would prove nothing.
    ASSERT_GT(active().curves[1][0].ndata, 0);
    EXPECT_TRUE(active_toggle("sqcheck"));
    choose("combocor", 0);
    EXPECT_EQ(active().curves[1][0].ndata, 0);
    EXPECT_EQ(label("qlab"), "(None)");
    EXPECT_EQ(label("nlsq"), "No data");
    EXPECT_FALSE(active_toggle("sqcheck"));
    // Switching the source back to a file must also clear the stored input of the active project,
    // not only its labels.
    EXPECT_EQ(test_data(ws.activep, 3), 0);
}

TEST_F(SwitchTest, OneExpanderOpenAtATime) {
    corrected_project();
    // Off then on, because racheck is already checked after corrected_project and setting a toggle
    // to its current value emits no "toggled" signal.
    set_toggle("racheck", false);
    set_toggle("racheck", true);
    EXPECT_TRUE(expanded(0));
    // With one list open the tool box asks for 210 pixels of height; with none open it asks for
    // 130.
    EXPECT_EQ(toolbox_height(), 210);
    EXPECT_TRUE(gtk_widget_get_visible(ui.curvetoolbox));
    set_toggle("sqcheck", false);
    set_toggle("sqcheck", true);
    EXPECT_TRUE(expanded(1));
    EXPECT_FALSE(expanded(0));
    EXPECT_EQ(toolbox_height(), 210);
    set_toggle("sqcheck", false);
    EXPECT_FALSE(expanded(1));
    EXPECT_EQ(toolbox_height(), 130);
    // Results lost: the check and the list go off.
    choose("combocor", 0);
    EXPECT_FALSE(sensitive("sqcheck"));
    EXPECT_FALSE(gtk_widget_get_sensitive(ui.expand[1]));
}

// A fresh second project shows no checks, expanders or file names of the first; re-activating
// project 0 must restore its checks, labels and results table.
TEST_F(SwitchTest, ChecksFollowEachProjectsResults) {
    corrected_project();
    new_applied_project();
    for (const char* check : {"racheck", "sqcheck", "bqcheck", "grcheck"}) {
        EXPECT_FALSE(active_toggle(check)) << check;
        EXPECT_FALSE(sensitive(check)) << check;
    }
    for (GtkWidget* e : ui.expand) EXPECT_FALSE(gtk_widget_get_sensitive(e));
    EXPECT_EQ(label("datalab"), "(None)");
    EXPECT_EQ(label("qlab"), "(None)") << "the other project's input is not shown";
    EXPECT_EQ(label("nlsq"), "No data");
    // activate_project is called directly, with the project index 0 passed as a pointer and no
    // widget.
    activate_project(nullptr, GINT_TO_POINTER(0));
    EXPECT_TRUE(active_toggle("racheck"));
    EXPECT_TRUE(active_toggle("sqcheck"));
    EXPECT_FALSE(sensitive("bqcheck"));
    EXPECT_EQ(label("datalab"), "raw.dat");
    EXPECT_EQ(active().calcok[0], 1);
    // Each project has its own results table; only the active project's table may be visible.
    EXPECT_TRUE(gtk_widget_get_visible(pview(active()).ctable[0]));
    EXPECT_FALSE(gtk_widget_get_visible(pview(ws.proj[1]).ctable[0]));
}

// Parameters typed in project 0 must survive creating and switching back from a second project;
// smoothbox choice 2 reads back as 3.0 in exp_prop[15], and tem reappears with six decimals as
// "0.020000".
TEST_F(SwitchTest, ProjectSwitchKeepsEachProjectsParameters) {
    new_applied_project();
    set_toggle("checkcorr", true);
    type("corr", "2.5");
    set_toggle("checktem", true);
    type("tem", "0.02");
    set_toggle("smoothing", true);
    choose("smoothbox", 2);
    new_applied_project();
    activate_project(nullptr, GINT_TO_POINTER(0));
    const project& p = ws.proj[0];
    EXPECT_EQ(p.exp_prop[5], 2.5);
    EXPECT_EQ(p.exp_prop[7], 0.02);
    EXPECT_EQ(p.exp_prop[15], 3.0);
    EXPECT_EQ(entry_text("tem"), "0.020000");
    EXPECT_TRUE(active_toggle("checktem"));
    EXPECT_TRUE(active_toggle("smoothing"));
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(widget("smoothbox"))), 2);
}

// The curve's check button opens its window; drawing clears autoscale[0], closing hides the window
// and unchecks the button, and a new Calcra result discards the window while the button stays
// usable.
TEST_F(SwitchTest, CurveWindowDrawsHidesAndGoesWithANewResult) {
    corrected_project();
    curve& c = active().curves[0][3];
    ASSERT_TRUE(gtk_widget_get_sensitive(view_for(c).button));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view_for(c).button), TRUE);
    ASSERT_NE(view_for(c).window, nullptr);
    EXPECT_TRUE(gtk_widget_get_visible(view_for(c).window));
    EXPECT_EQ(gtk_window_get_title(GTK_WINDOW(view_for(c).window)), active().name + " - Corrected data - Q");
    // Wait for the window to be mapped and exposed.
    for (int i = 0; i < 200 && c.autoscale[0]; ++i) {
        // The loop allows at most 200 passes of 10 ms, about 2 seconds, for the window to be
        // exposed and drawn.
        gdk_window_process_all_updates();
        flush_events();
        g_usleep(10000);
    }
    // Drawn: the axes were scaled to the points.
    EXPECT_EQ(c.autoscale[0], 0);
    EXPECT_LT(c.axmin[0], c.axmax[0]);
    GdkEvent* close = gdk_event_new(GDK_DELETE);
    gboolean handled = FALSE;
    // A handled delete-event means the window is only hidden, so it still exists for the checks
    // below.
    g_signal_emit_by_name(view_for(c).window, "delete-event", close, &handled);
    gdk_event_free(close);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(gtk_widget_get_visible(view_for(c).window));
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(view_for(c).button)));
    press("Calcra");
    EXPECT_EQ(view_for(c).window, nullptr);
    EXPECT_TRUE(gtk_widget_get_sensitive(view_for(c).button));
}
