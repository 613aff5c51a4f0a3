#include "analysis/fft.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

using Complex = std::complex<double>;

constexpr double kTwoPi = 6.283185307179586476925286766559;

// A stage of span 2h works within blocks of 2h values, so the stages whose
// span fits kBlock values (held in the first-level cache) are done block by
// block, all of them on one block before the next, instead of each stage
// passing over the whole array.
constexpr std::size_t kBlock = 2048;

// Two complex values side by side. The butterflies below take two at a time
// in these packs, which the compiler maps onto one 256-bit register or two
// 128-bit ones; every value sees the same operations either way (and no
// fused multiply-add), so the results do not depend on the processor.
typedef double Pack __attribute__((vector_size(4 * sizeof(double))));
typedef long long Mask __attribute__((vector_size(4 * sizeof(long long))));

// (Packs pass by reference only: as values they would take a calling
// convention that depends on the processor.)
[[gnu::always_inline]] inline void load(Pack& v, const Complex* p) {
    std::memcpy(&v, static_cast<const void*>(p), sizeof v);
}

[[gnu::always_inline]] inline void store(Complex* p, const Pack& v) {
    std::memcpy(static_cast<void*>(p), &v, sizeof v);
}

// out = a * b for both values: (a.re b.re - a.im b.im, a.im b.re + a.re b.im).
[[gnu::always_inline]] inline void multiply(Pack& out, const Pack& a, const Pack& b) {
    const Pack b_re = __builtin_shuffle(b, Mask{0, 0, 2, 2});
    const Pack b_im = __builtin_shuffle(b, Mask{1, 1, 3, 3});
    const Pack a_swapped = __builtin_shuffle(a, Mask{1, 0, 3, 2});
    const Pack sign = {-1.0, 1.0, -1.0, 1.0};
    out = a * b_re + sign * (a_swapped * b_im);
}

// The stage of span 2 half (half >= 2) over [0, length): the forward one
// (decimation in frequency: sum, and difference times the twiddle) or the
// inverse one (decimation in time, conjugate twiddles).
template <bool Inverse>
[[gnu::always_inline]] inline void stage(Complex* a, std::size_t length, std::size_t half,
                                         const Complex* twiddle) {
    const Pack conjugate = {1.0, -1.0, 1.0, -1.0};
    for (std::size_t start = 0; start < length; start += 2 * half) {
        Complex* lo = a + start;
        Complex* hi = lo + half;
        for (std::size_t k = 0; k < half; k += 2) {
            Pack u, v, w, t;
            load(u, lo + k);
            load(v, hi + k);
            load(w, twiddle + k);
            if (Inverse) {
                multiply(t, v, conjugate * w);
                store(lo + k, u + t);
                store(hi + k, u - t);
            } else {
                store(lo + k, u + v);
                multiply(t, u - v, w);
                store(hi + k, t);
            }
        }
    }
}

// The last two forward stages (spans 4 and 2), whose twiddles are 1 and -i:
// no multiplications.
[[gnu::always_inline]] inline void forward_last_stages(Complex* a, std::size_t length) {
    for (Complex* x = a; x < a + length; x += 4) {
        const Complex y0 = x[0] + x[2], y1 = x[1] + x[3], y2 = x[0] - x[2];
        const Complex d = x[1] - x[3];
        const Complex y3 = {d.imag(), -d.real()};  // times -i
        x[0] = y0 + y1;
        x[1] = y0 - y1;
        x[2] = y2 + y3;
        x[3] = y2 - y3;
    }
}

// The first two inverse stages (spans 2 and 4).
[[gnu::always_inline]] inline void inverse_first_stages(Complex* a, std::size_t length) {
    for (Complex* x = a; x < a + length; x += 4) {
        const Complex y0 = x[0] + x[1], y1 = x[0] - x[1], y2 = x[2] + x[3];
        const Complex d = x[2] - x[3];
        const Complex v1 = {-d.imag(), d.real()};  // times i
        x[0] = y0 + y2;
        x[2] = y0 - y2;
        x[1] = y1 + v1;
        x[3] = y1 - v1;
    }
}

// Length at least 4.
[[gnu::always_inline]] inline void forward_packs(Complex* a, std::size_t l, const Complex* twiddle) {
    std::size_t half = l >> 1;
    for (; half >= 4 && 2 * half > kBlock; half >>= 1) stage<false>(a, l, half, twiddle + half - 1);
    const std::size_t block = std::min(l, kBlock);
    for (std::size_t b = 0; b < l; b += block) {
        for (std::size_t h = half; h >= 4; h >>= 1) stage<false>(a + b, block, h, twiddle + h - 1);
        forward_last_stages(a + b, block);
    }
}

[[gnu::always_inline]] inline void inverse_packs(Complex* a, std::size_t l, const Complex* twiddle) {
    const std::size_t block = std::min(l, kBlock);
    for (std::size_t b = 0; b < l; b += block) {
        inverse_first_stages(a + b, block);
        for (std::size_t h = 4; 2 * h <= block; h <<= 1) stage<true>(a + b, block, h, twiddle + h - 1);
    }
    for (std::size_t h = block; h < l; h <<= 1) stage<true>(a, l, h, twiddle + h - 1);
}

template <bool Inverse>
void transform_default(Complex* a, std::size_t l, const Complex* twiddle) {
    if (Inverse)
        inverse_packs(a, l, twiddle);
    else
        forward_packs(a, l, twiddle);
}

// The same on 256-bit registers where the processor has them (chosen at run
// time, so the program runs on any x86-64). The upper halves of the registers
// are cleared on the way out, as the compiler does not do it here: left set,
// they slow the 128-bit code that runs next.
template <bool Inverse>
[[gnu::target("avx2")]] void transform_avx2(Complex* a, std::size_t l, const Complex* twiddle) {
    if (Inverse)
        inverse_packs(a, l, twiddle);
    else
        forward_packs(a, l, twiddle);
    __builtin_ia32_vzeroupper();
}

template <bool Inverse>
void transform(Complex* a, std::size_t l, const Complex* twiddle) {
    if (l < 4) {
        // Length 2: one butterfly, its twiddle 1 either way.
        if (l == 2) a[1] = std::exchange(a[0], a[0] + a[1]) - a[1];
        return;
    }
    using Transform = void (*)(Complex*, std::size_t, const Complex*);
    static const Transform chosen =
        __builtin_cpu_supports("avx2") ? transform_avx2<Inverse> : transform_default<Inverse>;
    chosen(a, l, twiddle);
}

}  // namespace

Fft::Fft(std::size_t length) : length_(length) {
    const std::size_t half = length_ / 2;
    twiddle_.resize(length_ > 1 ? length_ - 1 : 0);
    // The last stage's from the library's sin and cos; every other stage
    // takes every (half / h)-th of them.
    Complex* last = twiddle_.data() + (half > 0 ? half - 1 : 0);
    for (std::size_t k = 0; k < half; ++k) {
        const double phase = -kTwoPi * static_cast<double>(k) / static_cast<double>(length_);
        last[k] = {std::cos(phase), std::sin(phase)};
    }
    for (std::size_t h = 1; h < half; h <<= 1)
        for (std::size_t k = 0; k < h; ++k) twiddle_[h - 1 + k] = last[k * (half / h)];
}

void Fft::forward(Complex* a) const { transform<false>(a, length_, twiddle_.data()); }

void Fft::inverse(Complex* a) const { transform<true>(a, length_, twiddle_.data()); }
