// The tool boxes as a user goes through them: what they show after Apply, a
// calculation and a change of project, which inputs they accept, and the
// user's input while a calculation runs.
#include <gdk/gdkkeysyms.h>

#include <cmath>

#include "toolbox/toolboxes.h"
#include "analysis_fixture.h"
#include "pattern.h"
#include "project/project.h"
#include "project/workspace.h"
#include "base/numbers.h"
#include "base/widgets.h"

namespace {

std::string intensity_file() { return pattern::columns(pattern::sample_intensity); }

std::string reduced_file() {
    return pattern::columns([](double q) { return q * (pattern::structure_factor(q) - 1.0); });
}

// The widgets a user fills in each tool box.
struct ToolBoxInputs {
    int calculation;
    std::vector<const char*> widgets;
};
const ToolBoxInputs kInputs[] = {
    {0, {"formatbox", "backcorr", "subscatt", "smoothing"}},
    {1, {"combocor", "qfile", "checkcorr", "checkham", "checktem", "ham", "bdbox"}},
    {2, {"combobq", "qcfile", "bcpv"}},
    {3, {"combogr", "sqfile", "rmax", "deltar", "df", "checkndr"}},
};

bool sensitive_button(const curve& c) { return view_for(c).button && gtk_widget_is_sensitive(view_for(c).button); }

// A press and a release of the first mouse button on row `path` of the
// workspace tree, `time` in milliseconds; queued, not handled.
void queue_click_on_row(const char* path, guint32 time) {
    GtkTreeView* tree = GTK_TREE_VIEW(workspace_view());
    GtkTreePath* p = gtk_tree_path_new_from_string(path);
    GdkRectangle cell;
    gtk_tree_view_get_cell_area(tree, p, gtk_tree_view_get_column(tree, 0), &cell);
    gtk_tree_path_free(p);
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* e = gdk_event_new(type);
        e->button.window = GDK_WINDOW(g_object_ref(gtk_tree_view_get_bin_window(tree)));
        e->button.x = cell.x + cell.width / 2.0;
        e->button.y = cell.y + cell.height / 2.0;
        e->button.button = 1;
        e->button.time = time;
        e->button.device = gdk_device_get_core_pointer();
        gdk_event_put(e);
        gdk_event_free(e);
    }
}

void queue_double_click_on_row(const char* path) {
    queue_click_on_row(path, 1000);
    queue_click_on_row(path, 1100);
}

// Ctrl+W (Close of the project menu) typed in the main window; queued.
void queue_close_key() {
    GdkKeymapKey* keys = nullptr;
    gint n = 0;
    gdk_keymap_get_entries_for_keyval(nullptr, GDK_w, &keys, &n);
    ASSERT_GT(n, 0);
    GdkEvent* e = gdk_event_new(GDK_KEY_PRESS);
    e->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(ui.MainWindow)));
    e->key.keyval = GDK_w;
    e->key.state = GDK_CONTROL_MASK;
    e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    e->key.group = static_cast<guint8>(keys[0].group);
    e->key.time = GDK_CURRENT_TIME;
    g_free(keys);
    gdk_event_put(e);
    gdk_event_free(e);
}

}  // namespace

class WorkflowTest : public AnalysisTest {
protected:
    // Every tool box of the active project opened in turn: each input a user
    // fills is on the screen and sensitive.
    void expect_every_input_reachable() {
        for (const ToolBoxInputs& box : kInputs) {
            user_open(ui.act[box.calculation]);
            for (const char* w : box.widgets) {
                // The file button of a result source is hidden on purpose.
                if (std::string(w).find("file") != std::string::npos && !gtk_widget_get_visible(widget(w)))
                    continue;
                EXPECT_TRUE(reachable(w)) << "tool box " << box.calculation;
            }
        }
    }
};

