// The widget tables of the main window, filled once at start-up from the UI
// description (and by the code that builds the rest of the interface); index =
// calculation id (0 data correction, 1 S(q), 2 bending correction, 3 g(r))
// unless said otherwise.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <string>

#include "model/project.h"
#include "plot/ref.h"

constexpr int kProps = 17;    // property entries, property id = index
constexpr int kLists = 5;     // property lists, list id = index

// What the property entries and lists show of a project: entry 0 the species
// count, 1 to 4 the species rows from Z, 5 to 16 the experiment slots from the
// wavelength; list 0 to 4 the choices from the geometry.
constexpr int kFirstExpEntry = 5;
constexpr int species_row_of_entry(int id) { return model::kRowZ + id - 1; }
constexpr int exp_slot_of_entry(int id) { return model::kExpWavelength + id - kFirstExpEntry; }
constexpr int exp_slot_of_list(int id) { return model::kExpGeometry + id; }
static_assert(exp_slot_of_entry(kProps - 1) == model::kExpDamping);
static_assert(exp_slot_of_list(kLists - 1) == model::kExpRecoil);
constexpr int kCoeffs = 11;   // form-factor coefficient labels a1..a5, b1..b5, c

struct UiWidgets {
    GtkWidget* MainWindow = nullptr;
    std::array<GtkAction*, 4> act{};        // "calcra" ... open a tool box
    std::array<GtkWidget*, 4> dialog{};     // tool box windows "rabox" ...
    std::array<GtkWidget*, 4> calc{};       // Calc buttons
    std::array<GtkWidget*, 4> check{};      // show-curves check buttons
    std::array<GtkWidget*, 4> expand{};     // expanders of the curve tool box
    std::array<GtkWidget*, 4> gfixed{};     // fixed containers in the expanders
    std::array<GRef<GdkPixbuf>, 4> cimg;    // calculation icons
    std::array<std::string, 6> imgfile;     // icon files: sq, sq, sq, gr, plus, times
    GtkWidget* curvetoolbox = nullptr;
    std::array<GtkWidget*, kProps> prop{};  // property entries
    std::array<GtkWidget*, kLists> pbox{};  // property lists
    std::array<GtkWidget*, kCoeffs> rxlab{};
    std::array<GtkWidget*, 7> iow{};        // New, Open, Save, Save as, Close, Import, Export
    std::array<GtkWidget*, 6> fbut{};       // input file buttons
    std::array<GtkWidget*, 6> filab{};      // input file name labels
    std::array<GtkWidget*, 6> nlab{};       // input point-count labels
    std::array<GtkWidget*, 2> filechk{};    // background / substrate switches
    std::array<GtkWidget*, 4> chktam{};     // normalisation method switches (model::normalisation_method)
    std::array<GtkWidget*, 3> cdof{};       // input source lists of calculations 1..3
    GtkWidget* ellab = nullptr;             // element name of the selected species
    GtkWidget* sylab = nullptr;             // element symbol
    GtkWidget* statusbar = nullptr;
    GtkWidget* MainView = nullptr;
    GRef<GdkPixbuf> THEQUOL;   // program icon
    GRef<GdkPixbuf> SETTING;   // workspace tree icons
    GRef<GdkPixbuf> SETTINGS;
    GRef<GdkPixbuf> RUN;
};

extern UiWidgets ui;

// The UI description the main window was built from (empty before start-up).
extern GRef<GtkBuilder> BuilderGtk;

// Object of the UI description by name (nullptr when it is missing).
GObject* object(const char* name);
GtkWidget* widget(const char* name);

// Forgets the tables (the widgets themselves belong to their windows).
void reset_widgets();
