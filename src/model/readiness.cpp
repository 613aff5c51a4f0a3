#include "model/readiness.h"

namespace model {

namespace {

bool has_points(const project& p, int calc, int cid) {
    return cid < static_cast<int>(p.curves[calc].size()) && p.curves[calc][cid].ndata > 0;
}

}  // namespace

const char* first_failure(const std::vector<check>& checks) {
    for (const check& c : checks)
        if (!c.passed) return c.warning;
    return nullptr;
}

int test_data(const project& p, int input) {
    if (input < 0 || input >= kInputFiles || p.trun == 1) return 0;
    const int calc = input < 3 ? 0 : input - 2;
    const int cid = input < 3 ? input : 0;
    const bool points = has_points(p, calc, cid);
    const bool named = p.filename[input] && !p.filename[input]->empty();
    return named || points ? 1 : 0;
}

std::optional<input_source> source_of(int k, int value) {
    if (value == kSourcePrevious) return input_source{k, k == 0 ? 3 : 1, k == 0 ? 3 : 1};
    if (value == kSourceSqResult && k == 2) return input_source{1, 1, 2};
    return std::nullopt;
}

bool input_ready(const project& p, int k) {
    if (!test_data(p, k + 3) || !has_points(p, k + 1, 0)) return false;
    const std::optional<input_source> s = source_of(k, p.usecalc[k]);
    return !s || has_points(p, s->calculation, s->shown);
}

std::vector<check> sample_checks(const project& p) {
    if (p.nspec < 1) return {{false, "The number of chemcial species must be > 0\nPlease check this parameter"}};
    std::vector<check> checks;
    for (int j = 0; j < p.nspec; ++j) {
        const double z = p.spec_prop[0][j];
        if (z <= 0)
            checks.push_back({false, "The atomic number must be set for all species\nPlease check this parameter"});
        else if (p.spec_prop[1][j] <= 0)
            checks.push_back({false, "The atomic concentration must be > 0.0 for all species\nPlease check this parameter"});
    }
    return checks;
}

std::vector<check> experiment_checks(const project& p) {
    const auto& e = p.exp_prop;
    return {{e[0] > 0, "The wavelenght must be > 0.0 Å\nPlease check this parameter"},
            {e[1] >= 0, "The linear absorption (sample) must be >= 0.0 μt\nPlease check this parameter"},
            {e[2] >= 0, "The linear absorption (substrate/cell) must be >= 0.0 μt\nPlease check this parameter"},
            {e[3] >= 0, "The sample density must be >= 0.0 atoms/Å^3\nPlease check this parameter"},
            {e[4] >= 0, "The detector time must be >= 0.0 s\nPlease check this parameter"},
            {e[12] > 0, "Please select the experimental geometry"},
            {e[13] > 0, "Please select the polarizartion type"},
            {e[14] > 0, "Please select the compton scattering"}};
}

std::vector<check> calculation_checks(const project& p, int calc) {
    const auto& e = p.exp_prop;
    switch (calc) {
        case 0:
            return {{p.params[0] >= 0, "Please select a data format"},
                    {test_data(p, 0) != 0, "A file containing the raw experimental data is required"},
                    {!p.toggles[0] || test_data(p, 1),
                     "You choose to apply background corrections\na file containing the background information is required"},
                    {!p.toggles[1] || test_data(p, 2),
                     "You choose to apply cell/substrate corrections\na file containing the cell information is required"},
                    {!p.toggles[2] || (e[15] >= 1 && e[15] <= 3),
                     "You choose to use data smoothing\nthe smooth intensity is required"}};
        case 1:
            return {{input_ready(p, 0), "Providing corrected experimental data is required"},
                    {e[16] > 0, "You must choose a Breit-Dirac factor"},
                    {p.params[2] == 1 || (e[6] > 0 && e[6] <= p.max[1]),
                     "You decided to use the High angle method\nIn that case the integration limit must be > 0.0 and < Qmax"},
                    {p.params[2] == 0 || e[7] > 0,
                     "You decided to use the trial and error method\nIn that case the damping factor must be > 0.0"}};
        case 2:
            return {{input_ready(p, 1), "Providing experimental q[S(q)-1] data is required"},
                    {e[8] >= 10 && e[8] <= 50, "Bending point must be > 10.0 and < 50.0"}};
        case 3:
            return {{input_ready(p, 2), "Providing reciprocal space data\nin the format Q[S(Q)-1] is required"},
                    {e[9] > 0, "Rmax must be > 0.0"},
                    {e[10] > 0, "δr must be > 0.0"},
                    {e[11] >= 0, "The damping factor must be >= 0.0"}};
        default:
            return {{false, "No such calculation"}};
    }
}

}  // namespace model
