/*
 * Propagates intensity errors to Q[S(Q)-1] and S(Q). Each point's error is scaled by K times the
 * gain Q / |<f>|². When K depends on the intensities, a global mode for K's own error is added.
 * S's errors are F's divided by Q, with the first point's set to zero.
 */
#include "analysis/normalisation_errors.h"

#include <cstddef>
#include <utility>

std::vector<double> high_angle_derivative(const NmArgs& a, double k) {
    std::vector<double> d(a.q.size(), 0.0);
    double measured = 0.0;
    for (std::size_t i = 0; i < a.q.size(); ++i)
        if (a.q[i] >= a.q_limit) measured += a.intensity[i] + a.additive;
    for (std::size_t i = 0; i < a.q.size(); ++i)
        if (a.q[i] >= a.q_limit) d[i] = -k / measured;
    return d;
}

NormalisedErrors nm_errors(const NmArgs& a, double k, LinearErrors intensity,
                           const std::vector<double>& dk_dintensity) {
    const std::size_t n = a.q.size();
    std::vector<double> dk = dk_dintensity;
    // A derivative of any other length, the default empty one included, is replaced: trial and
    // error gets no K error, and every other method gets the high-angle derivative.
    if (dk.size() != n) dk = a.method == 1 ? std::vector<double>() : high_angle_derivative(a, k);
    // K's weights over the sources, from the intensity's rows before they
    // are scaled into F's.
    const std::vector<double> dk_sources = dk.empty() ? std::vector<double>() : source_weights(intensity, dk);

    const std::vector<double> gain = normalisation_gain(a);
    NormalisedErrors out;
    std::vector<double> factor(n);
    for (std::size_t i = 0; i < n; ++i) factor[i] = gain[i] * k;
    scale_points(intensity, factor);
    out.f = std::move(intensity);
    if (!dk.empty()) {
        std::vector<double> shape(n);
        for (std::size_t i = 0; i < n; ++i) shape[i] = gain[i] * (a.intensity[i] + a.additive);
        add_mode(out.f, std::move(shape), dk_sources);
    }
    // A zero factor at the first point matches nm forcing S there to 0.
    for (std::size_t i = 0; i < n; ++i) factor[i] = i == 0 ? 0.0 : 1.0 / a.q[i];
    out.s = scaled_points(out.f, factor);
    return out;
}
