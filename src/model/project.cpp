/*
 * Builds and fills a project record: a fresh one with every value unset, the curve slots of each
 * calculation with default styles and names, and the species rows with symbols taken from each
 * atomic number. init_curve_slots relies on name_curves to mark initok, and name_species reads
 * rows that set_species must have sized first.
 */
#include "model/project.h"

#include <cmath>

#include "analysis/tables.h"

namespace model {

project new_project(project_id id, const std::string& name) {
    project p;
    p.id = id;
    p.name = name;
    p.exp_prop.fill(kUnsetValue);
    // No data format chosen, high angle method, density as given.
    p.params = {-1, 0, 0, 0};
    return p;
}

void name_curves(project& p, int c) {
    for (int i = 0; i < static_cast<int>(p.curves[c].size()); ++i) {
        curve& cv = p.curves[c][i];
        cv.name = curve_name(c, i, p.params[kParamDataFormat]);
        if (cv.default_title) cv.title = p.name + " - " + cv.name;
        if (cv.x_axis_defaut_title) cv.x_axis_title = default_title(0, c, i, p.params[kParamDataFormat], cv.name);
        if (cv.y_axis_defaut_title) cv.y_axis_title = default_title(1, c, i, p.params[kParamDataFormat], cv.name);
    }
    p.initok[c] = 1;
}

void init_curve_slots(project& p) {
    for (int c = 0; c < kCalculations; ++c) {
        p.numc[c] = calculations[c].numc;
        p.curves[c].assign(p.numc[c], curve{});
        for (curve& cv : p.curves[c]) {
            // Each slot gets the calculation's default style over its min..max range, and its
            // cstart..cend range covers all numc curves.
            initcurve(cv, p.min[c], p.max[c]);
            cv.cstart = 0;
            cv.cend = p.numc[c];
        }
    }
    // Calculation 0 keeps its names unless they were already set once, as initok[0] records.
    for (int c = 1; c < kCalculations; ++c) name_curves(p, c);
    if (p.initok[0]) name_curves(p, 0);
    p.run = 1;
}

void set_species(project& p, int nspec) {
    p.nspec = nspec;
    // Every row is zeroed to exactly nspec values; clearing spec_source makes each species read as
    // holding untouched f' and f'' defaults.
    for (std::vector<double>& row : p.spec_prop) row.assign(nspec, 0.0);
    p.spec_symbol.assign(nspec, "");
    p.spec_name.assign(nspec, "");
    p.spec_source.clear();
}

void name_species(project& p) {
    for (int j = 0; j < p.nspec; ++j) {
        // Z is truncated, and only 1..kFormFactorElements indexes the tables (Z = 8 reads entry
        // 7); anything else leaves the symbol and name empty.
        const double z = std::trunc(p.spec_prop[kRowZ][j]);
        const bool known = z >= 1 && z <= kFormFactorElements;
        p.spec_symbol[j] = known ? atsym[static_cast<int>(z) - 1] : "";
        p.spec_name[j] = known ? element[static_cast<int>(z) - 1] : "";
    }
}

std::string species_label(const project& p, int j) {
    // An index outside the symbols gives no symbol; trailing spaces are cut, so a blank symbol
    // yields just "Species 3".
    std::string symbol = j >= 0 && j < static_cast<int>(p.spec_symbol.size()) ? p.spec_symbol[j] : "";
    while (!symbol.empty() && symbol.back() == ' ') symbol.pop_back();
    return "Species " + std::to_string(j + 1) + (symbol.empty() ? "" : " (" + symbol + ")");
}

}  // namespace model
