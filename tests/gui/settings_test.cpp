// The settings dialog driven through its widgets: what each entry accepts and
// refuses, the checks of Apply, and numbers under a decimal-comma locale.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gui_fixture.h"
#include "model/report.h"
#include "project/project.h"
#include "project/projectview.h"
#include "settings/settings.h"
#include "base/widgets.h"

namespace {

// Every test works on one new project whose settings dialog is open. p() is always the active
// project.
class Settings : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        new_project();
        open_settings(nullptr, GINT_TO_POINTER(0));
    }
    project& p() { return ws.proj[ws.activep]; }
    int page() { return gtk_notebook_get_current_page(GTK_NOTEBOOK(widget("ProjectSettingsTabs"))); }
    // Selects the j-th species in the active project's species selector.
    void species(int j) { gtk_combo_box_set_active(GTK_COMBO_BOX(pview(p()).spec_combo), j); }
};

// The cases run in order on one project. "10.9" is cut to 10. The refused values 11, 0, -2 and
// "abc" keep 10 and put "10" back in the entry. "0.5", which truncates to 0, is taken without a
// message, and every spec_prop row follows nspec in size.
TEST_F(Settings, SpeciesCountIsTruncatedAndRangeChecked) {
    struct Case {
        const char* typed;
        int nspec;
        const char* message;  // nullptr: none
    };
    // Each refusal shows the same range message as an info message.
    const Case cases[] = {{"3", 3, nullptr},   {"10.9", 10, nullptr}, {"11", 10, "Number of species must be between 1 and 10"},
                          {"0", 10, "Number of species must be between 1 and 10"}, {"-2", 10, "Number of species must be between 1 and 10"},
                          {"abc", 10, "Number of species must be between 1 and 10"}, {"0.5", 0, nullptr}, {"2", 2, nullptr}};
    for (const Case& c : cases) {
        seam_.messages.clear();
        type("species", c.typed);
        EXPECT_EQ(p().nspec, c.nspec) << c.typed;
        EXPECT_EQ(text_of("species"), std::to_string(c.nspec)) << c.typed;
        EXPECT_EQ(seam_.texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.typed;
        for (const auto& row : p().spec_prop) EXPECT_EQ(static_cast<int>(row.size()), c.nspec);
        if (c.message) {
            EXPECT_EQ(seam_.messages[0].type, MessageType::info);
        }
    }
    // 0.5 species leaves an empty selector; the species entries cannot be used.
    type("species", "0.5");
    EXPECT_EQ(gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(pview(p()).spec_combo)), nullptr), 0);
    EXPECT_FALSE(sensitive("Z"));
}

// Every case edits species 0, stored in column 0 of spec_prop. Z is row 0, concentration row 1, f'
// row 2 and f'' row 3. A refused value leaves the stored number and shows it again. Typing the
// stored Z 0 again gives no message. 14.7 is cut to 14. The f' and f'' limit includes 100 itself.
TEST_F(Settings, SpeciesPropertiesAreCheckedWhenTyped) {
    type("species", "1");
    struct Case {
        const char* entry;
        const char* typed;
        int row;
        double stored;
        const char* shown;
        const char* message;
    };
    const Case cases[] = {
        {"Z", "99", 0, 0.0, "0", "Atomic number must be between 1 and 98"},
        {"Z", "0", 0, 0.0, "0", nullptr},  // unchanged: nothing to say
        {"Z", "14.7", 0, 14.0, "14", nullptr},
        {"Z", "98", 0, 98.0, "98", nullptr},
        {"conc", "0", 1, 0.0, "0.000000", nullptr},
        {"conc", "-1", 1, 0.0, "0.000000", "Species concentration must be > 0.0"},
        {"conc", "0.25", 1, 0.25, "0.250000", nullptr},
        {"fp", "-150", 2, 0.0, "0.000000", "Abs(f') must be =< 100.0"},
        {"fp", "-100", 2, -100.0, "-100.000000", nullptr},
        {"fpp", "100.5", 3, 0.0, "0.000000", "Abs(f'') must be =< 100.0"},
        {"fpp", "3.5", 3, 3.5, "3.500000", nullptr},
    };
    for (const Case& c : cases) {
        seam_.messages.clear();
        type(c.entry, c.typed);
        EXPECT_EQ(p().spec_prop[c.row][0], c.stored) << c.entry << " " << c.typed;
        EXPECT_EQ(text_of(c.entry), c.shown) << c.entry << " " << c.typed;
        EXPECT_EQ(seam_.texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.entry << " " << c.typed;
    }
}

// An atomic number of 14 fills in the element name, padded to 14 characters, and the symbol. It
// also fills the form-factor coefficients, stored in rows 4 (a1) through 14 (c) of the species'
// column.
TEST_F(Settings, AtomicNumberFillsElementAndFormFactor) {
    type("species", "2");
    type("Z", "14");
    EXPECT_EQ(text_of("Eltname"), "Silicon       ");
    EXPECT_EQ(text_of("Elt"), "Si");
    EXPECT_EQ(p().spec_symbol[0], "Si");
    EXPECT_EQ(text_of("a1"), "5.275329");
    EXPECT_EQ(text_of("c"), "0.145073");
    EXPECT_DOUBLE_EQ(p().spec_prop[4][0], 5.275329);
    EXPECT_DOUBLE_EQ(p().spec_prop[14][0], 0.145073);
    // The second species has none yet; choosing it empties the page.
    species(1);
    EXPECT_EQ(text_of("Z"), "");
    EXPECT_EQ(text_of("a1"), "");
    EXPECT_EQ(text_of("Eltname"), "");
    // A concentration typed before the atomic number gives no coefficients.
    type("conc", "0.5");
    EXPECT_EQ(p().spec_prop[4][1], 0.0);
    EXPECT_EQ(text_of("a1"), "");
    species(0);
    EXPECT_EQ(text_of("Z"), "14");
    EXPECT_EQ(text_of("Elt"), "Si");
}

// Going from 3 to 4 species resets every row to four zeros and empties the species entries, even
// for species already filled.
TEST_F(Settings, ChangingTheSpeciesCountDiscardsEverySpecies) {
    type("species", "3");
    type("Z", "8");
    type("conc", "0.6");
    type("species", "4");
    for (const auto& row : p().spec_prop) EXPECT_EQ(row, std::vector<double>(4, 0.0));
    EXPECT_EQ(text_of("Z"), "");
    EXPECT_EQ(text_of("conc"), "");
    EXPECT_EQ(text_of("Elt"), "");
}

// One Apply check. Typed entries are changed after the valid settings are filled. Warnings holds
// the expected message texts, and page is the notebook tab Apply should switch to.
struct ApplyCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> typed;  // entry, text, after the valid settings
    std::vector<std::pair<const char*, int>> lists;            // list, position (-1 none)
    std::vector<std::string> warnings;
    int page;
};

