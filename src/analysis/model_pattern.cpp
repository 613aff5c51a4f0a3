/*
 * Simulates the raw and background count rates of a pattern from a structure model. At each angle,
 * the sample rate (electron units over the constant, times polarisation and absorption) plus the
 * air background passes through counting noise and the dead-time loss, and then the background
 * alone does the same. The noise object is drawn from in this fixed order at every point, so its
 * sequence of deviates decides the result.
 */
#include "analysis/model_pattern.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// The count rate a dead-time-limited detector reports for a true rate.
double measured(double rate, const PatternSetup& s, CountingNoise& noise) {
    // The noise acts on the counts collected in count_time, and dividing by count_time turns them
    // back into a rate. The dead-time loss is applied only after that.
    const double noisy = noise.counted(rate * s.count_time) / s.count_time;
    return noisy / (1.0 + s.dead_time * noisy);
}

}  // namespace

double model_sample_rate(const StructureModel& m, const PatternSetup& s, double two_theta) {
    // θ in radians is half of 2θ in degrees.
    const double theta = 0.5 * two_theta * kPi / 180.0;
    const double q = 4.0 * kPi * std::sin(theta) / s.lambda;
    const double polarisation = 0.5 * (1.0 + std::cos(2.0 * theta) * std::cos(2.0 * theta));
    const double absorption = 1.0 - std::exp(-2.0 * s.mu_t / std::sin(theta));
    return model_electron_units(m, q, std::sin(theta), s.lambda) / s.constant * polarisation *
           absorption;
}

double model_background_rate(double two_theta) {
    return 300.0 * std::exp(-two_theta / 4.0) + 4.0 + 0.01 * two_theta;
}

ModelPattern model_pattern(const StructureModel& m, const PatternSetup& s, CountingNoise& noise) {
    ModelPattern p;
    // lround absorbs a step that is not exact in binary: with start 3, end 150 and step 0.1 there
    // are 1470 intervals, giving 1471 points.
    const int n = static_cast<int>(std::lround((s.end - s.start) / s.step)) + 1;
    for (int i = 0; i < n; ++i) {
        const double two_theta = s.start + s.step * i;
        const double air = model_background_rate(two_theta);
        p.two_theta.push_back(two_theta);
        p.raw.push_back(measured(model_sample_rate(m, s, two_theta) + air, s, noise));
        p.background.push_back(measured(air, s, noise));
    }
    return p;
}
