// Default names of each calculation's curves.
#include "analysis/tables.h"
#include "analysis/toolbox/toolboxes.h"
#include "plot/registry.h"
#include "project/project.h"

namespace {

// Gives the curves of calculation c the names in order, stopping when either runs out: extra names
// are dropped and extra curves keep their names. It then rebuilds the curve widgets of c with
// reinit.
void name_curves(int c, std::initializer_list<std::string> names, int reinit) {
    project& p = active();
    int i = 0;
    for (const std::string& n : names)
        if (i < static_cast<int>(p.curves[c].size())) p.curves[c][i++].name = n;
    addcurwidgets(c, reinit);
}

}  // namespace

void initra(int reinit) {
    const int format = active().params[0];
    // A format other than 0 or 1 gives an empty suffix instead of reading outside tdata.
    const std::string t = format == 0 || format == 1 ? tdata[format] : "";
    name_curves(0, {"Raw data - " + t, "Background - " + t, "Cell scattering - " + t,
                    "Corrected data - Q"}, reinit);
}

void initsq(int reinit) { name_curves(1, {"Corrected intensity", "Q[S(Q)-1]", "S(Q)"}, reinit); }

void initbq(int reinit) { name_curves(2, {"Raw Q[S(Q)-1]", "Corrected Q[S(Q)-1]"}, reinit); }

void initgr(int reinit) {
    name_curves(3, {"Q[S(Q)-1] ", "G(r)", "g(r) - ρ exp", "g(r) - ρ from slope G(r)"}, reinit);
}