// A new project's tool boxes are usable from the first Apply on, whether
// they were opened before or after the state they show changed.
TEST_F(WorkflowTest, EveryToolBoxShowsTheProjectAfterApplyCalculationAndSwitch) {
    user_new_project();
    expect_every_input_reachable();
    user_type("bcpv", "12");
    user_type("rmax", "8");

    // A second project, then back: each tool box shows the first one.
    user_new_project();
    expect_every_input_reachable();
    EXPECT_EQ(entry_text("bcpv"), "");
    user_choose("combobq", 1);
    activate_project(nullptr, GINT_TO_POINTER(0));
    expect_every_input_reachable();
    EXPECT_EQ(entry_text("bcpv"), "12.000000");
    EXPECT_EQ(entry_text("rmax"), "8.000000");
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(widget("combobq"))), 0);
    EXPECT_TRUE(gtk_widget_get_visible(widget("qcfile")));

    // An open tool box takes in a calculation's new result.
    user_choose("combobq", 1);
    EXPECT_EQ(label("nlsqc"), "No data");
    user_open(ui.act[1]);
    user_load("qfile", write_file("corrected.dat", intensity_file()));
    user_type("ham", "10");
    user_choose("bdbox", 0);
    user_click("Calcsq");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    EXPECT_EQ(label("nlsqc"), std::to_string(pattern::kPoints) + " Q points\nQ<sub>max</sub> = 16.000000");
    EXPECT_TRUE(reachable("bcpv"));
    user_click("Calcbq");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    EXPECT_GT(active().curves[2][1].ndata, 0);
}

// Results of calculations that read files stay as they were when another
// project is looked at in between, whatever the other project's sources.
TEST_F(WorkflowTest, SwitchingProjectsKeepsResultsViewable) {
    user_new_project();
    user_open(ui.act[1]);
    user_load("qfile", write_file("corrected.dat", intensity_file()));
    user_type("ham", "10");
    user_choose("bdbox", 0);
    user_click("Calcsq");
    user_open(ui.act[3]);
    user_load("sqfile", write_file("reduced.dat", reduced_file()));
    user_type("rmax", "10");
    user_type("deltar", "0.02");
    user_type("df", "0");
    user_click("Calcgr");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];

    user_new_project();
    user_open(ui.act[1]);
    user_choose("combocor", 1);
    user_open(ui.act[3]);
    user_choose("combogr", 2);
    activate_project(nullptr, GINT_TO_POINTER(0));

    const project& p = active();
    for (int c : {1, 3}) {
        EXPECT_TRUE(gtk_widget_is_sensitive(ui.check[c])) << c;
        EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(ui.check[c]))) << c;
        EXPECT_EQ(p.usecalc[c == 1 ? 0 : 2], 0) << c;
        EXPECT_EQ(p.curves[c][0].ndata, pattern::kPoints) << "the input file's points, " << c;
    }
    for (int i : {0, 1, 2}) EXPECT_TRUE(sensitive_button(p.curves[1][i])) << i;
    EXPECT_EQ(p.curves[3][1].ndata, 499);
    for (int i : {0, 1, 2}) EXPECT_TRUE(sensitive_button(p.curves[3][i])) << i;
    EXPECT_EQ(label("sqlab"), "reduced.dat");
}

struct MissingResult {
    const char* name;
    int calculation;
    const char* file_button;
    const char* source_list;
    int source;
    const char* warning;
};

class MissingResultTest : public WorkflowTest, public ::testing::WithParamInterface<MissingResult> {};

// A calculation told to read an earlier result that is not there refuses to
// run on whatever its input held before.
TEST_P(MissingResultTest, CalculateRefusesWithTheNoDataWarning) {
    const MissingResult& m = GetParam();
    user_new_project();
    user_open(ui.act[m.calculation]);
    user_load(m.file_button, write_file("input.dat", m.calculation == 1 ? intensity_file() : reduced_file()));
    const char* parameters[][2] = {{"ham", "10"}, {"bcpv", "10"}, {"rmax", "10"}, {"deltar", "0.02"}, {"df", "0"}};
    for (const auto& entry : parameters)
        if (reachable(entry[0])) user_type(entry[0], entry[1]);
    if (m.calculation == 1) user_choose("bdbox", 0);
    user_choose(m.source_list, m.source);
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    const char* calc[] = {"Calcra", "Calcsq", "Calcbq", "Calcgr"};
    user_click(calc[m.calculation]);
    EXPECT_EQ(seam_.texts(), std::vector<std::string>{m.warning});
    EXPECT_EQ(active().curves[m.calculation][1].ndata, 0) << "nothing was computed";
    EXPECT_EQ(active().calcok[m.calculation], 0);
}

