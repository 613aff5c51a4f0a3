// The settings dialog with the X-ray tables: f' and f'' filled for each
// species unless typed and following the wavelength, "From tables", and the
// "Calculate…" dialogs of the absorption entries, driven as a user clicks.
#include <string>

#include "analysis/anomalous.h"
#include "base/numbers.h"
#include "curvewin_fixture.h"
#include "gui_fixture.h"
#include "model/report.h"
#include "model/species_tables.h"
#include "project/project.h"
#include "project/projectview.h"
#include "settings/settings.h"
#include "base/widgets.h"

namespace {

constexpr double kMoKa = 0.7107;
constexpr double kCuKa = 1.5406;

class XrayTables : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        new_project();
        open_settings(nullptr, GINT_TO_POINTER(0));
    }
    static project& p() { return ws.proj[ws.activep]; }
    static void species(int j) { gtk_combo_box_set_active(GTK_COMBO_BOX(pview(p()).spec_combo), j); }
    static std::string label(GtkWidget* dialog, const char* name) {
        GtkWidget* w = named(dialog, name);
        EXPECT_NE(w, nullptr) << name;
        return w ? gtk_label_get_text(GTK_LABEL(w)) : "";
    }
    static void fill(GtkWidget* dialog, const char* name, const char* text) {
        GtkWidget* w = named(dialog, name);
        ASSERT_NE(w, nullptr) << name;
        gtk_entry_set_text(GTK_ENTRY(w), text);
    }
    // f' and f'' of species j are those of the tables for element z at lambda.
    static void expect_tables(int j, int z, double lambda) {
        const AnomalousFactors f = anomalous_factors(z, lambda);
        ASSERT_TRUE(f.ok()) << f.error;
        EXPECT_EQ(p().spec_prop[model::kRowFp][j], f.f1) << "species " << j;
        EXPECT_EQ(p().spec_prop[model::kRowFpp][j], f.f2) << "species " << j;
    }
};

TEST_F(XrayTables, UntypedSpeciesFollowTheTablesAndTheWavelength) {
    type("species", "2");
    type("Z", "14");
    type("conc", "0.333333");
    EXPECT_EQ(p().spec_prop[model::kRowFp][0], 0.0) << "no wavelength yet";
    EXPECT_EQ(text_of("fsource"), "");
    species(1);
    type("Z", "8");
    type("conc", "0.666667");
    type("fp", "0.5");
    type("fpp", "0");
    EXPECT_EQ(text_of("fsource"), "typed");

    type("wavel", "0.7107");
    expect_tables(0, 14, kMoKa);
    EXPECT_EQ(p().spec_prop[model::kRowFp][1], 0.5);
    EXPECT_EQ(p().spec_prop[model::kRowFpp][1], 0.0);
    species(0);
    EXPECT_EQ(text_of("fsource"), "tables at 17.45 keV");
    EXPECT_EQ(text_of("fp"), format_double(p().spec_prop[model::kRowFp][0]));

    type("wavel", "1.5406");
    expect_tables(0, 14, kCuKa);
    EXPECT_EQ(text_of("fsource"), "tables at 8.05 keV");
    EXPECT_EQ(p().spec_prop[model::kRowFp][1], 0.5) << "typed values stay";

    // A species whose element changes takes the new element's values.
    type("Z", "13");
    expect_tables(0, 13, kCuKa);

    click("fromtables");
    expect_tables(0, 13, kCuKa);
    expect_tables(1, 8, kCuKa);
    species(1);
    EXPECT_EQ(text_of("fsource"), "tables at 8.05 keV");
    EXPECT_TRUE(seam_.messages.empty());

    std::string report;
    for (const auto& run : model::workinfo(ws, ws.activep, 2)) report += run.text;
    EXPECT_NE(report.find("Al tables at 8.05 keV\n"), std::string::npos) << report;
    EXPECT_NE(report.find("O  tables at 8.05 keV\n"), std::string::npos) << report;
}

TEST_F(XrayTables, FromTablesWithoutAWavelengthSaysWhy) {
    type("species", "1");
    type("Z", "14");
    click("fromtables");
    ASSERT_EQ(seam_.messages.size(), 1u);
    EXPECT_EQ(seam_.messages[0].text.rfind("Species 1 (Si): ", 0), 0u) << seam_.messages[0].text;
    EXPECT_EQ(p().spec_prop[model::kRowFp][0], 0.0);
}

// A typed 0 is a value; a 0 of unknown source (a project read from a file
// written before sources were kept) is named by Apply.
TEST_F(XrayTables, ApplyNamesTheSpeciesAndTheValueNotSet) {
    fill_valid_settings();
    open_settings(nullptr, GINT_TO_POINTER(0));
    type("fp", "0");
    seam_.messages.clear();
    click("settingsapply");
    EXPECT_TRUE(seam_.texts().empty()) << seam_.texts()[0];
    EXPECT_EQ(p().prun, 1);

    p().spec_source.clear();
    p().trun = 1;
    click("settingsapply");
    EXPECT_EQ(seam_.texts(), std::vector<std::string>{"Species 1 (Si): f′ is not set"});
    EXPECT_EQ(p().prun, 0);
}

