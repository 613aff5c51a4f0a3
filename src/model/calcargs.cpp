/*
 * Builds each calculation's argument struct from a project's exp_prop, params, toggles and
 * spec_prop arrays. `dr_args_with_data` extends `dr_args` with the input curves, and `fit_args`
 * combines `nm_args` with `cd_args`. Each setting is therefore read in one place only.
 */
#include "model/calcargs.h"

#include "model/methods.h"

namespace model {

namespace {

// A choice is kept as its number from 1.
int choice(const project& p, int slot) { return static_cast<int>(p.exp_prop[slot]); }

// Any window value other than Lorch or none gives the exponential modification.
Modification modification_of(int window) {
    switch (window) {
    case kWindowLorch: return Modification::lorch;
    case kWindowNone: return Modification::none;
    default: return Modification::exponential;
    }
}

}  // namespace

DrArgs dr_args(const project& p) {
    DrArgs a;
    a.lambda = p.exp_prop[kExpWavelength];
    a.mu_sample = p.exp_prop[kExpMuSample];
    a.mu_cell = p.exp_prop[kExpMuCell];
    a.dead_time = p.exp_prop[kExpDeadTime];
    a.geometry = choice(p, kExpGeometry);
    a.polarisation = choice(p, kExpPolarisation);
    a.compton = choice(p, kExpCompton);
    // A level kept from before the switch was turned off does not smooth.
    a.smoothing = p.toggles[kToggleSmoothing] ? choice(p, kExpSmoothing) : 0;
    // The stored format counts from 0, while data_type counts from 1.
    a.data_type = p.params[kParamDataFormat] + 1;
    // Bit 0 is the background and bit 1 the cell, so both switches on give mode 3;
    // dr_args_with_data tests each bit.
    a.mode = (p.toggles[kToggleBackground] ? 1 : 0) + (p.toggles[kToggleCell] ? 2 : 0);
    return a;
}

DrArgs dr_args_with_data(const project& p) {
    DrArgs a = dr_args(p);
    // Curve slots 0, 1 and 2 of calculation 0 hold the raw data, background and cell.
    a.x = p.curves[0][0].data[0];
    a.intensity = p.curves[0][0].data[1];
    if (a.mode & 1) {
        a.background_x = p.curves[0][1].data[0];
        a.background = p.curves[0][1].data[1];
    }
    if (a.mode & 2) {
        a.cell_x = p.curves[0][2].data[0];
        a.cell = p.curves[0][2].data[1];
    }
    return a;
}

NmArgs nm_args(const project& p) {
    NmArgs a;
    // Species j takes column j of spec_prop, one value per row.
    for (int j = 0; j < p.nspec; ++j) {
        SpeciesParams s{};
        for (int row = 0; row < kSpeciesRows; ++row) s[row] = p.spec_prop[row][j];
        a.species.push_back(s);
    }
    a.lambda = p.exp_prop[kExpWavelength];
    a.compton = choice(p, kExpCompton);
    a.q_limit = p.exp_prop[kExpQLimit];
    a.recoil = choice(p, kExpRecoil);
    a.method = normalisation_method(p);
    a.k_user = p.exp_prop[kExpKUser];
    // The additive stays 0 while its switch is off, even if a value is kept.
    a.additive = p.toggles[kToggleAdditive] ? p.exp_prop[kExpAdditive] : 0.0;
    return a;
}

ZdArgs zd_args(const project& p) {
    ZdArgs a;
    a.q_bend = p.exp_prop[kExpQBend];
    return a;
}

CdArgs cd_args(const project& p) {
    CdArgs a;
    // With the fitted density, the fit's rho is passed as a given density, so the transform never
    // makes its own density choice.
    const bool fitted = density_source(p) == kDensityLowRFit;
    a.density_choice = fitted ? kDensityGiven : p.params[kParamDensityChoice];
    a.rho_exp = fitted ? p.fit.rho : p.exp_prop[kExpDensity];
    a.rmax = p.exp_prop[kExpRmax];
    a.dr = p.exp_prop[kExpDr];
    a.damping = p.exp_prop[kExpDamping];
    a.modification = modification_of(p.window);
    a.q_max = p.transform_qmax;
    return a;
}

DensityFitArgs fit_args(const project& p) {
    DensityFitArgs a;
    a.normalisation = nm_args(p);
    a.transform = transform_settings(cd_args(p));
    a.r_min = p.fit_rmin;
    return a;
}

}  // namespace model
