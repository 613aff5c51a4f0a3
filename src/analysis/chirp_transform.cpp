/*
 * Computes weighted sine and cosine sums between two equidistant grids with fast Fourier
 * transforms. The constructor works out, once for each pair of grids, the input chirp, the output
 * chirp and the transform of the kernel. sums then pads the chirped weights and convolves them
 * with the kernel through a forward transform, a product and an inverse transform. It applies the
 * output chirp and leaves the result in the shared work_ buffer. sine and cosine read the
 * imaginary or real part of work_ straight after each call, since the next call overwrites it.
 */
#include "analysis/chirp_transform.h"

#include <algorithm>
#include <cmath>

namespace {

using Complex = std::complex<double>;

// The smallest power of two not below n: 149 gives 256, and n = 0 gives 1.
std::size_t power_of_two_at_least(std::size_t n) {
    std::size_t l = 1;
    while (l < n) l <<= 1;
    return l;
}

Complex unit(double phase) { return {std::cos(phase), std::sin(phase)}; }

// a * b written out: the library's operator* checks for infinities on every
// product, which the transform never meets.
Complex times(Complex a, Complex b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

}  // namespace

// The length has room for every lag j - i from -(n - 1) to count - 1 without wrapping: n = 100 and
// count = 50 need 149 slots and take L = 256.
ChirpTransform::ChirpTransform(double q0, double dq, std::size_t n, double r0, double dr,
                               std::size_t count)
    : q0_(q0), dq_(dq), r0_(r0), dr_(dr), n_(n), count_(count),
      length_(power_of_two_at_least(n + count > 1 ? n + count - 1 : 1)), fft_(length_) {
    const double a = dr * dq;
    // i^2 and m^2 are exact in double up to 2^53: the phases lose only the
    // rounding of one product each.
    const auto half_square = [a](std::size_t i) {
        const double d = static_cast<double>(i);
        return 0.5 * a * (d * d);
    };
    in_chirp_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        in_chirp_[i] = unit(r0 * (q0 + static_cast<double>(i) * dq) + half_square(i));
    out_chirp_.resize(count);
    for (std::size_t j = 0; j < count; ++j)
        out_chirp_[j] = unit(static_cast<double>(j) * dr * q0 + half_square(j)) /
                        static_cast<double>(length_);
    // exp(-i a m^2 / 2), which with outputs from r = 0 (as G(r) has them) is
    // the conjugate of the input chirp, bit for bit (sin is odd, cos even).
    const auto kernel_at = [&](std::size_t m) {
        // in_chirp_ holds only n entries, so lags from n upward always go through unit.
        return r0 == 0.0 && m < n ? std::conj(in_chirp_[m]) : unit(-half_square(m));
    };
    kernel_.assign(length_, Complex{});
    for (std::size_t m = 0; m < count; ++m) kernel_[m] = kernel_at(m);
    // A negative lag -m is stored at L - m in the circular buffer. Because L >= n + count - 1,
    // these slots lie at count or above and never overlap the positive lags. The kernel is even in
    // m, so -m takes the value of m.
    for (std::size_t m = 1; m < n; ++m) kernel_[length_ - m] = kernel_at(m);
    fft_.forward(kernel_.data());
}

void ChirpTransform::sums(const double* w, std::size_t m) const {
    std::vector<Complex>& b = work_;
    b.resize(length_);
    for (std::size_t i = 0; i < m; ++i) b[i] = w[i] * in_chirp_[i];
    // Clears the rest of the buffer, which still holds the previous call's values. This includes
    // the part past the last weight when a block has m < n.
    std::fill(b.begin() + static_cast<std::ptrdiff_t>(m), b.end(), Complex{});
    fft_.forward(b.data());
    for (std::size_t k = 0; k < length_; ++k) b[k] = times(b[k], kernel_[k]);
    fft_.inverse(b.data());
    // Only the first count entries are results; the rest of work_ stays as the inverse transform
    // left it.
    for (std::size_t j = 0; j < count_; ++j) b[j] = times(b[j], out_chirp_[j]);
}

std::vector<double> ChirpTransform::sine(const double* w) const {
    sums(w, n_);
    std::vector<double> out(count_);
    for (std::size_t j = 0; j < count_; ++j) out[j] = work_[j].imag();
    return out;
}

std::vector<double> ChirpTransform::cosine(const double* w) const {
    sums(w, n_);
    std::vector<double> out(count_);
    for (std::size_t j = 0; j < count_; ++j) out[j] = work_[j].real();
    return out;
}

std::vector<double> ChirpTransform::cosine(const double* w, std::size_t m, double origin) const {
    std::vector<double> out(count_, 0.0);
    // With n_ = 0 the block loop below would never advance.
    if (n_ == 0) return out;
    // For example, m = 250 and n = 100 give blocks starting at 0, 100 and 200, with 100, 100 and
    // 50 points.
    for (std::size_t first = 0; first < m; first += n_) {
        sums(w + first, std::min(n_, m - first));
        // Block point i lies at origin + (first + i) dq, which is q_i plus this offset, so its
        // sums take the factor exp(i r_j offset).
        const double offset = origin + static_cast<double>(first) * dq_ - q0_;
        for (std::size_t j = 0; j < count_; ++j) {
            const double r = r0_ + static_cast<double>(j) * dr_;
            out[j] += times(work_[j], unit(r * offset)).real();
        }
    }
    return out;
}

bool equidistant(const double* x, std::size_t n, double tolerance) {
    // Any one or two points fit the line through the ends.
    if (n < 3) return true;
    const double step = (x[n - 1] - x[0]) / static_cast<double>(n - 1);
    // The comparison is negated so that a NaN deviation fails. For example, x = 0, 1, 2.1, 3 gives
    // step 1 and fails at i = 2 for any tolerance below 0.1.
    for (std::size_t i = 2; i < n; ++i)
        if (!(std::fabs(x[i] - (x[0] + static_cast<double>(i) * step)) <= tolerance)) return false;
    return true;
}
