// Default names of each calculation's curves, from the table of the
// calculations.
#include "toolbox/toolboxes.h"
#include "model/calculations.h"
#include "curves/registry.h"
#include "project/project.h"

namespace {

void name_curves(int c, int reinit) {
    project& p = active();
    for (int i = 0; i < static_cast<int>(p.curves[c].size()); ++i)
        p.curves[c][i].name = model::curve_name(c, i, p.params[model::kParamDataFormat]);
    addcurwidgets(c, reinit);
}

}  // namespace

void initra(int reinit) { name_curves(0, reinit); }

void initsq(int reinit) { name_curves(1, reinit); }

void initbq(int reinit) { name_curves(2, reinit); }

void initgr(int reinit) { name_curves(3, reinit); }
