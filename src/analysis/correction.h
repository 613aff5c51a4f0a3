// Raw data correction: the measured pattern to the corrected intensity on an
// equidistant Q grid, stored as curve (0, 3).
#pragma once

#include <ostream>
#include <vector>

#include "analysis/callbacks.h"

struct DrArgs {
    double lambda = 0.0;     // wavelength, Angstrom
    double mu_sample = 0.0;  // sample absorption mu*t (mu times the diameter, 2 mu R, for a capillary)
    double mu_cell = 0.0;    // substrate/cell absorption
    double dead_time = 0.0;  // detector dead time, s
    int geometry = 1;        // 1 reflection, 2 transmission, 3 capillary
    int polarisation = 1;    // 1 in-house/circular, 2 synchrotron/linear
    int data_type = 1;       // 1 abscissa 2theta in degrees, 2 abscissa Q
    int compton = 1;         // Compton choice, written to the trace only
    int smoothing = 0;       // 1 slight, 2 moderate, 3 heavy, anything else none
    int mode = 0;            // 0 none, 1 background, 2 substrate/cell, 3 both
    std::vector<double> x, intensity;  // raw data (the last point is not used)
    std::vector<double> background;    // ordinates, used in modes 1 and 3
    std::vector<double> cell;          // ordinates, used in modes 2 and 3
    // Their abscissae, in the unit of x. A set given without them, or with
    // the sample's own (same_abscissae), is subtracted point by point;
    // another is interpolated onto the sample's abscissae by the cubic
    // spline of the correction, and refused when the sample reaches beyond
    // its first or last abscissa.
    std::vector<double> background_x, cell_x;
    std::ostream* trace = nullptr;     // diagnostic trace; nullptr discards it
};

// True when `set_x` holds the first `used` abscissae of the sample, each
// within 1e-9 of it relative to its size.
bool same_abscissae(const std::vector<double>& sample_x, const std::vector<double>& set_x,
                    std::size_t used);

// Corrects the first n - 1 raw points (n the number of raw points) and stores
// "Corrected data - Q" with cb.save_curve(M, q, y, 0, 3); returns 1. The grid
// starts at the first Q and steps by the first Q step rounded to 0.001
// 1/Angstrom (0.001 when it rounds to 0); it ends at the last corrected Q.
// Returns 0 after a three-line error, storing nothing, for fewer than 3 raw
// points, for a background or cell set that the mode uses and that holds
// fewer points than are corrected or, given on other abscissae, does not
// cover the sample's (or whose abscissae do not increase), for Q values that do not increase, for a
// result that is not finite (naming the step that made it so), for arrays
// that would need more than cb.memory_limit() and when memory runs out. The
// trace is written unless the input is refused before the correction starts.
int dr(const DrArgs& args, CoreCallbacks& cb);

// The corrected points preceded by the straight line from the origin through
// the first point, sampled with the first angle step up to at most two steps
// below the first angle (at most 2000 points, the origin with intensity 0).
struct ExtendedSet {
    std::vector<double> two_theta, intensity;
    int prefix = 0;  // points added before the corrected ones
};
// Angles in the unit of arc; needs at least two points.
ExtendedSet extend_to_zero(const std::vector<double>& two_theta,
                           const std::vector<double>& intensity);

// The transmission factor of a cylindrical sample (capillary): the share of
// the beam scattered at 2theta (theta in the unit of arc) that leaves the
// sample, for m = mu times the diameter. The absorption correction divides by
// it. Its leading factor exp(-0.8488 m) is the small-absorption limit
// 1 - (16/(3 pi)) mu R, 16R/(3 pi) being the mean path in and out of a
// cylinder of radius R; the quadratic terms follow the slow rise with the
// angle. It stays within 0.5 % of the cylinder integral (Paalman & Pings,
// J. Appl. Phys. 33, 2635, 1962) for m up to 1.
double capillary_transmission(double m, double theta);

// Steps of the correction that its error propagation follows.
// The scattering angle 2theta in the unit of arc of a raw abscissa.
double scattering_angle(const DrArgs& args, double x);
// The width of the Savitzky-Golay filter of a smoothing level: 1 slight (5
// points), 2 moderate (9 points), 3 heavy (7 points), 0 for none.
int smoothing_width(int level);
// The derivatives of a corrected point with respect to its raw intensity,
// background and cell values (count rates), at those values.
struct PointSensitivity {
    double intensity = 0.0, background = 0.0, cell = 0.0;
};
PointSensitivity corrected_sensitivity(const DrArgs& args, double two_theta, double intensity,
                                       double background, double cell);
