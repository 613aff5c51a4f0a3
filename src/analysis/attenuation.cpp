/*
 * Turns a composition, density, wavelength and geometry into the attenuation values shown beside
 * absorption entries. photon_energy gives the energy, mass_attenuation averages the element cross
 * sections by mass share, linear_attenuation scales that by density, and sample_mu_t or a
 * thickness product gives mu*t. Each step returns on its first error, carried as text in
 * TableValue or Absorption, so later steps see only valid input.
 */
#include "analysis/attenuation.h"

#include <cmath>

#include "analysis/anomalous.h"
#include "analysis/finite.h"
#include "analysis/xrl_call.h"

namespace {

// Sizes come in mm but mu is per cm; for example mu = 50 1/cm and t = 0.2 mm give 50 × 0.02 = 1.0.
constexpr double kCmPerMm = 0.1;

bool positive(double v) { return v > 0.0 && std::isfinite(v); }

// The total cross section of element z at `energy` keV, cm^2/g.
TableValue cross_section(int z, double energy) {
    return xrl_value("The X-ray tables have no attenuation for Z = " + std::to_string(z) + " at " +
                         general_text(energy) + " keV",
                     [z, energy](xrl_error** e) { return CS_Total(z, energy, e); });
}

Absorption failed(std::string why) {
    Absorption a;
    a.error = std::move(why);
    return a;
}

}  // namespace

TableValue mass_attenuation(const Composition& c, double energy) {
    const std::string wrong = check_composition(c);
    if (!wrong.empty()) return table_error(wrong);
    // Dividing by the summed atoms × atomic weight turns the sum into a mass-fraction average. For
    // example, mass shares 3:1 with cross sections 10 and 30 cm^2/g give (3·10 + 1·30)/4 = 15
    // cm^2/g.
    double mass = 0.0, weighted = 0.0;
    for (std::size_t i = 0; i < c.z.size(); ++i) {
        const TableValue a = atomic_weight(c.z[i]);
        // The first element missing from the tables ends the loop, and its error is returned as it
        // came.
        if (!a.ok()) return a;
        const TableValue cs = cross_section(c.z[i], energy);
        if (!cs.ok()) return cs;
        mass += c.atoms[i] * a.value;
        weighted += c.atoms[i] * a.value * cs.value;
    }
    return {weighted / mass, ""};
}

TableValue linear_attenuation(const Composition& c, double mass_density, double energy) {
    if (!positive(mass_density)) return table_error("The mass density must be > 0.0 g/cm^3");
    const TableValue m = mass_attenuation(c, energy);
    if (!m.ok()) return m;
    return {mass_density * m.value, ""};
}

TableValue sample_mu_t(int geometry, double mu, double size_mm, double packing) {
    // Written as negations so NaN is refused; mu = 0 is allowed, unlike the density.
    if (!(mu >= 0.0) || !std::isfinite(mu)) return table_error("The attenuation must be >= 0.0 1/cm");
    if (!(packing > 0.0 && packing <= 1.0))
        return table_error("The packing fraction must be > 0.0 and <= 1.0");
    if (!positive(size_mm))
        return table_error(geometry == 3 ? "The capillary radius must be > 0.0 mm"
                                         : "The thickness must be > 0.0 mm");
    switch (geometry) {
    case 1:
    case 2:
        return {packing * mu * size_mm * kCmPerMm, ""};
    case 3:
        // A capillary uses the diameter: R = 0.5 mm, mu = 10 1/cm and packing 1 give 10 × 1.0 ×
        // 0.1 = 1.0.
        return {packing * mu * 2.0 * size_mm * kCmPerMm, ""};
    default:
        return table_error("Please select the experimental geometry");
    }
}

Absorption sample_absorption(const Composition& c, double number_density, double lambda,
                             int geometry, double size_mm, double packing) {
    const TableValue energy = photon_energy(lambda);
    if (!energy.ok()) return failed(energy.error);
    const TableValue rho = mass_density(c, number_density);
    if (!rho.ok()) return failed(rho.error);
    const TableValue mu = linear_attenuation(c, rho.value, energy.value);
    if (!mu.ok()) return failed(mu.error);
    const TableValue mu_t = sample_mu_t(geometry, mu.value, size_mm, packing);
    if (!mu_t.ok()) return failed(mu_t.error);
    return {mu.value, rho.value, mu_t.value, ""};
}

Absorption cell_absorption(const std::string& formula, double mass_density, double lambda,
                           double thickness_mm) {
    const TableValue energy = photon_energy(lambda);
    if (!energy.ok()) return failed(energy.error);
    const ParsedFormula parsed = parse_formula(formula);
    if (!parsed.ok()) return failed(parsed.error);
    const TableValue mu = linear_attenuation(parsed.composition, mass_density, energy.value);
    if (!mu.ok()) return failed(mu.error);
    // The thickness is checked after the formula and attenuation, so a bad formula is reported
    // first; no packing fraction applies here.
    if (!positive(thickness_mm)) return failed("The thickness must be > 0.0 mm");
    return {mu.value, mass_density, mu.value * thickness_mm * kCmPerMm, ""};
}
