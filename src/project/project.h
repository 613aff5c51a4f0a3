// The project record and the process-wide array of open projects.
//
// Code refers to a project by its index in `proj` (indices stay dense and in
// order; records move when projects are created or closed), or by its `id`
// where the reference must survive such changes.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "plot/curve.h"

constexpr int kCalculations = 4;  // 0 data correction, 1 S(q), 2 bending, 3 g(r)
constexpr int kSpeciesRows = 15;  // Z, concentration, f', f'', a1..a5, b1..b5, c
constexpr int kExpProps = 19;
constexpr int kInputFiles = 6;

struct project {
    int id = 0;
    std::string name;
    std::string path;  // project file last opened or saved; empty = none
    int newproj = 1;   // 1 = not yet tied to a file chosen by the user
    int run = 0;       // 1 = the curve slots of the four calculations exist
    int trun = 1;      // 1 = settings changed and not applied
    int prun = 0;      // 1 = settings applied with a complete chemistry
    std::array<int, kCalculations> initok{};
    std::array<int, kCalculations> dialok{};
    std::array<int, kCalculations> visok{};
    std::array<int, kCalculations> calcok{};
    std::array<int, kCalculations> numc{};
    std::array<int, kCalculations> num_delta{};
    std::array<double, kCalculations> delta{};
    std::array<double, kCalculations> min{};
    std::array<double, kCalculations> max{};
    int nspec = 0;
    // Per species: row 0 Z, 1 concentration, 2 f', 3 f'', 4..14 the form-factor
    // coefficients a1..a5, b1..b5, c. Each row holds exactly nspec values.
    std::array<std::vector<double>, kSpeciesRows> spec_prop;
    std::array<double, kExpProps> exp_prop{};
    std::array<int, 4> params{};
    std::array<int, 4> toggles{};
    std::array<int, 3> usecalc{};
    std::vector<std::string> spec_symbol;
    std::vector<std::string> spec_name;
    std::array<std::string, kInputFiles> filename;  // base names; empty = none
    // Per calculation, once `run` is 1: the table of the curves' check buttons
    // in the curve tool box, the identity triple of each curve (handler data
    // of its check button and window) and the curve records.
    std::array<GtkWidget*, kCalculations> ctable{};
    std::array<std::vector<curve_triple>, kCalculations> curve_ref;
    std::array<std::vector<curve>, kCalculations> curves;
    GtkWidget* spec_combo = nullptr;  // species selector, owned by "BoxFixed"
    GtkWidget* view = nullptr;        // report view while it is shown
};

// Handlers keep pointers to the identity triples in `curve_ref`: the records
// must move (never copy) when the array grows or shrinks, so that the triples'
// storage stays where it is.
static_assert(std::is_nothrow_move_constructible_v<project> &&
                  std::is_nothrow_move_assignable_v<project>,
              "project records must move without copying");

extern std::vector<project> proj;
extern int activep;  // index of the active project; -1 once the last one closed
extern int inactep;  // index of the project active before the last activation
extern int projid;   // last id handed out; ids are never reused

inline int nprojects() { return static_cast<int>(proj.size()); }
// True when `index` names an existing project.
inline bool valid_project(int index) { return index >= 0 && index < nprojects(); }
// The active project; only valid when has_active_project().
inline bool has_active_project() { return valid_project(activep); }
inline project& active() { return proj[activep]; }

// Forgets every project and restores the start-up indices (no widget is touched).
void reset_projects();
