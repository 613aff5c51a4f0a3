// A diffraction pattern of a known structure, for driving the whole analysis
// from the interface: silicon with a first shell of 4 neighbours at 2.35 Å,
// a second of 1.2 at 3.5 Å and no atom closer than about 2.9 Å otherwise, at
// a number density of 0.05 atoms/Å³. The measured intensity is the
// independent scattering times S(Q) over the normalisation constant, plus a
// flat background; the sample is thick (no absorption correction left) and
// measured with linear polarisation, Compton scattering out.
#pragma once

#include <cmath>
#include <sstream>
#include <string>

#include "analysis/tables.h"

namespace pattern {

constexpr double kDensity = 0.05;
constexpr double kFirstShell = 2.35;
constexpr double kConstant = 0.01;  // normalisation constant of the intensities
constexpr double kBackground = 50.0;
constexpr double kQmin = 0.5;
constexpr double kQstep = 0.02;
constexpr int kPoints = 776;  // Q from 0.5 to 16
constexpr double kFp = 0.2, kFpp = 0.3;  // anomalous factors typed into the settings

struct shell {
    double r, n, sigma;
};
constexpr shell kShells[2] = {{kFirstShell, 4.0, 0.08}, {3.5, 1.2, 0.25}};
constexpr double kExclusion = 2.9;  // radius of the hole around an atom
constexpr double kEdge = 0.2;       // width of its edge

inline double q_at(int i) { return kQmin + kQstep * i; }

// Q[S(Q)-1] of the model.
inline double reduced(double q) {
    double f = 0.0;
    for (const shell& s : kShells)
        f += s.n / s.r * std::sin(q * s.r) * std::exp(-s.sigma * s.sigma * q * q / 2);
    const double qr = q * kExclusion;
    f -= 4 * pi * kDensity * (std::sin(qr) - qr * std::cos(qr)) / (q * q) *
         std::exp(-kEdge * kEdge * q * q / 2);
    return f;
}

inline double structure_factor(double q) { return 1.0 + reduced(q) / q; }

// |f|² of silicon with its anomalous factors, the only species.
inline double independent(double q) {
    const double s = q / kFourPi;
    const int z = 13;  // column of silicon
    double f = rxparameters[10][z] + kFp;
    for (int k = 0; k < 5; ++k) f += rxparameters[k][z] * std::exp(-rxparameters[5 + k][z] * s * s);
    return f * f + kFpp * kFpp;
}

inline double sample_intensity(double q) {
    return independent(q) * structure_factor(q) / kConstant + kBackground;
}

// Two columns, Q then the value, one point per line.
template <typename F>
std::string columns(F value) {
    std::ostringstream out;
    out.precision(10);
    for (int i = 0; i < kPoints; ++i) out << q_at(i) << " " << value(q_at(i)) << "\n";
    return out.str();
}

}  // namespace pattern
