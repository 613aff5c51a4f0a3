// Fast Fourier transforms of a power-of-two length, for convolutions (the
// chirp transform): radix 2 (Cooley & Tukey, Math. Comp. 19, 297, 1965).
// Neither transform reorders, since a convolution needs the transforms in no
// particular order: the forward one (decimation in frequency, Gentleman &
// Sande) leaves its result in bit-reversed order, and the inverse one
// (decimation in time) takes it in that order and ends in the natural one.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

class Fft {
public:
    // `length` a power of two.
    explicit Fft(std::size_t length);

    std::size_t length() const { return length_; }
    // a_k <- sum_m a_m exp(-2 pi i k m / L), in bit-reversed order of k.
    void forward(std::complex<double>* a) const;
    // a_m <- sum_k a_k exp(2 pi i k m / L) from bit-reversed order of k (no
    // 1 / L).
    void inverse(std::complex<double>* a) const;

private:
    std::size_t length_;
    // The twiddles of every stage in turn, each over consecutive places: the
    // stage of span 2h from h - 1 on, exp(-2 pi i k s / L) for k < h with
    // s = L / 2h.
    std::vector<std::complex<double>> twiddle_;
};
