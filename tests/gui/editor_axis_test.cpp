// The Axis tab of the "Edit curve" dialog: one set of controls for the axis
// chosen at the top, spin buttons of their own per axis.
#include <cmath>

#include "editor/editor.h"
#include "editor_fixture.h"
#include "base/numbers.h"

namespace {

// Five x values evenly spaced from 0 to 10, with the y values stored against them. The tests
// expect the x range to come out as 0 .. 10 from these.
const std::vector<double> kR = {0, 2.5, 5, 7.5, 10};
const std::vector<double> kG = {-1, 4, 0, 2, 1};

class AxisTabTest : public EditorTest {
protected:
    // Each test starts by storing kR and kG under (3, 1) and showing that curve afresh.
    curve& gr() {
        store(3, 1, kR, kG);
        return show(3, 1);
    }
    void spin(const char* name, double v) const {
        // settle runs even when the control is missing, because control has already reported that
        // as a failure.
        if (GtkWidget* s = control(name)) gtk_spin_button_set_value(GTK_SPIN_BUTTON(s), v);
        settle();
    }
    bool visible(const char* name) const {
        GtkWidget* w = control(name);
        // A missing control and a hidden one both give false. Only the missing one also fails
        // through control.
        return w && gtk_widget_get_visible(w);
    }
};

// One typed value and its expected outcome: the axis min, max and major spacing afterwards, and
// the one warning raised. An empty warning means that none is expected.
struct RangeCase {
    const char* entry;
    const char* typed;
    double axmin, axmax, majt;
    const char* warning;
};

TEST_F(AxisTabTest, RangeAndSpacingAreCheckedAsTyped) {
    curve& c = gr();
    ASSERT_DOUBLE_EQ(c.axmin[0], 0);
    ASSERT_DOUBLE_EQ(c.axmax[0], 10);
    // majt is whatever the shown curve computed. The cases expect it unchanged until a positive
    // spacing is accepted.
    const double majt = c.majt[0];
    edit(c, [&] {
        EXPECT_EQ(shown("axismin"), "0");
        EXPECT_EQ(shown("axismax"), "10");
        // The cases run in order, and each one builds on the last. A min of 10 is refused because
        // it equals the max of 10, and a min of 1 is accepted. A max of 1 is then refused because
        // it is not above that min, and 12.5 is accepted. Spacings of 0 and -0.5 are refused, and
        // 0.25 is accepted.
        const std::vector<RangeCase> cases = {
            {"axismin", "10", 0, 10, majt, "Axis min must be < to axis max"},
            {"axismin", "1", 1, 10, majt, ""},
            {"axismax", "1", 1, 10, majt, "Axis max must be > to axis min"},
            {"axismax", "12.5", 1, 12.5, majt, ""},
            {"majorspacing", "0", 1, 12.5, majt, "Major tick must be > 0.0"},
            {"majorspacing", "-0.5", 1, 12.5, majt, "Major tick must be > 0.0"},
            {"majorspacing", "0.25", 1, 12.5, 0.25, ""},
        };
        // Cases are confirmed alternately by Enter and by leaving the entry, so both paths get the
        // same checks. The first case uses Enter.
        bool on_enter = true;
        for (const RangeCase& k : cases) {
            SCOPED_TRACE(std::string(k.entry) + " <- " + k.typed);
            on_enter ? enter(k.entry, k.typed) : leave(k.entry, k.typed);
            on_enter = !on_enter;
            EXPECT_DOUBLE_EQ(c.axmin[0], k.axmin);
            EXPECT_DOUBLE_EQ(c.axmax[0], k.axmax);
            EXPECT_DOUBLE_EQ(c.majt[0], k.majt);
            // A refused value must be replaced in its entry by the kept value, written with
            // format_exact.
            EXPECT_EQ(shown("axismin"), format_exact(k.axmin));
            EXPECT_EQ(shown("axismax"), format_exact(k.axmax));
            EXPECT_EQ(shown("majorspacing"), format_exact(k.majt));
            // take_warnings also clears the recorded messages, so each case sees only its own
            // warning.
            EXPECT_EQ(take_warnings(),
                      *k.warning ? std::vector<std::string>{k.warning} : std::vector<std::string>{});
        }
        EXPECT_DOUBLE_EQ(c.axmin[1], -1.1) << "the y axis is untouched";

        // "Autoscale axis" computes the range at the next drawing, and the
        // entries show it without switching axes.
        g_signal_emit_by_name(control("autoscaleaxis"), "released");
        // After the redraw, the typed 1 .. 12.5 and the spacing of 0.25 give way to the values
        // computed from kR again.
        settle();
        EXPECT_DOUBLE_EQ(c.axmin[0], 0);
        EXPECT_DOUBLE_EQ(c.axmax[0], 10);
        EXPECT_EQ(shown("axismin"), "0");
        EXPECT_EQ(shown("axismax"), "10");
        EXPECT_EQ(shown("majorspacing"), format_exact(majt));
    });
}

TEST_F(AxisTabTest, SpinButtonsBelongToTheirAxis) {
    curve& c = gr();
    // These two are captured to prove later that neither the y axis's spin nor a switch of axes
    // changes them.
    const int minor_x = c.mint_size[0];
    const int autoscale_y = c.autoscale[1];
    edit(c, [&] {
        EXPECT_TRUE(visible("nmi0"));
        EXPECT_FALSE(visible("nmi1"));
        spin("nmi0", 4);
        // The stored value is expected to be the spin's value plus one, with the spin held to 0 ..
        // 100. So 4 gives 5, 150 gives 101, and -3 gives 1.
        EXPECT_EQ(c.mint[0], 5);
        spin("nmi0", 150);
        EXPECT_EQ(c.mint[0], 101) << "at most 100 minor ticks";
        spin("nmi0", -3);
        EXPECT_EQ(c.mint[0], 1);

        // Choosing axis 1 must show only the spin buttons ending in 1 and hide those ending in 0.
        pick("axischoice", 1);
        for (const char* s : {"nmi1", "mats1", "mits1", "ndi1", "nptx1", "npty1", "tptx1", "tpty1"})
            EXPECT_TRUE(visible(s)) << s;
        for (const char* s : {"nmi0", "mats0", "mits0", "ndi0", "nptx0", "npty0", "tptx0", "tpty0"})
            EXPECT_FALSE(visible(s)) << s;
        EXPECT_EQ(c.autoscale[1], autoscale_y) << "switching axes changes nothing";
        EXPECT_EQ(shown("axismin"), format_exact(c.axmin[1]));
        spin("mits1", 7);
        EXPECT_EQ(c.mint_size[1], 7);
        EXPECT_EQ(c.mint_size[0], minor_x);
        EXPECT_EQ(c.mint[0], 1) << "the x axis keeps its values";

        // Typed into the spin's entry and confirmed.
        enter("tptx1", "-120");
        // The spin named tptx1 writes y_axis_title_pos[0], and it accepts a negative value.
        EXPECT_EQ(c.y_axis_title_pos[0], -120);
    });
}

TEST_F(AxisTabTest, SharedControlsActOnTheChosenAxis) {
    curve& c = gr();
    edit(c, [&] {
        pick("axischoice", 1);
        // change-value returns a boolean, so a handled flag must be passed. A jump to 90 stands
        // for dragging the scale to 90 degrees, which is stored in radians as π/2.
        gboolean handled = FALSE;
        g_signal_emit_by_name(control("labelsangle"), "change-value", GTK_SCROLL_JUMP, 90.0, &handled);
        settle();
        EXPECT_DOUBLE_EQ(c.labels_angle[1], M_PI / 2);
        EXPECT_DOUBLE_EQ(c.labels_angle[0], 0);
        pick("ticksio", 1);
        pick("tickspos", 2);
        pick("labelspos", 3);
        tick("showgrid", true);
        EXPECT_EQ(c.ticks_io[1], 1);
        EXPECT_EQ(c.ticks_pos[1], 2);
        EXPECT_EQ(c.labels_pos[1], 3);
        EXPECT_EQ(c.grid[1], 1);
        // The controls set while axis 1 is chosen must leave the axis 0 fields at their zero
        // values.
        EXPECT_EQ(c.grid[0], 0);
        EXPECT_EQ(c.ticks_pos[0], 0);
        EXPECT_FALSE(gtk_widget_is_sensitive(control("scaletype")));

        // A typed x title survives a visit to the y axis.
        pick("axischoice", 0);
        // Unticking the default title makes the title entry editable.
        tick("defaultaxistitle", false);
        EXPECT_TRUE(gtk_widget_is_sensitive(control("axistitle")));
        enter("axistitle", "r (nm)");
        pick("axischoice", 1);
        // The entry is refilled from the curve each time the axes are switched, so the x title
        // typed earlier must come back from c.x_axis_title.
        EXPECT_EQ(shown("axistitle"), c.y_axis_title);
        pick("axischoice", 0);
        EXPECT_EQ(shown("axistitle"), "r (nm)");
        EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(control("defaultaxistitle"))));
        EXPECT_EQ(c.x_axis_title, "r (nm)");
        EXPECT_EQ(c.x_axis_defaut_title, 0);
        // Ticking the default again replaces the typed title, both in the curve and in the entry.
        tick("defaultaxistitle", true);
        EXPECT_EQ(c.x_axis_title, "r [\u00c5]");
        EXPECT_EQ(shown("axistitle"), "r [\u00c5]");
    });
}

}  // namespace
