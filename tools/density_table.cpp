// The table of density errors, method by data set: the slope of G(r) with the
// exact, the high-angle and the Krogh-Moe/Norman constant, and the joint
// low-r fit, on model patterns and on the measured sets of the validation
// data, printed as a Markdown table. A measurement, not a check (the tests
// hold the accuracy): run it as
//   build/quol-density-table [VALIDATION_DATA_FOLDER]
// (the folder defaults to $QUOL_VALIDATION_DATA, then
// /work/shared/validation/data).
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "density_chain.h"
#include "analysis/density_fit.h"
#include "analysis/pdf.h"
#include "analysis/sum_rule.h"

namespace {

// The density from the slope of G(r) over 0..1 Angstrom (no damping) with
// the constant k.
std::optional<double> slope_density(NmArgs a, double k) {
    RecordingCallbacks record;
    a.method = 1;
    a.k_user = k;
    if (nm(a, record) != 1) return std::nullopt;
    CdArgs c;
    c.q = record.curve(1, 1).x;
    c.f = record.curve(1, 1).y;
    c.rmax = 10.0;
    c.dr = 0.01;
    c.density_choice = 1;
    if (cd(c, record) != 1 || record.densities.empty()) return std::nullopt;
    return record.densities.back();
}

std::optional<double> high_angle_constant(NmArgs a) {
    RecordingCallbacks record;
    a.method = 0;
    a.q_limit = 0.6 * a.q.back();
    if (nm(a, record) != 1 || record.constants.empty()) return std::nullopt;
    return record.constants.back();
}

std::string percent(std::optional<double> rho, double truth) {
    if (!rho) return "refused";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+.1f %%", 100.0 * (*rho / truth - 1.0));
    return buf;
}

std::optional<double> fitted(const NmArgs& a, Modification m, double r_min, double* k = nullptr,
                             double damping = 0.0) {
    RecordingCallbacks record;
    DensityFitArgs f;
    f.normalisation = a;
    f.transform.modification = m;
    f.transform.damping = damping;
    f.r_min = r_min;
    const std::optional<DensityFit> fit = fit_density(f, record);
    if (!fit) {
        for (const auto& e : record.errors) std::printf("    (%s / %s)\n", e[0].c_str(), e[2].c_str());
        return std::nullopt;
    }
    if (k) *k = fit->k;
    return fit->rho;
}

void row(const std::string& name, const ChainInput& in, double rho) {
    if (!in.errors.empty()) {
        std::printf("| %s | chain failed: %s |\n", name.c_str(), in.errors[0].c_str());
        return;
    }
    RecordingCallbacks record;
    const std::optional<double> k_high = high_angle_constant(in.nm);
    const std::optional<double> k_km = krogh_moe_constant(in.nm, rho, 0.0, record);
    double k_fit = 0.0;
    const std::optional<double> fit_none = fitted(in.nm, Modification::none, 1.0);
    const std::optional<double> fit_lorch = fitted(in.nm, Modification::lorch, 1.0);
    const std::optional<double> fit_auto = fitted(in.nm, Modification::lorch, 0.0, &k_fit);
    const std::optional<double> fit_damped =
        fitted(in.nm, Modification::exponential, 1.3, nullptr, 0.005);
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", name.c_str(),
                in.k > 0 ? percent(slope_density(in.nm, in.k), rho).c_str() : "n/a",
                k_high ? percent(slope_density(in.nm, *k_high), rho).c_str() : "refused",
                k_km ? percent(slope_density(in.nm, *k_km), rho).c_str() : "refused",
                percent(fit_none, rho).c_str(), percent(fit_lorch, rho).c_str(),
                percent(fit_auto, rho).c_str(), percent(fit_damped, rho).c_str(),
                in.k > 0 && fit_lorch ? percent(k_fit, in.k).c_str()
                                      : (k_km && fit_lorch ? percent(k_fit, *k_km).c_str() : "-"));
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("| data | slope, exact K | slope, high-angle K | slope, Krogh-Moe K | fit, no window"
                " | fit, Lorch | fit, Lorch, r_min from peak | fit, damping 0.005, r_min 1.3"
                " | K of the fit with r_min from peak |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (double q_max : {10.0, 15.0, 20.0, 30.0})
        for (double counts : {1e4, 1e5, 1e6}) {
            char name[64];
            std::snprintf(name, sizeof name, "model Qmax %g, %g counts", q_max, counts);
            row(name, model_chain(q_max, counts, 7), silica_glass_model().rho);
        }
    const char* env = std::getenv("QUOL_VALIDATION_DATA");
    const std::string dir = argc > 1 ? argv[1] : env ? env : "/work/shared/validation/data";
    const std::vector<MeasuredSet> sets = {
        {"SiO2 glass", dir + "/sio2_glass/SiO2.xy", dir + "/sio2_glass/SiO2_bkg.xy",
         {species_params(14, 1.0 / 3.0), species_params(8, 2.0 / 3.0)}, 0.3, 1.0, 14.4, 0.0662},
        {"Mg2SiO4 glass", dir + "/mg2sio4_glass/Mg2SiO4_ambient.xy",
         dir + "/mg2sio4_glass/Mg2SiO4_ambient_bkg.xy",
         {species_params(12, 2.0 / 7.0), species_params(14, 1.0 / 7.0), species_params(8, 4.0 / 7.0)},
         // Above about 20 A^-1 the pattern's tail is noise and detector edge
         // that swamps G(r) below 1 A under every window.
         0.1908, 1.0, 20.0, 0.0809},
        {"Ce70Al10Ni10Cu10 glass", dir + "/ce70_metallic_glass/Cerium.dat",
         dir + "/ce70_metallic_glass/background.xy",
         {species_params(58, 0.7), species_params(13, 0.1), species_params(28, 0.1),
          species_params(29, 0.1)},
         0.3, 0.927, 8.0, 0.03468},
        {"liquid Ga", dir + "/ga_liquid/example_data.dat", "", {species_params(31, 1.0)}, 0.2951,
         1.0, 12.5, 0.0526},
    };
    for (const MeasuredSet& s : sets) row(s.name, measured_chain(s), s.rho);
    return 0;
}
