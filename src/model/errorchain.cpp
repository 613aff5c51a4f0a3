/*
 * Propagates the uncertainties of the raw points through the calculations in run order. ErrorChain
 * keeps the current linear errors in current_, which corrected, normalised, bent and transformed
 * each replace in turn. s_combination needs normalised to have run first. big_g_combination,
 * with_density and running_coordination_sigma need transformed, which stores the window arguments
 * and the r grid. shell_on computes a coordination number and, when the chain has G(r) errors, its
 * uncertainty.
 */
#include "model/errorchain.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/bending_errors.h"
#include "analysis/coordination.h"
#include "analysis/correction_errors.h"
#include "analysis/normalisation_errors.h"
#include "analysis/pdf_errors.h"
#include "analysis/xray_weights.h"

namespace model {

std::string sigma_source_name(SigmaSource source, bool estimated) {
    // Suffix used when part of the set was estimated: counts with an estimate gives
    // "counts+estimate".
    const char* partly = estimated ? "+estimate" : "";
    switch (source) {
    case SigmaSource::counts: return std::string("counts") + partly;
    case SigmaSource::count_rate: return std::string("cps") + partly;
    case SigmaSource::file_column: return std::string("column") + partly;
    // Any other source is a pure estimate and has no suffix.
    default: return "estimate";
    }
}

std::string sigma_source_text(SigmaSource source, bool estimated) {
    const char* partly = estimated ? ", the rest ESTIMATED from the point-to-point scatter" : "";
    switch (source) {
    case SigmaSource::counts: return std::string("from the counting statistics (counts)") + partly;
    case SigmaSource::count_rate: return std::string("from the counting statistics (counts per second)") + partly;
    case SigmaSource::file_column: return std::string("from the third column of the input files") + partly;
    default: return "ESTIMATED from the point-to-point scatter of the input";
    }
}

RawSigma curve_sigma(const sigma_choice& choice, const std::vector<double>& y,
                     const std::vector<double>& column) {
    SigmaSource source = choice.source;
    // With no choice given, a column matching y's length is used, otherwise an estimate: 100
    // points with a 100-value column use the column, and with 99 values they are estimated.
    if (!choice.given)
        source = column.size() == y.size() ? SigmaSource::file_column : SigmaSource::scatter_estimate;
    return raw_sigma(source, y, choice.seconds, column);
}

ErrorChain::ErrorChain(const sigma_choice& choice, const std::vector<double>& input,
                       const std::vector<double>& column) {
    RawSigma raw = curve_sigma(choice, input, column);
    raw_ = std::move(raw.sigma);
    estimated_ = raw.estimated;
    seconds_ = choice.seconds;
    // Any estimate marks the whole source as scatter_estimate; otherwise a given choice wins, and
    // the file column is the fallback.
    source_ = estimated_ ? SigmaSource::scatter_estimate
                         : choice.given ? choice.source : SigmaSource::file_column;
}

LinearErrors& ErrorChain::current() {
    // The run's first calculation takes the raw points as independent.
    if (!current_) current_ = independent_errors(raw_, estimated_);
    return *current_;
}

void ErrorChain::corrected(const DrArgs& args, const std::vector<double>& background_column,
                           const std::vector<double>& cell_column, const std::vector<double>& grid) {
    RawErrors sigma;
    sigma.intensity = raw_;
    sigma.estimated = estimated_;
    // Background and cell take the raw data's source and seconds, marked as given so their own
    // column lengths cannot change the source.
    const sigma_choice same{true, source_, seconds_};
    // Holds references, so the loop below writes straight into sigma.background or sigma.cell.
    struct Subtracted {
        bool used;
        const std::vector<double>& y;
        const std::vector<double>& column;
        std::vector<double>& into;
    };
    for (const Subtracted& c : {Subtracted{(args.mode & 1) != 0, args.background, background_column, sigma.background},
                                Subtracted{(args.mode & 2) != 0, args.cell, cell_column, sigma.cell}}) {
        if (!c.used) continue;
        RawSigma s = curve_sigma(same, c.y, c.column);
        c.into = std::move(s.sigma);
        sigma.estimated = sigma.estimated || s.estimated;
    }
    // Becomes true when any subtracted curve needed an estimate.
    estimated_ = sigma.estimated;
    // Replaces any earlier errors instead of building on current().
    current_ = dr_errors(args, sigma, grid);
}

std::vector<double> ErrorChain::normalised(const NmArgs& args, double k,
                                           const DensityFitDerivatives& found) {
    const LinearErrors& intensity = current();
    const auto sigma_of = [&intensity](const std::vector<double>& sources) {
        return std::sqrt(source_variance_of(intensity, sources));
    };
    fitted_density_sources_.clear();
    constant_sigma_ = fitted_density_sigma_ = 0.0;
    std::vector<double> dk = found.k;
    // If the fit gave no k derivative per q point, method 0 falls back to the high-angle
    // derivative; other methods keep constant_sigma_ at 0.
    if (dk.size() != args.q.size() && args.method == 0) dk = high_angle_derivative(args, k);
    if (dk.size() == args.q.size()) constant_sigma_ = sigma_of(source_weights(intensity, dk));
    if (found.rho.size() == args.q.size()) {
        fitted_density_sources_ = source_weights(intensity, found.rho);
        fitted_density_sigma_ = sigma_of(fitted_density_sources_);
    }
    // current() above has made current_ non-empty, so it can be moved here; it is replaced by the
    // F errors in the next lines.
    NormalisedErrors n = nm_errors(args, k, std::move(*current_), dk);
    s_sigma_ = point_sigma(n.s);
    s_ = std::move(n.s);
    current_ = std::move(n.f);
    return s_sigma_;
}

void ErrorChain::bent(const ZdArgs& args) { current_ = zd_errors(args, current()); }

void ErrorChain::transformed(const CdArgs& args, const std::vector<double>& r,
                             const std::vector<double>& big_g, double rho, bool fitted_density) {
    cd_ = args;
    r_ = r;
    density_sources_.clear();
    // Density sources come from the fit or, for density choice 1, from the slope of G(r).
    // Otherwise they stay empty, and later queries add no density term.
    if (fitted_density)
        density_sources_ = fitted_density_sources_;
    else if (args.density_choice == 1)
        density_sources_ = density_sources(args, r, current(), slope_density_weights(args, r));
    const PairErrors p = cd_errors(args, r, big_g, rho, current(), SourcedDensity{density_sources_});
    big_g_sigma_ = p.big_g;
    g_sigma_ = p.g;
}

double ErrorChain::big_g_combination(const std::vector<double>& omega) const {
    return transform_sigma(cd_, r_, *current_, omega);
}

double ErrorChain::with_density(const std::vector<double>& omega, double c) const {
    std::vector<double> s = source_weights(*current_, transform_weights(cd_, r_, omega));
    // The density term, scaled by c, is added only when its source count matches.
    if (density_sources_.size() == s.size())
        for (std::size_t k = 0; k < s.size(); ++k) s[k] += c * density_sources_[k];
    return std::sqrt(source_variance_of(*current_, s));
}

std::vector<double> ErrorChain::running_coordination_sigma() const {
    std::vector<double> sigma(r_.size(), 0.0);
    // With fewer than two distances there is no step to integrate, so every value is 0.
    if (!current_ || r_.size() < 2) return sigma;
    // N(r_j) = sum_k omega_k G(r_k) + 4/3 pi (r_j^3 - r_0^3) rho: its weights
    // over the transform's input grow by the two ends of each step, so that
    // each distance costs one short transform and one combination.
    std::vector<double> weights;
    std::vector<double> step(r_.size(), 0.0);
    for (std::size_t j = 1; j < r_.size(); ++j) {
        // Trapezoid rule: for r = 1.0 and 1.1, h is 0.05, so step[0] becomes 0.05 and step[1]
        // becomes 0.055.
        const double h = 0.5 * (r_[j] - r_[j - 1]);
        step[j - 1] = h * r_[j - 1];
        step[j] = h * r_[j];
        const std::vector<double> more = transform_weights(cd_, r_, step);
        // Clears both ends so the next step starts from an all-zero vector.
        step[j - 1] = step[j] = 0.0;
        if (weights.empty()) weights.assign(more.size(), 0.0);
        for (std::size_t i = 0; i < more.size(); ++i) weights[i] += more[i];
        std::vector<double> s = source_weights(*current_, weights);
        if (density_sources_.size() == s.size()) {
            // Volume of the shell from r_0 to r_j, matching the density part of N(r_j).
            const double volume = shell_volume({r_[0], r_[j]});
            for (std::size_t k = 0; k < s.size(); ++k) s[k] += volume * density_sources_[k];
        }
        // sigma[0] stays 0 because N at the first distance is an empty integral.
        sigma[j] = std::sqrt(source_variance_of(*current_, s));
    }
    return sigma;
}

double ErrorChain::s_combination(const std::vector<double>& a) const {
    return combination_sigma(*s_, a);
}

std::optional<shell_value> shell_on(const coordination_shell& shell, const std::vector<double>& r,
                                    const std::vector<double>& big_g, double rho,
                                    const std::vector<SpeciesParams>& species,
                                    WeightFormFactors form_factors, const std::vector<double>& q,
                                    const ErrorChain* errors) {
    std::optional<ShellLimits> limits = ShellLimits{shell.r1, shell.r2};
    // An automatic shell takes its limits from G(r), and may find none.
    if (shell.automatic) limits = default_shell(r, big_g);
    // Also rejects NaN limits, since !(r2 > r1) is then true.
    if (!limits || !(limits->r2 > limits->r1)) return std::nullopt;
    shell_value v;
    v.r1 = limits->r1;
    v.r2 = limits->r2;
    // When either species index is set, both must be valid; n is then divided by that pair's x-ray
    // weight.
    if (shell.i >= 0 || shell.j >= 0) {
        const auto n = static_cast<int>(species.size());
        if (shell.i < 0 || shell.j < 0 || shell.i >= n || shell.j >= n) return std::nullopt;
        v.weight = xray_pair_weight(species, static_cast<std::size_t>(shell.i),
                                    static_cast<std::size_t>(shell.j), form_factors, q);
    }
    v.n = shell_area(r, big_g, rho, *limits) / v.weight;
    // An error is given only after transformed has produced G(r) uncertainties.
    if (errors && !errors->big_g_sigma().empty()) {
        v.error = errors->with_density(shell_weights(r, *limits), shell_volume(*limits)) / v.weight;
        v.has_error = true;
        v.estimated = errors->estimated();
    }
    return v;
}

}  // namespace model