// The bundled SiO2 example (examples/sio2: Mo K-alpha, reflection) set up
// with only Z, the concentrations, the wavelength and the density typed: f'
// and f'' come from the tables and both µt from the "Calculate…" dialogs.
TEST_F(XrayTables, SilicaExampleIsSetUpWithoutTypingTableValues) {
    type("species", "2");
    type("Z", "14");
    type("conc", "0.333333");
    species(1);
    type("Z", "8");
    type("conc", "0.666667");
    type("wavel", "0.7107");
    type("density", "0.06614433");  // 2.20 g/cm^3
    type("ddt", "1e-6");
    choose("geombox", 0);  // reflection
    choose("monobox", 0);
    choose("comptonbox", 0);
    expect_tables(0, 14, kMoKa);
    expect_tables(1, 8, kMoKa);

    std::string shown_rho, shown_mu_t;
    seam_.on_modal = [&](GtkDialog* d) {
        EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(d))), "Sample absorption");
        fill(GTK_WIDGET(d), "thickness", "1");
        fill(GTK_WIDGET(d), "packing", "1");
        shown_rho = label(GTK_WIDGET(d), "rho");
        shown_mu_t = label(GTK_WIDGET(d), "mut");
        return GTK_RESPONSE_OK;
    };
    click("abssCalc");
    const Absorption sample = model::sample_absorption(p(), 1.0, 1.0);
    ASSERT_TRUE(sample.ok()) << sample.error;
    EXPECT_EQ(p().exp_prop[model::kExpMuSample], sample.mu_t);
    // mu/rho of SiO2 at 17.45 keV from the tables' cross sections of Si and
    // O by mass fraction, times 2.20 g/cm^3 and 0.1 cm.
    EXPECT_NEAR(sample.mu_t, 0.826077, 1e-5);
    EXPECT_EQ(shown_rho, format_double(sample.mass_density));
    EXPECT_EQ(shown_mu_t, format_double(sample.mu_t));
    EXPECT_EQ(text_of("abss"), format_double(sample.mu_t));

    seam_.on_modal = [&](GtkDialog* d) {
        fill(GTK_WIDGET(d), "formula", "C");
        fill(GTK_WIDGET(d), "massdensity", "1.5");
        fill(GTK_WIDGET(d), "thickness", "0.2");
        EXPECT_EQ(label(GTK_WIDGET(d), "why"), "");
        return GTK_RESPONSE_OK;
    };
    click("abss2Calc");
    const Absorption cell = model::cell_absorption(p(), "C", 1.5, 0.2);
    ASSERT_TRUE(cell.ok()) << cell.error;
    EXPECT_EQ(p().exp_prop[model::kExpMuCell], cell.mu_t);
    EXPECT_GT(cell.mu_t, 0.0);

    // Each dialog opens again with what its µt was computed from.
    std::vector<std::string> shown;
    seam_.on_modal = [&](GtkDialog* d) {
        for (const char* name : {"formula", "massdensity", "thickness", "packing"})
            if (GtkWidget* w = named(GTK_WIDGET(d), name)) shown.push_back(gtk_entry_get_text(GTK_ENTRY(w)));
        return GTK_RESPONSE_CLOSE;
    };
    click("abssCalc");
    click("abss2Calc");
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "1", "C", "1.5", "0.2"}));

    click("settingsapply");
    EXPECT_TRUE(seam_.texts().empty()) << seam_.texts()[0];
    EXPECT_EQ(p().prun, 1);
    EXPECT_EQ(p().trun, 0);
}

// Values the tables cannot use are said in the dialog and on OK, and write
// nothing; Close writes nothing either. A capillary asks for its radius.
TEST_F(XrayTables, CalculateWritesOnlyAResultOnOk) {
    type("species", "1");
    type("Z", "14");
    type("conc", "1");
    type("wavel", "0.7107");
    type("density", "0.05");
    type("abss", "0.3");
    choose("geombox", 2);  // capillary
    struct Case {
        const char* name;
        const char* size;
        const char* packing;
        int response;
        const char* says;  // in the dialog and, on OK, as a warning
    };
    const Case cases[] = {
        {"packing above 1", "0.5", "1.5", GTK_RESPONSE_OK, "The packing fraction must be > 0.0 and <= 1.0"},
        {"no radius", "", "1", GTK_RESPONSE_OK, "The capillary radius must be > 0.0 mm"},
        {"closed", "0.5", "1", GTK_RESPONSE_CLOSE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seam_.messages.clear();
        std::string size_label, why;
        seam_.on_modal = [&](GtkDialog* d) {
            fill(GTK_WIDGET(d), "thickness", c.size);
            fill(GTK_WIDGET(d), "packing", c.packing);
            why = label(GTK_WIDGET(d), "why");
            return c.response;
        };
        click("abssCalc");
        EXPECT_EQ(why, c.says);
        EXPECT_EQ(p().exp_prop[model::kExpMuSample], 0.3);
        if (c.response == GTK_RESPONSE_OK)
            EXPECT_EQ(seam_.texts(), std::vector<std::string>{c.says});
        else
            EXPECT_TRUE(seam_.messages.empty());
    }
}

}  // namespace
