/*
 * Holds the table of the four calculations with their curve names and abscissas. It also derives
 * default curve names and axis titles from that table. An invalid calculation or curve id gives an
 * empty name and a q axis title.
 */
#include "model/calculations.h"

#include "analysis/tables.h"

namespace model {

// Bending uses 2 curves; its unused slots have empty names and a q abscissa only to fill the
// fixed-size arrays.
const std::array<calculation_info, kCalculations> calculations = {{
    {"Data correction",
     4,
     {"Raw data - ", "Background - ", "Cell scattering - ", "Corrected data - Q"},
     {abscissa::data, abscissa::data, abscissa::data, abscissa::q}},
    {"S(q)",
     5,
     {"Corrected intensity", "Q[S(Q)-1]", "S(Q)", "G(r) in the low-r fit", "-4πρr of the low-r fit"},
     {abscissa::q, abscissa::q, abscissa::q, abscissa::r, abscissa::r}},
    {"S(q) - bending correction",
     2,
     {"Raw Q[S(Q)-1]", "Corrected Q[S(Q)-1]", "", ""},
     {abscissa::q, abscissa::q, abscissa::q, abscissa::q}},
    {"g(r)/G(r)",
     5,
     {"Q[S(Q)-1] ", "G(r)", "g(r) - ρ exp", "g(r) - ρ from slope G(r)", "N(r)"},
     {abscissa::q, abscissa::r, abscissa::r, abscissa::r, abscissa::r}},
}};

bool curve_id_valid(int calc, int cid) {
    return calc >= 0 && calc < kCalculations && cid >= 0 && cid < calculations[calc].numc;
}

std::string curve_name(int calc, int cid, int data_format) {
    if (!curve_id_valid(calc, cid)) return "";
    std::string name = calculations[calc].curve_names[cid];
    if (calculations[calc].x[cid] == abscissa::data && (data_format == 0 || data_format == 1))
        name += tdata[data_format];
    return name;
}

std::string default_title(int axis, int calc, int cid, int data_format,
                          const std::string& curve_name) {
    // The y title is always the given curve name, whatever calc and cid are.
    if (axis == 1) return curve_name;
    if (!curve_id_valid(calc, cid)) return "q [Å-1]";
    switch (calculations[calc].x[cid]) {
    // Format 0 is angle 2θ; every other format, including none chosen, is titled in q.
    case abscissa::data: return data_format == 0 ? "2θ [deg]" : "q [Å-1]";
    case abscissa::r: return "r [Å]";
    case abscissa::q: break;
    }
    return "q [Å-1]";
}

}  // namespace model
