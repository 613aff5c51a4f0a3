#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "analysis/fft.h"

namespace {

using Complex = std::complex<double>;

std::size_t bit_reversed(std::size_t k, std::size_t length) {
    std::size_t r = 0;
    for (std::size_t bit = 1; bit < length; bit <<= 1) r = (r << 1) | ((k & bit) ? 1 : 0);
    return r;
}

// The forward transform against the sums written out (in bit-reversed
// order), and the inverse back to L times the input, for lengths below the
// two stages done together, around the cache block of 2048 values (stages
// done block by block, then across the array) and above it.
TEST(Fft, MatchesTheDiscreteTransformAndInvertsIt) {
    std::mt19937 engine(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (const std::size_t l : {1u, 2u, 4u, 8u, 64u, 2048u, 4096u, 16384u}) {
        std::vector<Complex> x(l);
        for (Complex& v : x) v = {u(engine), u(engine)};
        const Fft fft(l);
        std::vector<Complex> a = x;
        fft.forward(a.data());
        const double tolerance = 1e-13 * std::sqrt(static_cast<double>(l)) * std::log2(2.0 * l);
        for (std::size_t k = 0; k < l; k += 1 + l / 40) {
            Complex sum = 0.0;
            for (std::size_t m = 0; m < l; ++m)
                sum += x[m] * std::polar(1.0, -2.0 * M_PI * static_cast<double>((k * m) % l) / l);
            const Complex got = a[bit_reversed(k, l)];
            EXPECT_NEAR(got.real(), sum.real(), tolerance) << "L = " << l << ", k = " << k;
            EXPECT_NEAR(got.imag(), sum.imag(), tolerance) << "L = " << l << ", k = " << k;
        }
        fft.inverse(a.data());
        for (std::size_t m = 0; m < l; ++m) {
            EXPECT_NEAR(a[m].real() / l, x[m].real(), 1e-14 * std::log2(2.0 * l)) << "L = " << l;
            EXPECT_NEAR(a[m].imag() / l, x[m].imag(), 1e-14 * std::log2(2.0 * l)) << "L = " << l;
        }
    }
}

}  // namespace
