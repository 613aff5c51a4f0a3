// The desktop fixture extended for the analysis chain: tool box helpers, a
// folder for the data files of a test, and the diagnostic trace captured.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "gui_fixture.h"

// Runs quol-batch on the bundled example with these extra options into
// `out`; returns its standard output (a failed run is a test failure).
std::string run_example(const std::string& out, const std::vector<std::string>& extra = {});

// The abscissa of the largest value of curve c between from and to.
double x_of_max(const curve& c, double from, double to);

class AnalysisTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    using GuiTest::choose;
    using GuiTest::flush_events;
    using GuiTest::sensitive;
    using GuiTest::type;

    static void set_toggle(const char* name, bool on);
    // Presses and releases a button, as a click does.
    static void press(const char* button);
    static bool active_toggle(const char* name);
    static std::string label(const char* name);      // the label's text as set (markup kept)
    static std::string view_text(const char* name);  // text of a text view
    static std::string entry_text(const char* name);

    // A new project through the project menu, its settings typed into the
    // settings dialog (silicon, a synchrotron experiment in reflection with a
    // thick sample, Compton scattering left out) and applied.
    static void new_applied_project();
    // Loads `path` through the file button of a slot, the chooser answered.
    void load(const char* button, const std::string& path);

    // What a user can do, refused (a test failure, nothing done) where the
    // widget is not on the screen or not sensitive.
    static ::testing::AssertionResult reachable(const char* name);
    static void user_type(const char* entry, const char* text);  // then Enter
    static void user_choose(const char* list, int position);
    static void user_toggle(const char* toggle, bool on);
    static void user_click(const char* button);  // pressed, released, clicked
    static void user_open(GtkAction* action);    // a menu item or tool button
    void user_load(const char* button, const std::string& path);
    // New through the menu, the settings typed into the dialog (the species
    // page, then the experiment page) and applied with its button.
    static void user_new_project();
    // A new project through the user's steps whose data correction has the
    // sample pattern (Q data) and its flat background loaded.
    void load_pattern();
    // Writes a file in the test's own folder and returns its path.
    std::string write_file(const std::string& name, const std::string& content) const;

protected:
    std::ostringstream trace_;
    std::streambuf* cout_ = nullptr;
    std::string folder_;
};
