// Messages, the quit question, the report text kit, the curve tool box.
#include <algorithm>
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "model/report.h"
#include "project/project.h"
#include "project/workspace.h"
#include "toolbox/calcswitch.h"
#include "curves/curvetbox.h"
#include "base/messages.h"
#include "base/texttags.h"
#include "base/widgets.h"

namespace {

using Messages = GuiTest;

// The angle brackets wrap QUOL_BUG_ADDRESS, with no trailing newline. Each error text is expected
// to end exactly with this line.
std::string bug_line() { return std::string("If this is a bug please report it to:\n<") + QUOL_BUG_ADDRESS + ">"; }

TEST_F(Messages, ErrorsCarryTheBugReportLineAndKeepPercentSigns) {
    // The %d must come through literally, so the text is not used as a format string.
    show_error("Impossible to open /data/run%d.nqp");
    // The three parts are joined with newlines, then the bug line follows, as the second
    // expectation spells out.
    show_error_("Impossible to allocate memory", "Subroutine: read_data", "Table: x");
    ASSERT_EQ(seam_.messages.size(), 2u);
    EXPECT_EQ(seam_.messages[0].type, MessageType::error);
    EXPECT_EQ(seam_.messages[0].text, "Impossible to open /data/run%d.nqp\n" + bug_line());
    EXPECT_EQ(seam_.messages[1].text,
              "Impossible to allocate memory\nSubroutine: read_data\nTable: x\n" + bug_line());
}

// What the message dialog's text label displays, markup interpreted.
std::string dialog_text(MessageType type, const std::string& text) {
    // The dialog is built but never shown or run. Its first label in the message area is read, or
    // "" if there is none, and then destroyed.
    GtkWidget* d = build_message_dialog(type, text, nullptr);
    GList* labels = gtk_container_get_children(
        GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(d))));
    std::string displayed = labels ? gtk_label_get_text(GTK_LABEL(labels->data)) : "";
    g_list_free(labels);
    gtk_widget_destroy(d);
    return displayed;
}

TEST_F(Messages, DialogsShowTheirTextWhetherOrNotItIsMarkup) {
    // Information text is taken as markup only when it parses. The apostrophes and "=<" here, and
    // the bare "&" below, fail to parse, so the raw text is displayed.
    EXPECT_EQ(dialog_text(MessageType::info, "Abs(f'') must be =< 100.0"), "Abs(f'') must be =< 100.0");
    EXPECT_EQ(dialog_text(MessageType::info, "<b>Done</b> & more"), "<b>Done</b> & more");
    // Valid markup is interpreted: the bold tags vanish from the displayed text.
    EXPECT_EQ(dialog_text(MessageType::info, "<b>Done</b>"), "Done");
    // A warning is never read as markup, even when its text would parse.
    EXPECT_EQ(dialog_text(MessageType::warning, "<b>run%d</b>"), "<b>run%d</b>");
    GtkWidget* d = build_message_dialog(MessageType::warning, "x", nullptr);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(d)), "Warning");
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(d)));
    gtk_widget_destroy(d);
}

TEST_F(Messages, QuitQuestionAnsweredYesClosesEveryProject) {
    new_project();
    new_project();
    // The seam answers questions from this list in order. The question is recorded as title and
    // text joined by "|".
    seam_.answers = {Answer::yes};
    show_question();
    EXPECT_EQ(nprojects(), 0);
    EXPECT_EQ(seam_.questions, std::vector<std::string>{"Leaving QuolGTK|Are you sure you want to quit ?"});
}

TEST_F(Messages, QuitQuestionAnsweredNoKeepsEverything) {
    new_project();
    new_project();
    // The window is hidden first so the test can see that "no" shows it again.
    gtk_widget_hide(ui.MainWindow);  // as after the window manager's close request
    seam_.answers = {Answer::no};
    show_question();
    EXPECT_EQ(nprojects(), 2);
    EXPECT_TRUE(gtk_widget_get_visible(ui.MainWindow));
    // A question closed without an answer keeps every project, like "no".
    seam_.answers = {Answer::none};
    show_question();
    EXPECT_EQ(nprojects(), 2);
}

TEST_F(Messages, ModalFrameHasCloseAndOk) {
    GtkWidget* d = dialogmodal(ui.MainWindow, "Edit data");
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(d)), "Edit data");
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(d)));
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(d)), GTK_WINDOW(ui.MainWindow));
    EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(d)));
    GList* buttons = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(d))));
    std::vector<int> responses;
    for (GList* b = buttons; b; b = b->next)
        responses.push_back(gtk_dialog_get_response_for_widget(GTK_DIALOG(d), GTK_WIDGET(b->data)));
    g_list_free(buttons);
    std::sort(responses.begin(), responses.end());
    // The responses are sorted so the order of the buttons does not matter.
    EXPECT_EQ(responses, (std::vector<int>{GTK_RESPONSE_CLOSE, GTK_RESPONSE_OK}));
    gtk_widget_destroy(d);
}

