#include "analysis/chirp_transform.h"

#include <algorithm>
#include <cmath>

namespace {

using Complex = std::complex<double>;

constexpr double kTwoPi = 6.283185307179586476925286766559;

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

// The convolution needs the transforms in no particular order, so neither
// transform reorders: the forward one (decimation in frequency, Gentleman &
// Sande) leaves its result in bit-reversed order, and the inverse one
// (decimation in time) takes it in that order and ends in the natural one.
// a.size() is a power of two; twiddle[k] = exp(-2 pi i k / L), k < L / 2, and
// the stage of span 2h takes every (L / 2h)-th. The two stages of span 4 and
// 2, whose twiddles are 1 and -i, go together without multiplications.
void forward_fft(std::vector<Complex>& a, const std::vector<Complex>& twiddle) {
    const std::size_t l = a.size();
    const std::size_t smallest = l >= 4 ? 4 : 1;
    for (std::size_t half = l >> 1, stride = 1; half >= smallest; half >>= 1, stride <<= 1) {
        for (std::size_t start = 0; start < l; start += 2 * half) {
            Complex* lo = a.data() + start;
            Complex* hi = lo + half;
            for (std::size_t k = 0; k < half; ++k) {
                const Complex u = lo[k], v = hi[k];
                lo[k] = {u.real() + v.real(), u.imag() + v.imag()};
                hi[k] = times({u.real() - v.real(), u.imag() - v.imag()}, twiddle[k * stride]);
            }
        }
    }
    if (l < 4) return;
    for (Complex* x = a.data(); x < a.data() + l; x += 4) {
        const Complex y0 = x[0] + x[2], y1 = x[1] + x[3], y2 = x[0] - x[2];
        const Complex d = x[1] - x[3];
        const Complex y3 = {d.imag(), -d.real()};  // times -i
        x[0] = y0 + y1;
        x[1] = y0 - y1;
        x[2] = y2 + y3;
        x[3] = y2 - y3;
    }
}

// The inverse (conjugate twiddles, no 1/L) from bit-reversed order.
void inverse_fft(std::vector<Complex>& a, const std::vector<Complex>& twiddle) {
    const std::size_t l = a.size();
    std::size_t half = 1, stride = l >> 1;
    if (l >= 4) {
        for (Complex* x = a.data(); x < a.data() + l; x += 4) {
            const Complex y0 = x[0] + x[1], y1 = x[0] - x[1], y2 = x[2] + x[3];
            const Complex d = x[2] - x[3];
            const Complex v1 = {-d.imag(), d.real()};  // times i
            x[0] = y0 + y2;
            x[2] = y0 - y2;
            x[1] = y1 + v1;
            x[3] = y1 - v1;
        }
        half = 4;
        stride = l >> 3;
    }
    for (; half < l; half <<= 1, stride >>= 1) {
        for (std::size_t start = 0; start < l; start += 2 * half) {
            Complex* lo = a.data() + start;
            Complex* hi = lo + half;
            for (std::size_t k = 0; k < half; ++k) {
                const Complex w = twiddle[k * stride];
                const double wr = w.real(), wi = -w.imag();
                const double vr = hi[k].real() * wr - hi[k].imag() * wi;
                const double vi = hi[k].real() * wi + hi[k].imag() * wr;
                const Complex u = lo[k];
                lo[k] = {u.real() + vr, u.imag() + vi};
                hi[k] = {u.real() - vr, u.imag() - vi};
            }
        }
    }
}

}  // namespace

ChirpTransform::ChirpTransform(double q0, double dq, std::size_t n, double r0, double dr,
                               std::size_t count)
    : q0_(q0), dq_(dq), r0_(r0), dr_(dr), n_(n), count_(count),
      length_(power_of_two_at_least(n + count > 1 ? n + count - 1 : 1)) {
    const double a = dr * dq;
    twiddle_.resize(std::max<std::size_t>(length_ / 2, 1));
    for (std::size_t k = 0; k < twiddle_.size(); ++k)
        twiddle_[k] = unit(-kTwoPi * static_cast<double>(k) / static_cast<double>(length_));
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
    kernel_.assign(length_, Complex{});
    for (std::size_t m = 0; m < count; ++m) kernel_[m] = unit(-half_square(m));
    for (std::size_t m = 1; m < n; ++m) kernel_[length_ - m] = unit(-half_square(m));
    forward_fft(kernel_, twiddle_);
}

void ChirpTransform::sums(const double* w, std::size_t m) const {
    std::vector<Complex>& b = work_;
    b.resize(length_);
    for (std::size_t i = 0; i < m; ++i) b[i] = w[i] * in_chirp_[i];
    std::fill(b.begin() + static_cast<std::ptrdiff_t>(m), b.end(), Complex{});
    forward_fft(b, twiddle_);
    for (std::size_t k = 0; k < length_; ++k) b[k] = times(b[k], kernel_[k]);
    inverse_fft(b, twiddle_);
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
    if (n_ == 0) return out;
    for (std::size_t first = 0; first < m; first += n_) {
        sums(w + first, std::min(n_, m - first));
        const double offset = origin + static_cast<double>(first) * dq_ - q0_;
        for (std::size_t j = 0; j < count_; ++j) {
            const double r = r0_ + static_cast<double>(j) * dr_;
            out[j] += times(work_[j], unit(r * offset)).real();
        }
    }
    return out;
}

bool equidistant(const double* x, std::size_t n, double tolerance) {
    if (n < 3) return true;
    const double step = (x[n - 1] - x[0]) / static_cast<double>(n - 1);
    for (std::size_t i = 2; i < n; ++i)
        if (!(std::fabs(x[i] - (x[0] + static_cast<double>(i) * step)) <= tolerance)) return false;
    return true;
}