// Each case starts from valid settings and the reopened dialog, then breaks one or two entries.
// Apply shows only the first failing check as a warning, switches to the tab holding that entry (0
// for species, 1 for the experiment) and leaves the dialog open. The last case shows that the
// wavelength is checked before the dead time.
TEST_F(Settings, ApplyReportsTheFirstProblem) {
    const char* again = "Please check this parameter";
    const ApplyCase cases[] = {
        {"no species", {{"species", "0.5"}}, {}, {std::string("The number of chemcial species must be > 0\n") + again}, 0},
        {"wavelength", {{"wavel", "0"}}, {}, {std::string("The wavelenght must be > 0.0 Å\n") + again}, 1},
        {"absorption", {{"abss", "-0.1"}}, {}, {std::string("The linear absorption (sample) must be >= 0.0 μt\n") + again}, 1},
        {"cell absorption", {{"abss2", "-1"}}, {}, {std::string("The linear absorption (substrate/cell) must be >= 0.0 μt\n") + again}, 1},
        {"density", {{"density", "-1"}}, {}, {std::string("The sample density must be >= 0.0 atoms/Å^3\n") + again}, 1},
        {"dead time", {{"ddt", "-1e-6"}}, {}, {std::string("The detector time must be >= 0.0 s\n") + again}, 1},
        {"first failure only", {{"wavel", "-1"}, {"ddt", "-1"}}, {}, {std::string("The wavelenght must be > 0.0 Å\n") + again}, 1},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        fill_valid_settings();
        open_settings(nullptr, GINT_TO_POINTER(0));
        for (const auto& [entry, text] : c.typed) type(entry, text);
        seam_.messages.clear();
        click("settingsapply");
        EXPECT_EQ(seam_.texts(), c.warnings);
        for (const RecordedMessage& m : seam_.messages) EXPECT_EQ(m.type, MessageType::warning);
        EXPECT_EQ(page(), c.page);
        EXPECT_TRUE(gtk_widget_get_visible(widget("ProjectSettings")));
    }
}

// Each list gets a new project. With that list passed to fill_valid_settings, exactly one warning
// names the list's choice, and the first calculation stays locked.
TEST_F(Settings, ApplyNeedsEveryExperimentChoice) {
    const std::pair<const char*, const char*> lists[] = {{"geombox", "Please select the experimental geometry"},
                                                         {"monobox", "Please select the polarizartion type"},
                                                         {"comptonbox", "Please select the compton scattering"}};
    for (const auto& [list, warning] : lists) {
        new_project();
        seam_.messages.clear();
        fill_valid_settings(list);
        EXPECT_EQ(seam_.texts(), std::vector<std::string>{warning}) << list;
        EXPECT_FALSE(sensitive("calcra")) << list;
    }
}