TEST(TextColor, CyclesSixColorsThenRed) {
    const char* expected[] = {"red", "blue", "green", "orange", "cyan", "pink", "red", "red", "red", "red"};
    // Indexes 0 to 5 give six distinct colours; 6 and above all give red.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(model::textcolor(i), expected[i]) << i;
}

TEST(ReportText, TagsStyleTheAppendedText) {
    // Without a table the buffer makes its own, into which setup_text_tags puts the names checked
    // below.
    GtkTextBuffer* b = gtk_text_buffer_new(nullptr);
    setup_text_tags(b);
    print_info("Sample ", nullptr, b);
    print_info("SiO2", "bold_blue", b);
    print_info("2", "sub", b);
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(b, &start, &end);
    gchar* text = gtk_text_buffer_get_text(b, &start, &end, FALSE);
    // Tags change no text: the three pieces are joined without separators.
    EXPECT_STREQ(text, "Sample SiO22");
    g_free(text);
    GtkTextTagTable* table = gtk_text_buffer_get_tag_table(b);
    for (const char* name : {"sans", "monospace", "underline", "underline_double", "italic", "bold", "sup", "sub",
                             "justify-left", "justify-center", "justify-right", "heading", "red", "orange",
                             "green", "cyan", "blue", "pink", "grey_back", "bold_grey_back", "bold_red",
                             "bold_green", "bold_blue", "sub_italic", "sub_bold"})
        EXPECT_NE(gtk_text_tag_table_lookup(table, name), nullptr) << name;
    GtkTextIter at;
    // Offset 7 is the "S" of SiO2, the first character appended with bold_blue. Offset 2 lies in
    // "Sample ", appended with no tag.
    gtk_text_buffer_get_iter_at_offset(b, &at, 7);
    EXPECT_TRUE(gtk_text_iter_has_tag(&at, gtk_text_tag_table_lookup(table, "bold_blue")));
    gtk_text_buffer_get_iter_at_offset(b, &at, 2);
    EXPECT_EQ(gtk_text_iter_get_tags(&at), nullptr);
    int rise = 0;
    g_object_get(gtk_text_tag_table_lookup(table, "sub"), "rise", &rise, nullptr);
    // Rise is in Pango units; a negative value lowers subscript text.
    EXPECT_EQ(rise, -6000);
    g_object_unref(b);
}

TEST_F(Messages, InputsAreUnavailableUntilTheSettingsAreApplied) {
    new_project();
    ws.proj[0].filename[0] = "raw.dat";
    // With a file name set, input 0 is unavailable until trun is cleared. Input 1, whose file name
    // is not set here, stays unavailable.
    EXPECT_EQ(test_data(0, 0), 0);
    ws.proj[0].trun = 0;
    EXPECT_EQ(test_data(0, 0), 1);
    EXPECT_EQ(test_data(0, 1), 0);
}

TEST_F(Messages, OneExpanderOpenAtATime) {
    new_project();
    // Every calculation is switched on first, so all four expanders can open.
    for (int c = 0; c < 4; ++c) turncheck(c, 1);
    int w = 0, h = 0;
    // Activation toggles the expander, so the lambda returns the state after the toggle. A second
    // activation of an open one closes it.
    auto open = [](int c) {
        g_signal_emit_by_name(ui.expand[c], "activate");
        return gtk_expander_get_expanded(GTK_EXPANDER(ui.expand[c]));
    };
    EXPECT_TRUE(open(1));
    gtk_widget_get_size_request(ui.curvetoolbox, &w, &h);
    // The tool box height follows its expanders: 210 with one open, 130 with all closed.
    EXPECT_EQ(h, 210);
    EXPECT_TRUE(open(3));
    // Opening expander 3 closed expander 1: only one stays open.
    EXPECT_FALSE(gtk_expander_get_expanded(GTK_EXPANDER(ui.expand[1])));
    EXPECT_FALSE(open(3));
    gtk_widget_get_size_request(ui.curvetoolbox, &w, &h);
    EXPECT_EQ(h, 130);
    // Results switched off: the check button and the expander go dark.
    EXPECT_TRUE(open(2));
    turncheck(2, 0);
    EXPECT_FALSE(gtk_expander_get_expanded(GTK_EXPANDER(ui.expand[2])));
    EXPECT_FALSE(gtk_widget_get_sensitive(ui.expand[2]));
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(ui.check[2])));
    EXPECT_EQ(ws.proj[0].visok[2], 0);
}

TEST_F(Messages, ChecksFollowTheActiveProject) {
    new_project();
    ws.proj[0].run = 1;
    turncheck(0, 1);
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(ui.check[0])));
    // The new project becomes active. Its checks are all off and dark, whatever the first project
    // had.
    new_project();
    for (int c = 0; c < 4; ++c) {
        EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(ui.check[c]))) << c;
        EXPECT_FALSE(gtk_widget_get_sensitive(ui.check[c])) << c;
        EXPECT_FALSE(gtk_widget_get_sensitive(ui.expand[c])) << c;
    }
}

}  // namespace