INSTANTIATE_TEST_SUITE_P(
    ToolBoxes, MissingResultTest,
    ::testing::Values(
        MissingResult{"SqFromTheCorrection", 1, "qfile", "combocor", 1,
                      "Providing corrected experimental data is required"},
        MissingResult{"BendingFromSq", 2, "qcfile", "combobq", 1,
                      "Providing experimental q[S(q)-1] data is required"},
        MissingResult{"GrFromBending", 3, "sqfile", "combogr", 1,
                      "Providing reciprocal space data\nin the format Q[S(Q)-1] is required"},
        MissingResult{"GrFromSq", 3, "sqfile", "combogr", 2,
                      "Providing reciprocal space data\nin the format Q[S(Q)-1] is required"}),
    [](const ::testing::TestParamInfo<MissingResult>& info) { return std::string(info.param.name); });

// A G(r) that rises from r = 0 gives a slope density below 0: G(r) is kept,
// g(r) is not made from it, and the user is told.
TEST_F(WorkflowTest, ANegativeSlopeDensityKeepsGrOnly) {
    user_new_project();
    user_open(ui.act[3]);
    user_load("sqfile", write_file("rising.dat", pattern::columns([](double q) {
                  return q * std::exp(-4.0 * (q - 1.0) * (q - 1.0));
              })));
    user_type("rmax", "10");
    user_type("deltar", "0.02");
    user_type("df", "0");
    user_toggle("checkndr", true);
    user_click("Calcgr");
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].type, MessageType::warning);
    const std::string& text = seam_.messages[0].text;
    EXPECT_EQ(text.find("The slope density (-"), 0u) << text;
    EXPECT_NE(text.find("is not positive;\ng(r) computed with it is meaningless.\nOnly G(r) has been stored."),
              std::string::npos)
        << text;
    const project& p = active();
    EXPECT_EQ(p.curves[3][1].ndata, 499);
    EXPECT_TRUE(sensitive_button(p.curves[3][1]));
    EXPECT_EQ(p.curves[3][3].ndata, 0);
    EXPECT_FALSE(sensitive_button(p.curves[3][3]));
    EXPECT_EQ(p.exp_prop[18], -10.0);
    EXPECT_EQ(view_text("grview"), "");
    EXPECT_EQ(p.calcok[3], 0);
}

// The user's clicks and keys queued before Calc are not handled while the
// calculation runs: they would change or close the project it writes into.
TEST_F(WorkflowTest, QueuedInputDoesNotActDuringACalculation) {
    new_project();
    user_new_project();
    user_open(ui.act[0]);
    user_choose("formatbox", 1);
    user_load("datafile", write_file("raw.dat", intensity_file()));
    flush_events();
    ASSERT_EQ(ws.activep, 1);

    // Handled as usual, the queued input acts.
    queue_double_click_on_row("0:0");
    flush_events();
    ASSERT_EQ(ws.activep, 0) << "the double click on the first project's row";
    activate_project(nullptr, GINT_TO_POINTER(1));
    new_project();
    queue_close_key();
    flush_events();
    ASSERT_EQ(nprojects(), 2) << "Ctrl+W closed the new project";
    activate_project(nullptr, GINT_TO_POINTER(1));

    user_open(ui.act[0]);
    queue_double_click_on_row("0:0");
    queue_close_key();
    user_click("Calcra");
    flush_events();
    EXPECT_EQ(nprojects(), 2);
    EXPECT_EQ(ws.activep, 1);
    EXPECT_GT(ws.proj[1].curves[0][3].ndata, 0);
    EXPECT_EQ(ws.proj[1].calcok[0], 1);
    EXPECT_EQ(ws.proj[0].run, 0) << "nothing was stored into the other project";
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
}