// The species are complete, so the first failing check is the still-unset wavelength, and nothing
// is unlocked.
TEST_F(Settings, ANewProjectCannotBeAppliedUntilEverythingIsGiven) {
    type("species", "1");
    type("Z", "14");
    type("conc", "1");
    type("fp", "1");
    type("fpp", "1");
    click("settingsapply");
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].text, "The wavelenght must be > 0.0 Å\nPlease check this parameter");
    EXPECT_FALSE(sensitive("calcra"));
}

// Of the three species only the first has an atomic number. One warning is shown for each of the
// other two, and the dialog goes to the species tab.
TEST_F(Settings, SpeciesWithoutAtomicNumberAreEachReported) {
    type("species", "3");
    type("Z", "14");
    type("conc", "1");
    click("settingsapply");
    const std::string z = "The atomic number must be set for all species\nPlease check this parameter";
    EXPECT_EQ(seam_.texts(), (std::vector<std::string>{z, z}));
    EXPECT_EQ(page(), 0);
}

// Si 1, O 2 as a user who means SiO2 types it: Apply asks whether they are
// proportions. No keeps them (the sample report marks the sum in red), Yes
// divides them by the sum.
TEST_F(Settings, ConcentrationsThatDoNotSumToOneAreAskedAbout) {
    type("species", "2");
    const char* const z[] = {"14", "8"};
    const char* const conc[] = {"1", "2"};
    for (int j = 0; j < 2; ++j) {
        species(j);
        type("Z", z[j]);
        type("conc", conc[j]);
        type("fp", "0.1");
        type("fpp", "0.1");
    }
    for (const auto& [entry, value] : {std::pair{"wavel", "0.7107"}, {"abss", "0.5"}, {"abss2", "0"},
                                       {"density", "0.0661"}, {"ddt", "0"}})
        type(entry, value);
    for (const char* list : {"geombox", "monobox", "comptonbox"}) choose(list, 0);
    seam_.answers = {Answer::no};
    click("settingsapply");
    EXPECT_EQ(seam_.questions, std::vector<std::string>{"Concentrations|The concentrations sum to 3.000000. Use them "
                                                        "as atomic fractions (each divided by the sum)?"});
    EXPECT_EQ(p().trun, 0) << "applied as they are";
    EXPECT_EQ(p().spec_prop[1], (std::vector<double>{1.0, 2.0}));
    const model::report sample = model::workinfo(ws, ws.activep, 2);
    const model::run red{"\n\n\tThe concentrations sum to 3.000000, not 1: they enter the sums as they are\n",
                         "bold_red"};
    EXPECT_NE(std::find(sample.begin(), sample.end(), red), sample.end());

    // Changing the second concentration to 4 makes the sum 5. Answering Yes stores 1/5 = 0.2 and
    // 4/5 = 0.8, the entry shows the fraction, and the red line leaves the report.
    open_settings(nullptr, GINT_TO_POINTER(0));
    species(1);
    type("conc", "4");
    seam_.answers = {Answer::yes};
    click("settingsapply");
    EXPECT_EQ(seam_.questions.size(), 2u);
    EXPECT_EQ(p().trun, 0);
    EXPECT_DOUBLE_EQ(p().spec_prop[1][0], 0.2);
    EXPECT_DOUBLE_EQ(p().spec_prop[1][1], 0.8);
    EXPECT_EQ(text_of("conc"), "0.800000") << "the entry shows the fraction";
    const model::report after = model::workinfo(ws, ws.activep, 2);
    EXPECT_EQ(std::find(after.begin(), after.end(), red), after.end());
    EXPECT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
}

// A successful Apply closes the dialog, unlocks the four calculation actions, and sets trun to 0
// with prun and run at 1. It also sets the curve counts per calculation and every dialok flag.
TEST_F(Settings, ApplyUnlocksTheFourCalculations) {
    fill_valid_settings();
    EXPECT_TRUE(seam_.messages.empty()) << seam_.messages[0].text;
    for (const char* action : {"calcra", "calcsq", "calcbq", "calcgr"}) EXPECT_TRUE(sensitive(action)) << action;
    EXPECT_FALSE(gtk_widget_get_visible(widget("ProjectSettings")));
    EXPECT_EQ(p().trun, 0);
    EXPECT_EQ(p().prun, 1);
    EXPECT_EQ(p().run, 1);
    EXPECT_EQ(p().numc, (std::array<int, 4>{4, 5, 2, 5}));  // S(q): with the fit's curves, g(r): with N(r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(p().dialok[c], 1);

    // An action opens its tool box.
    gtk_action_activate(GTK_ACTION(object("calcsq")));
    EXPECT_TRUE(gtk_widget_get_visible(widget("sqbox")));

    // Apply with nothing changed only closes the dialog.
    p().calcok[2] = 1;
    open_settings(nullptr, GINT_TO_POINTER(1));
    click("settingsapply");
    EXPECT_FALSE(gtk_widget_get_visible(widget("ProjectSettings")));
    EXPECT_EQ(p().calcok[2], 1);

    // A new project locks them again; going back unlocks them.
    new_project();
    EXPECT_FALSE(sensitive("calcra"));
    EXPECT_FALSE(gtk_widget_get_visible(widget("sqbox")));
}

