/*
 * Reads chemical formulas through xraylib into compositions, checks compositions, and takes atomic
 * weights from the xraylib tables. mass_density calls mean_atomic_weight, which runs
 * check_composition before any lookup. It stops at the first element the tables refuse, so every
 * failure reaches the caller as a TableValue message.
 */
#include "analysis/composition.h"

#include <cmath>
#include <memory>

#include "analysis/xrl_call.h"

namespace {

// Avogadro's number (SI 2019, exact).
constexpr double kAvogadro = 6.02214076e23;
constexpr double kCubicAngstromPerCubicCm = 1e24;

struct CompoundFree {
    void operator()(compoundData* d) const { FreeCompoundData(d); }
};

}  // namespace

ParsedFormula parse_formula(const std::string& formula) {
    ParsedFormula parsed;
    XrlError e;
    // The deleter frees the parsed compound on every return path, and unique_ptr never passes a
    // null result to it.
    const std::unique_ptr<compoundData, CompoundFree> data(CompoundParser(formula.c_str(), e.slot()));
    if (!data || e.failed()) {
        parsed.error = "The formula \"" + formula + "\" cannot be read (" + e.message() + ")";
        return parsed;
    }
    // Elements and their atom counts are copied pairwise, so z and atoms keep the same length and
    // order.
    for (int i = 0; i < data->nElements; ++i) {
        parsed.composition.z.push_back(data->Elements[i]);
        parsed.composition.atoms.push_back(data->nAtoms[i]);
    }
    return parsed;
}

std::string check_composition(const Composition& c) {
    if (c.z.empty() || c.z.size() != c.atoms.size()) return "The composition has no elements";
    double total = 0.0;
    for (double n : c.atoms) {
        // The negated comparison refuses NaN amounts as well; zero amounts pass.
        if (!(n >= 0.0) || !std::isfinite(n)) return "The amounts of the elements must be >= 0.0";
        total += n;
    }
    // A positive total is what keeps the division in mean_atomic_weight defined.
    if (!(total > 0.0) || !std::isfinite(total)) return "The amounts of the elements add up to 0.0";
    return "";
}

TableValue atomic_weight(int z) {
    return xrl_value("The X-ray tables have no atomic weight for Z = " + std::to_string(z),
                     [z](xrl_error** s) { return AtomicWeight(z, s); });
}

TableValue mean_atomic_weight(const Composition& c) {
    const std::string wrong = check_composition(c);
    if (!wrong.empty()) return table_error(wrong);
    double weight = 0.0, atoms = 0.0;
    for (std::size_t i = 0; i < c.z.size(); ++i) {
        const TableValue a = atomic_weight(c.z[i]);
        if (!a.ok()) return a;
        weight += c.atoms[i] * a.value;
        atoms += c.atoms[i];
    }
    // This is a mean weighted by atoms: SiO2 as z = {14, 8}, atoms = {1, 2} gives (28.09 + 2 *
    // 16.00) / 3 ≈ 20.03.
    return {weight / atoms, ""};
}

TableValue mass_density(const Composition& c, double number_density) {
    if (!(number_density > 0.0) || !std::isfinite(number_density))
        return table_error("The number density must be > 0.0 atoms/Å^3");
    const TableValue a = mean_atomic_weight(c);
    if (!a.ok()) return a;
    // For example, 0.0664 atoms/Å^3 of SiO2 gives 0.0664e24 * 20.03 / 6.022e23 ≈ 2.21 g/cm^3.
    return {number_density * kCubicAngstromPerCubicCm * a.value / kAvogadro, ""};
}
