// Small valid inputs of each calculation, for the tests of how they fail.
#pragma once

#include <cmath>

#include "analysis/bending.h"
#include "analysis/correction.h"
#include "analysis/normalisation.h"
#include "analysis/pdf.h"

// One species (Z = 14) over 800 points, Q from 0 to 7.99; the intensity stays between 290 and 310,
// and q_limit 5 lies inside the range.
inline NmArgs nm_input() {
    NmArgs a;
    a.species = {species_params(14, 1.0)};
    a.lambda = 0.7107;
    a.q_limit = 5.0;
    for (int i = 0; i < 800; ++i) {
        a.q.push_back(0.01 * i);
        a.intensity.push_back(300.0 + 10.0 * std::sin(0.01 * i));
    }
    return a;
}

// 2000 points, x from 0 to 19.99, so q_bend 12 falls within them.
inline ZdArgs zd_input() {
    ZdArgs a;
    a.q_bend = 12.0;
    for (int i = 0; i < 2000; ++i) {
        a.x.push_back(0.01 * i);
        a.y.push_back(std::sin(0.01 * i));
    }
    return a;
}

// 1500 points up to Q = 14.99, where the envelope exp(-0.01 Q^2) has fallen to about 0.106.
inline CdArgs cd_input() {
    CdArgs a;
    a.rmax = 10.0;
    a.dr = 0.01;
    a.rho_exp = 0.07;
    for (int i = 0; i < 1500; ++i) {
        const double q = 0.01 * i;
        a.q.push_back(q);
        a.f.push_back(2.0 * std::exp(-0.01 * q * q) * std::sin(1.6 * q));
    }
    return a;
}

// 300 points, x from 5 to 154.5 in steps of 0.5, with the intensity falling from 1000 to 701.
inline DrArgs dr_input() {
    DrArgs a;
    a.lambda = 0.7107;
    a.mu_sample = 1.0;
    for (int i = 0; i < 300; ++i) {
        a.x.push_back(5.0 + 0.5 * i);
        a.intensity.push_back(1000.0 - i);
    }
    return a;
}
