/*
 * Carries the standard uncertainties of one run's input through the calculation stages. ErrorChain
 * starts from the raw sigma of the input curve, and each stage method (corrected, normalised,
 * bent, transformed) replaces the linear error state with that of the next stage, so the methods
 * must be called in chain order. normalised and transformed also keep the S(q) and pair-function
 * sigmas for later combinations. shell_values uses the chain to give each coordination shell its
 * number and error, and value_weights gives the numeric derivative of a derived value with respect
 * to each point.
 */
#include "errorchain.h"

#include <algorithm>
#include <cmath>

#include "analysis/bending_errors.h"
#include "analysis/coordination.h"
#include "analysis/correction_errors.h"
#include "analysis/normalisation_errors.h"
#include "analysis/pdf_errors.h"
#include "analysis/xray_weights.h"

// With estimated set, "counts", "cps" and "column" get "+estimate" (for example counts+estimate);
// any other source reads "estimate" alone.
std::string sigma_source_name(SigmaSource source, bool estimated) {
    const char* partly = estimated ? "+estimate" : "";
    switch (source) {
    case SigmaSource::counts: return std::string("counts") + partly;
    case SigmaSource::count_rate: return std::string("cps") + partly;
    case SigmaSource::file_column: return std::string("column") + partly;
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

RawSigma curve_sigma(const SigmaOption& option, const Curve& c) {
    SigmaSource source = option.source;
    // Without an explicit option, a curve with one sigma per point uses its file column and any
    // other curve uses the scatter estimate, so a file column of the wrong length is ignored.
    if (!option.given)
        source = c.sigma.size() == c.y.size() ? SigmaSource::file_column : SigmaSource::scatter_estimate;
    return raw_sigma(source, c.y, option.seconds, c.sigma);
}

ErrorChain::ErrorChain(const SigmaOption& option, const Curve& input) {
    RawSigma raw = curve_sigma(option, input);
    raw_ = std::move(raw.sigma);
    estimated_ = raw.estimated;
    seconds_ = option.seconds;
    // Records the source used later for background and cell curves: the scatter estimate once any
    // raw point was estimated, otherwise the given source, or the file column by default.
    source_ = estimated_ ? SigmaSource::scatter_estimate
                         : option.given ? option.source : SigmaSource::file_column;
}

LinearErrors& ErrorChain::current() {
    // The run's first calculation takes the raw points as independent.
    if (!current_) current_ = independent_errors(raw_, estimated_);
    return *current_;
}

void ErrorChain::corrected(const DrArgs& args, const Curve* background, const Curve* cell,
                           const std::vector<double>& grid) {
    RawErrors sigma;
    sigma.intensity = raw_;
    sigma.estimated = estimated_;
    // Background and cell are read with the input's source and seconds rather than a source chosen
    // separately for each curve.
    const SigmaOption same{true, source_, seconds_, {}};
    for (const auto& [c, into] : {std::pair{background, &sigma.background}, std::pair{cell, &sigma.cell}}) {
        if (!c) continue;
        RawSigma s = curve_sigma(same, *c);
        *into = std::move(s.sigma);
        // One estimated curve marks the whole result as estimated.
        sigma.estimated = sigma.estimated || s.estimated;
    }
    estimated_ = sigma.estimated;
    current_ = dr_errors(args, sigma, grid);
}

std::vector<double> ErrorChain::normalised(const NmArgs& args, double k) {
    NormalisedErrors n = nm_errors(args, k, current());
    // point_sigma is taken before n.s is moved into s_, which s_combination needs later.
    s_sigma_ = point_sigma(n.s);
    s_ = std::move(n.s);
    current_ = std::move(n.f);
    return s_sigma_;
}

void ErrorChain::bent(const ZdArgs& args) { current_ = zd_errors(args, current()); }

void ErrorChain::transformed(const CdArgs& args, const std::vector<double>& r,
                             const std::vector<double>& big_g, double rho) {
    cd_ = args;
    r_ = r;
    // Density weights exist only for density choice 1; they are kept for the shell errors and are
    // otherwise empty.
    density_weights_ = args.density_choice == 1 ? slope_density_weights(args, r) : std::vector<double>();
    const PairErrors p = cd_errors(args, r, big_g, rho, current(), density_weights_);
    big_g_sigma_ = p.big_g;
    g_sigma_ = p.g;
}

double ErrorChain::big_g_combination(const std::vector<double>& omega) const {
    // Valid only after transformed, which sets cd_, r_ and current_.
    return transform_sigma(cd_, r_, *current_, omega);
}

double ErrorChain::s_combination(const std::vector<double>& a) const {
    // Valid only after normalised has set s_.
    return combination_sigma(*s_, a);
}

std::vector<std::optional<ShellValue>> shell_values(const std::vector<ShellOption>& shells,
                                                    const std::vector<double>& r,
                                                    const std::vector<double>& big_g, double rho,
                                                    const ErrorChain& errors,
                                                    const std::vector<SpeciesParams>& species,
                                                    const std::vector<int>& species_z) {
    std::vector<std::optional<ShellValue>> values;
    for (const ShellOption& option : shells) {
        std::optional<ShellLimits> limits = ShellLimits{option.r1, option.r2};
        // Automatic shells take their limits from default_shell; when it finds none, the entry
        // stays empty so that values stays parallel to shells.
        if (option.automatic) limits = default_shell(r, big_g);
        if (!limits) {
            values.emplace_back();
            continue;
        }
        ShellValue v;
        v.r1 = limits->r1;
        v.r2 = limits->r2;
        // With a species pair given, n and error are divided by its X-ray weight at q = 0;
        // otherwise v.weight keeps its default.
        if (!option.first.empty()) {
            const int i = shell_species_index(option.first, species_z);
            const int j = shell_species_index(option.second, species_z);
            v.weight = xray_pair_weight(species, static_cast<std::size_t>(i),
                                        static_cast<std::size_t>(j), WeightFormFactors::zero_q);
        }
        v.n = shell_area(r, big_g, rho, *limits) / v.weight;
        v.error = errors.big_g_combination(shell_area_weights(r, *limits, errors.density_weights())) /
                  v.weight;
        values.push_back(v);
    }
    return values;
}

std::vector<double> value_weights(const std::vector<double>& y,
                                  std::optional<double> (*value)(const std::vector<double>& x,
                                                                 const std::vector<double>& y),
                                  const std::vector<double>& x) {
    std::vector<double> w(y.size(), 0.0);
    double scale = 0.0;
    for (double v : y) scale = std::max(scale, std::fabs(v));
    // The step is 1e-6 of the largest |y|, or 1e-6 when y is all zero; for example, a largest |y|
    // of 250 gives h = 2.5e-4.
    const double h = 1e-6 * (scale > 0.0 ? scale : 1.0);
    std::vector<double> moved = y;
    for (std::size_t j = 0; j < y.size(); ++j) {
        moved[j] = y[j] + h;
        const std::optional<double> up = value(x, moved);
        moved[j] = y[j] - h;
        const std::optional<double> down = value(x, moved);
        // Restored before the next point, so only one y moves at a time.
        moved[j] = y[j];
        // Central difference (up − down) / 2h; a point where either side gives no value keeps
        // weight 0.
        if (up && down) w[j] = (*up - *down) / (2.0 * h);
    }
    return w;
}
