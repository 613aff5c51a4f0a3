// Sine and cosine sums between two equidistant grids by the chirp z-transform
// (Bluestein, IEEE Trans. Audio Electroacoust. 18, 451, 1970; Rabiner, Schafer
// & Rader, Bell Syst. Tech. J. 48, 1249, 1969): the products r_j q_i =
// r_j q_0 + r_0 i dq + i j dr dq, and i j = (i^2 + j^2 - (j - i)^2) / 2 turns
// the sum over i into a convolution, done with fast Fourier transforms in
// O(L log L) for L >= n + count - 1 instead of n * count terms.
//
// For the error propagation, where many weight vectors go through the same
// pair of grids: a sum costs two transforms of length L, and the rounding
// stays near 1e-16 * log2(L) of sum |w|, far below what a standard deviation
// shows. The published G(r) keeps its own direct sums (sine_transform.h).
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

#include "analysis/fft.h"

class ChirpTransform {
public:
    // Inputs at q_i = q0 + i * dq (i < n), outputs at r_j = r0 + j * dr
    // (j < count).
    ChirpTransform(double q0, double dq, std::size_t n, double r0, double dr, std::size_t count);

    // out[j] = sum_i w[i] sin(r_j q_i), and the same with cos. The object
    // keeps its working storage between the sums (a transform's worth, which
    // would otherwise be taken from the system and cleared each time), so one
    // object serves one thread at a time.
    std::vector<double> sine(const double* w) const;
    std::vector<double> cosine(const double* w) const;

    // out[j] = sum_i w[i] cos(r_j (origin + i dq)) over m points, m not
    // bound to n: shifting the inputs by x multiplies the sums at r_j by
    // exp(i r_j x), so the points go through the same transform in blocks of
    // n, each block's sums turned through the phase of its offset.
    std::vector<double> cosine(const double* w, std::size_t m, double origin) const;

private:
    // Leaves sum_i w[i] exp(i r_j q_i) over i < m <= n in work_[j], j < count.
    void sums(const double* w, std::size_t m) const;

    double q0_, dq_, r0_, dr_;
    std::size_t n_, count_, length_;
    Fft fft_;
    std::vector<std::complex<double>> in_chirp_;   // exp(i (r0 q_i + a i^2 / 2))
    std::vector<std::complex<double>> out_chirp_;  // exp(i (r_j q0 + a j^2 / 2)) / L
    std::vector<std::complex<double>> kernel_;     // transform of exp(-i a m^2 / 2)
    mutable std::vector<std::complex<double>> work_;
};

// True when x[i] = x[0] + i * step for every i, step taken from the ends,
// within `tolerance` in absolute terms.
bool equidistant(const double* x, std::size_t n, double tolerance);
