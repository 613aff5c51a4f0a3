/*
 * Gives each raw value a standard deviation: from Poisson statistics on counts or count rates,
 * from a supplied column, or estimated from the point-to-point scatter. raw_sigma picks the
 * source, and falls back to the scatter estimate, flagged as estimated, when no usable column is
 * given.
 */
#include "analysis/raw_sigma.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr std::size_t kHalfWindow = 10;

}  // namespace

std::vector<double> poisson_sigma(const std::vector<double>& counts) {
    std::vector<double> sigma(counts.size());
    // Zero or negative counts still get sigma 1.
    for (std::size_t i = 0; i < counts.size(); ++i) sigma[i] = std::sqrt(std::max(counts[i], 1.0));
    return sigma;
}

std::vector<double> count_rate_sigma(const std::vector<double>& rate, double seconds) {
    std::vector<double> sigma(rate.size());
    for (std::size_t i = 0; i < rate.size(); ++i)
        sigma[i] = std::sqrt(std::max(rate[i] * seconds, 1.0)) / seconds;
    return sigma;
}

std::vector<double> scatter_sigma(const std::vector<double>& y) {
    const std::size_t n = y.size();
    std::vector<double> sigma(n, 0.0);
    if (n < 3) return sigma;
    // Squared second differences of the interior points, with running sums.
    std::vector<double> sums(n - 1, 0.0);  // sums[i] = sum of d^2 over interior points 1..i
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double d = y[i] - 0.5 * (y[i - 1] + y[i + 1]);
        // sums[0] stays 0, so a window starting at interior point 1 can subtract sums[b - 1].
        sums[i] = sums[i - 1] + d * d;
    }
    const std::size_t interior = n - 2;
    const std::size_t width = std::min(2 * kHalfWindow + 1, interior);
    for (std::size_t i = 0; i < n; ++i) {
        // Window of interior points [b, b + width) centred on i where it fits.
        const std::size_t centre = std::clamp<std::size_t>(i, 1, n - 2);
        std::size_t b = centre > kHalfWindow ? centre - kHalfWindow : 1;
        // Near the end the window is pushed back to end at point n - 2. For example, with n = 8
        // the width is 6, b becomes 1 and the window covers points 1..6.
        b = std::min(b, n - 1 - width);
        const double mean = (sums[b + width - 1] - sums[b - 1]) / static_cast<double>(width);
        sigma[i] = std::sqrt(mean / 1.5);
    }
    return sigma;
}

RawSigma raw_sigma(SigmaSource source, const std::vector<double>& y, double seconds,
                   const std::vector<double>& column) {
    switch (source) {
    case SigmaSource::counts:
        return {poisson_sigma(y), false};
    case SigmaSource::count_rate:
        return {count_rate_sigma(y, seconds), false};
    case SigmaSource::file_column:
        if (column.size() == y.size()) return {column, false};
        break;
    case SigmaSource::scatter_estimate:
        break;
    }
    // Both scatter_estimate and a file_column of the wrong length end up here.
    return {scatter_sigma(y), true};
}
