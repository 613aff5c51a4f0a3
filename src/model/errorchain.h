// The standard deviations of the results of the analysis chain, propagated to
// first order from those of the raw points through every calculation that
// runs (analysis/linear_errors.h), and the coordination numbers of shells
// with theirs. quol-batch and the desktop program feed it the same arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/bending.h"
#include "analysis/correction.h"
#include "analysis/density_fit.h"
#include "analysis/linear_errors.h"
#include "analysis/normalisation.h"
#include "analysis/pdf.h"
#include "analysis/raw_sigma.h"
#include "model/shells.h"

namespace model {

// The source of the raw sigma as the summary names it: "counts", "cps",
// "column" or "estimate" (from the point-to-point scatter); with `estimated`,
// a known source whose background or cell sigma was estimated gets
// "+estimate".
std::string sigma_source_name(SigmaSource source, bool estimated = false);
// The same for the result files: "from the counting statistics (counts)"...
std::string sigma_source_text(SigmaSource source, bool estimated = false);

// The sigma of the raw values y (an input, background or cell) from the
// chosen source; not given: the file's third column (`column`) when it has
// one, else the scatter estimate.
RawSigma curve_sigma(const sigma_choice& choice, const std::vector<double>& y,
                     const std::vector<double>& column);

// Feeds the calculations' arguments in chain order, from the run's first one.
class ErrorChain {
public:
    // `column`: the input file's third column, empty when it has none.
    ErrorChain(const sigma_choice& choice, const std::vector<double>& input,
               const std::vector<double>& column);

    // The source of the raw sigma (of the input), and whether any of it (the
    // input's, the background's or the cell's) is the scatter estimate.
    SigmaSource source() const { return source_; }
    bool estimated() const { return estimated_; }

    // The background and cell (when args.mode subtracts them) with their
    // files' third columns.
    void corrected(const DrArgs& args, const std::vector<double>& background_column,
                   const std::vector<double>& cell_column, const std::vector<double>& grid);
    // Returns the sigma of S(Q). `found`: the derivatives of a constant the
    // sum rule or the low-r fit found, and of the fitted density, with
    // respect to each intensity of args (model/normalise.h); empty for the
    // high angle method, whose constant nm_errors follows itself, and for a
    // constant given.
    std::vector<double> normalised(const NmArgs& args, double k, const DensityFitDerivatives& found = {});
    void bent(const ZdArgs& args);
    // The sigma of G(r) and g(r) for cd's results on the distances r; rho is
    // the density g(r) used: the low-r fit's with `fitted_density`.
    void transformed(const CdArgs& args, const std::vector<double>& r,
                     const std::vector<double>& big_g, double rho, bool fitted_density = false);

    const std::vector<double>& big_g_sigma() const { return big_g_sigma_; }
    const std::vector<double>& g_sigma() const { return g_sigma_; }
    const std::vector<double>& s_sigma() const { return s_sigma_; }

    // The standard deviation of sum_j omega_j G(r_j) (after transformed).
    double big_g_combination(const std::vector<double>& omega) const;
    // That of sum_i a_i S(Q_i) (after normalised).
    double s_combination(const std::vector<double>& a) const;
    // The standard deviation of sum_j omega_j G(r_j) + c rho, rho the
    // density g(r) used (after transformed): c = 0 unless it was found from
    // the data.
    double with_density(const std::vector<double>& omega, double c) const;
    // The standard deviation of the running coordination number N(r_j) on
    // every distance (after transformed), the density's own included.
    std::vector<double> running_coordination_sigma() const;
    // The counting errors of the constant (after normalised; 0 for one
    // given) and of the low-r fit's density (0 without the fit).
    double constant_sigma() const { return constant_sigma_; }
    double fitted_density_sigma() const { return fitted_density_sigma_; }

private:
    LinearErrors& current();

    SigmaSource source_;
    double seconds_ = 1.0;
    bool estimated_ = false;
    std::vector<double> raw_;
    std::optional<LinearErrors> current_;  // of the curve the last step passed on
    std::optional<LinearErrors> s_;
    double constant_sigma_ = 0.0, fitted_density_sigma_ = 0.0;
    std::vector<double> fitted_density_sources_;  // over the sources
    CdArgs cd_;
    std::vector<double> r_;
    std::vector<double> density_sources_;  // of the density g(r) used; empty: given
    std::vector<double> s_sigma_, big_g_sigma_, g_sigma_;
};

// The value of `shell` on G(r) (distances r, density rho), with its error
// from `errors` (after transformed) when given. `species` and `q` give the
// X-ray weights of pairs (`q`: the measured Q values, for
// WeightFormFactors::measured_range). None when its limits cannot be found
// (auto without a first peak) or its pair names no species.
std::optional<shell_value> shell_on(const coordination_shell& shell, const std::vector<double>& r,
                                    const std::vector<double>& big_g, double rho,
                                    const std::vector<SpeciesParams>& species,
                                    WeightFormFactors form_factors, const std::vector<double>& q,
                                    const ErrorChain* errors);

// The first-order weights d value / d y_j of a value computed from y (a peak
// position), by central differences: the value must be a smooth function of
// each y_j near y (a fit over a set of points that small changes keep).
std::vector<double> value_weights(const std::vector<double>& y,
                                  std::optional<double> (*value)(const std::vector<double>& x,
                                                                 const std::vector<double>& y),
                                  const std::vector<double>& x);

}  // namespace model