// Each list stores its chosen position plus one: geometry position 2 in exp_prop[12] becomes 3.0,
// and Compton position 1 in exp_prop[14] becomes 2.0. After a pretend applied state, a bdbox
// choice clears only calcok[1] and keeps trun 0. A monobox choice sets trun back to 1.
TEST_F(Settings, ListsStoreTheirPositionPlusOne) {
    choose("geombox", 2);
    EXPECT_EQ(p().exp_prop[12], 3.0);
    choose("comptonbox", 1);
    EXPECT_EQ(p().exp_prop[14], 2.0);
    p().trun = 0;
    p().calcok = {1, 1, 1, 1};
    choose("bdbox", 0);
    EXPECT_EQ(p().exp_prop[16], 1.0);
    EXPECT_EQ(p().calcok, (std::array<int, 4>{1, 0, 1, 1}));
    EXPECT_EQ(p().trun, 0);
    choose("monobox", 1);
    EXPECT_EQ(p().trun, 1);
}

TEST_F(Settings, ParameterChangesClearTheCompletionOfTheCalculationsThatUseThem) {
    const std::pair<const char*, std::array<int, 4>> cases[] = {
        {"wavel", {0, 0, 1, 1}}, {"abss", {0, 1, 1, 1}}, {"abss2", {0, 1, 1, 1}}, {"density", {1, 1, 1, 0}},
        {"ddt", {0, 1, 1, 1}},   {"corr", {1, 0, 1, 1}}, {"ham", {1, 0, 1, 1}},   {"tem", {1, 0, 1, 1}},
        {"bcpv", {1, 1, 0, 1}},  {"rmax", {1, 1, 1, 0}}, {"deltar", {1, 1, 1, 0}}, {"df", {1, 1, 1, 0}},
    };
    for (const auto& [entry, expected] : cases) {
        p().calcok = {1, 1, 1, 1};
        gtk_widget_set_sensitive(widget(entry), TRUE);
        type(entry, "12.5");
        EXPECT_EQ(p().calcok, expected) << entry;
        p().calcok = {1, 1, 1, 1};
        type(entry, "12.5");  // the same value again changes nothing
        EXPECT_EQ(p().calcok, (std::array<int, 4>{1, 1, 1, 1})) << entry;
    }
}

// Numbers are read from their leading part: "6.61e-2 atoms" gives 0.0661, "1,5" stops at the comma
// and gives 1.0, and "nan" gives 0.0. Values are shown with six decimals.
TEST_F(Settings, NumbersReadAndShowWithADecimalPoint) {
    // Run a second time under LC_ALL=fr_FR.UTF-8 by the test suite.
    type("wavel", "1.5406");
    EXPECT_DOUBLE_EQ(p().exp_prop[0], 1.5406);
    EXPECT_EQ(text_of("wavel"), "1.540600");
    type("density", "6.61e-2 atoms");
    EXPECT_DOUBLE_EQ(p().exp_prop[3], 0.0661);
    EXPECT_EQ(text_of("density"), "0.066100");
    type("abss", "1,5");  // a comma ends the number
    EXPECT_DOUBLE_EQ(p().exp_prop[1], 1.0);
    type("abss2", "nan");
    EXPECT_DOUBLE_EQ(p().exp_prop[2], 0.0);
}

// Leaving an entry whose text still equals the shown value, such as "0.000000" for 1.2e-7, keeps
// the stored value. An empty entry keeps -10.0, the mark of an unset value.
TEST_F(Settings, LeavingAnUneditedEntryKeepsTheStoredValue) {
    // A dead time shows as 0.000000 with six decimals; leaving the entry must
    // not store that rounded text back.
    type_and_leave("ddt", "1.2e-7");
    EXPECT_DOUBLE_EQ(p().exp_prop[4], 1.2e-7);
    EXPECT_EQ(text_of("ddt"), "0.000000");
    type_and_leave("ddt", "0.000000");
    EXPECT_DOUBLE_EQ(p().exp_prop[4], 1.2e-7);
    // An empty entry of an unset value stays unset.
    type_and_leave("abss", "");
    EXPECT_EQ(p().exp_prop[1], -10.0);
    // Typing a value and leaving the entry stores it.
    type_and_leave("abss", "0.25");
    EXPECT_EQ(p().exp_prop[1], 0.25);
    EXPECT_TRUE(seam_.messages.empty());
}

}  // namespace
