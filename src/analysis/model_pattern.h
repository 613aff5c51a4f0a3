// The raw pattern a laboratory diffractometer would record from a structure
// model (reflection geometry, a monochromator whose polarisation factor is
// (1 + cos^2 2theta) / 2, a counting detector with dead time): the inverse of
// every correction the program applies. The sample's count rate is I_eu / K
// times the polarisation factor and the reflection absorption factor
// 1 - exp(-2 mu t / sin theta); the background (air scatter, not attenuated in
// reflection) is added, counting noise is applied to the counts, and finally
// the dead-time loss n / (1 + tau n).
#pragma once

#include <vector>

#include "analysis/structure_model.h"

struct PatternSetup {
    double lambda = 0.7107;      // Angstrom (Mo K-alpha1)
    double mu_t = 1.8;           // sample mu*t
    double dead_time = 1.0e-6;   // s
    double constant = 0.025;     // normalisation constant K, e.u. per count/s
    double count_time = 100.0;   // s per point
    double start = 3.0, step = 0.1, end = 150.0;  // 2theta, degrees
};

struct ModelPattern {
    std::vector<double> two_theta, raw, background;  // count rates, counts/s
};

// The sample's count rate at 2theta (degrees) before noise and dead time.
double model_sample_rate(const StructureModel& m, const PatternSetup& s, double two_theta);

// Air scatter near the direct beam plus a flat part, counts/s.
double model_background_rate(double two_theta);

// The pattern on the angles start, start + step, ... up to end; per point one
// deviate for the sample's counts, then one for the background's.
ModelPattern model_pattern(const StructureModel& m, const PatternSetup& s, CountingNoise& noise);
