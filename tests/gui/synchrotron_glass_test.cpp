// A measured synchrotron pattern the program was not tuned on (Mg2SiO4 glass
// at 0.1908 A, tests/data/mg2sio4_glass) set up as a user meeting it does:
// only the composition, the wavelength of the file's header, the density and
// the thickness are typed; f' and f'' come from the X-ray tables and mu*t
// from the "Calculate..." dialog. The chain then runs through the tool boxes
// to g(r), whose first two peaks are the Si-O and Mg-O distances.
#include <cmath>
#include <string>

#include "analysis/anomalous.h"
#include "analysis_fixture.h"
#include "base/widgets.h"
#include "curvewin_fixture.h"
#include "model/project.h"
#include "model/species_tables.h"
#include "project/project.h"
#include "project/projectview.h"

namespace {

const std::string kGlass = QUOL_SOURCE_DIR "/tests/data/mg2sio4_glass/";
constexpr double kWavelength = 0.1908;  // from the files' header

project& p() { return ws.proj[ws.activep]; }

void entry(GtkWidget* dialog, const char* name, const char* text) {
    GtkWidget* w = named(dialog, name);
    ASSERT_NE(w, nullptr) << name;
    gtk_entry_set_text(GTK_ENTRY(w), text);
}

// The distance of the largest value of curve c between from and to.
double x_of_max(const curve& c, double from, double to) {
    double best = -1e300, at = 0;
    for (int i = 0; i < c.ndata; ++i)
        if (c.data[0][i] >= from && c.data[0][i] <= to && c.data[1][i] > best) {
            best = c.data[1][i];
            at = c.data[0][i];
        }
    return at;
}

}  // namespace

class SynchrotronGlass : public AnalysisTest {};

TEST_F(SynchrotronGlass, IsSetUpFromTheTablesAndGivesItsDistances) {
    new_project();
    user_open(GTK_ACTION(object("ssettings")));
    type("species", "3");
    const struct {
        const char* z;
        const char* conc;
        int element;
    } species[] = {{"12", "0.285714", 12}, {"14", "0.142857", 14}, {"8", "0.571429", 8}};
    for (int j = 0; j < 3; ++j) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(pview(p()).spec_combo), j);
        type("Z", species[j].z);
        type("conc", species[j].conc);
    }
    type("wavel", "0.1908");
    type("density", "0.0809");  // 2.7 g/cm^3
    type("ddt", "0");
    choose("geombox", 1);     // transmission
    choose("monobox", 1);     // synchrotron, linear polarisation
    choose("comptonbox", 0);  // the pattern holds the Compton scattering
    for (int j = 0; j < 3; ++j) {
        const AnomalousFactors f = anomalous_factors(species[j].element, kWavelength);
        ASSERT_TRUE(f.ok()) << f.error;
        EXPECT_EQ(p().spec_prop[model::kRowFp][j], f.f1) << j;
        EXPECT_EQ(p().spec_prop[model::kRowFpp][j], f.f2) << j;
        // At 65 keV the three elements are far above their edges.
        EXPECT_LT(std::abs(f.f1), 0.05) << j;
    }

    seam_.on_modal = [&](GtkDialog* d) {
        EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(d))), "Sample absorption");
        entry(GTK_WIDGET(d), "thickness", "1");
        entry(GTK_WIDGET(d), "packing", "1");
        return GTK_RESPONSE_OK;
    };
    click("abssCalc");
    const Absorption sample = model::sample_absorption(p(), 1.0, 1.0);
    ASSERT_TRUE(sample.ok()) << sample.error;
    EXPECT_EQ(p().exp_prop[model::kExpMuSample], sample.mu_t);
    // Weakly absorbing at this energy: mu about 0.6 /cm, 2.70 g/cm^3.
    EXPECT_NEAR(sample.mass_density, 2.70, 0.01);
    EXPECT_GT(sample.mu_t, 0.04);
    EXPECT_LT(sample.mu_t, 0.08);
    type("abss2", "0");
    click("settingsapply");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];

    user_open(ui.act[0]);
    user_choose("formatbox", 1);  // Q
    user_load("datafile", kGlass + "Mg2SiO4_ambient.xy");
    user_toggle("backcorr", true);
    user_load("backfile", kGlass + "Mg2SiO4_ambient_bkg.xy");
    user_click("Calcra");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];

    user_open(ui.act[1]);
    user_choose("combocor", 1);
    user_type("ham", "16");
    user_choose("bdbox", 0);
    user_click("Calcsq");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];

    user_open(ui.act[3]);
    user_type("rmax", "10");
    user_type("deltar", "0.01");
    user_type("df", "0.01");
    user_choose("combogr", 2);
    user_click("Calcgr");
    ASSERT_TRUE(seam_.messages.empty()) << seam_.texts()[0];
    const curve& gr = p().curves[3][2];
    ASSERT_GT(gr.ndata, 900);
    EXPECT_NEAR(x_of_max(gr, 1.4, 1.8), 1.62, 0.04) << "Si-O";
    EXPECT_NEAR(x_of_max(gr, 1.85, 2.3), 2.05, 0.06) << "Mg-O";
}
