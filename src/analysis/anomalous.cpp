/*
 * Converts a wavelength to a photon energy, then looks up f′ and f″ of an element at that energy.
 * The first failure comes back as the error text, and the table lookups run only once the energy
 * is valid.
 */
#include "analysis/anomalous.h"

#include <cmath>

#include "analysis/finite.h"
#include "analysis/xrl_call.h"

TableValue photon_energy(double lambda) {
    // The negated comparison also refuses NaN, which fails every comparison.
    if (!(lambda > 0.0) || !std::isfinite(lambda))
        return table_error("The wavelength must be > 0.0 Å to look up the X-ray tables");
    return {kHcKeVAngstrom / lambda, ""};
}

AnomalousFactors anomalous_factors(int z, double lambda) {
    AnomalousFactors a;
    const TableValue e = photon_energy(lambda);
    if (!e.ok()) {
        a.error = e.error;
        return a;
    }
    a.energy = e.value;
    const double e_kev = a.energy;
    const std::string where = " for Z = " + std::to_string(z) + " at " + general_text(e_kev) + " keV";
    const TableValue f1 =
        xrl_value("The X-ray tables have no f′" + where, [=](xrl_error** s) { return Fi(z, e_kev, s); });
    const TableValue f2 =
        xrl_value("The X-ray tables have no f″" + where, [=](xrl_error** s) { return Fii(z, e_kev, s); });
    // f′ is checked first, so its error wins when both lookups fail; an empty error means both
    // values hold.
    a.error = !f1.ok() ? f1.error : f2.error;
    if (a.ok()) {
        a.f1 = f1.value;
        a.f2 = std::fabs(f2.value);
    }
    return a;
}
