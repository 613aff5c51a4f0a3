#include "analysis/sine_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kBlock = 512;  // points between two exact seeds
constexpr std::size_t kLanes = 16;   // distances advanced together
// Largest r * eps summed to first order: the neglected (r eps)^2 / 2 stays
// below 5e-11 of each term.
constexpr double kMaxPhaseOffset = 1e-5;

// Fills eps_w[i] = w[i] * eps_i for the block [b, e) and tells whether the block
// is close enough to equidistant for the rotation.
bool prepare_block(const double* q, const double* w, std::size_t b, std::size_t e, double step,
                   double r_max, double* eps_w) {
    for (std::size_t i = b; i < e; ++i) {
        const double eps = (q[i] - q[b]) - static_cast<double>(i - b) * step;
        if (!(std::fabs(eps) * r_max <= kMaxPhaseOffset)) return false;
        eps_w[i] = w[i] * eps;
    }
    return true;
}

// A group of distances and their running sums.
struct Lanes {
    double r[kLanes] = {};
    double cos_step[kLanes] = {};  // rotation through r * step
    double sin_step[kLanes] = {};
    double sum[kLanes] = {};      // sum w sin(angle)
    double sum_eps[kLanes] = {};  // sum w eps cos(angle)
};

// Sums over the block [b, e) by rotating (sin, cos) of every lane from an exact
// seed at q[b]: of w sin and w eps cos (Cosine false), or of w cos and w eps sin
// (Cosine true). The lanes are held in packs of Width doubles that the compiler
// maps onto vector registers; every lane sees the same operations whatever the
// width, so the results do not depend on it.
template <std::size_t Width, bool Cosine>
[[gnu::always_inline]] inline void rotate_block(const double* q, const double* w,
                                                const double* eps_w, std::size_t b,
                                                std::size_t e, Lanes& lanes) {
    typedef double Pack __attribute__((vector_size(Width * sizeof(double))));
    constexpr std::size_t packs = kLanes / Width;
    double seed_s[kLanes], seed_c[kLanes];
    for (std::size_t l = 0; l < kLanes; ++l) {
        const double angle = lanes.r[l] * q[b];
        seed_s[l] = std::sin(angle);
        seed_c[l] = std::cos(angle);
    }
    Pack s[packs], c[packs], cs[packs], ss[packs], sum[packs], sum_eps[packs];
    std::memcpy(s, seed_s, sizeof s);
    std::memcpy(c, seed_c, sizeof c);
    std::memcpy(cs, lanes.cos_step, sizeof cs);
    std::memcpy(ss, lanes.sin_step, sizeof ss);
    std::memcpy(sum, lanes.sum, sizeof sum);
    std::memcpy(sum_eps, lanes.sum_eps, sizeof sum_eps);
    for (std::size_t i = b; i < e; ++i) {
        const Pack wi = w[i] - Pack{}, ei = eps_w[i] - Pack{};  // broadcasts
#pragma GCC unroll 16
        for (std::size_t v = 0; v < packs; ++v) {
            sum[v] += wi * (Cosine ? c[v] : s[v]);
            sum_eps[v] += ei * (Cosine ? s[v] : c[v]);
            const Pack next = s[v] * cs[v] + c[v] * ss[v];
            c[v] = c[v] * cs[v] - s[v] * ss[v];
            s[v] = next;
        }
    }
    std::memcpy(lanes.sum, sum, sizeof sum);
    std::memcpy(lanes.sum_eps, sum_eps, sizeof sum_eps);
}

template <bool Cosine>
void rotate_block_sse2(const double* q, const double* w, const double* eps_w, std::size_t b,
                       std::size_t e, Lanes& lanes) {
    rotate_block<2, Cosine>(q, w, eps_w, b, e, lanes);
}

// The same on 256-bit registers where the processor has them (chosen at run
// time, so the program runs on any x86-64).
template <bool Cosine>
[[gnu::target("avx2")]] void rotate_block_avx2(const double* q, const double* w,
                                                const double* eps_w, std::size_t b,
                                                std::size_t e, Lanes& lanes) {
    rotate_block<4, Cosine>(q, w, eps_w, b, e, lanes);
}

using RotateBlock = void (*)(const double*, const double*, const double*, std::size_t,
                             std::size_t, Lanes&);

template <bool Cosine>
RotateBlock best_rotate_block() {
    return __builtin_cpu_supports("avx2") ? rotate_block_avx2<Cosine> : rotate_block_sse2<Cosine>;
}

template <bool Cosine>
void direct_block(const double* q, const double* w, std::size_t b, std::size_t e,
                  Lanes& lanes) {
    for (std::size_t i = b; i < e; ++i)
        for (std::size_t l = 0; l < kLanes; ++l)
            lanes.sum[l] += w[i] * (Cosine ? std::cos(lanes.r[l] * q[i]) : std::sin(lanes.r[l] * q[i]));
}

template <bool Cosine>
void trigonometric_sums(const double* q, const double* w, std::size_t n, double step,
                        const double* r, std::size_t count, double* out, double* scratch) {
    static const RotateBlock rotate = best_rotate_block<Cosine>();
    double r_max = 0.0;
    for (std::size_t j = 0; j < count; ++j) r_max = std::max(r_max, std::fabs(r[j]));
    const std::size_t blocks = (n + kBlock - 1) / kBlock;
    std::vector<char> by_rotation(blocks);
    for (std::size_t k = 0; k < blocks; ++k)
        by_rotation[k] = prepare_block(q, w, k * kBlock, std::min(n, (k + 1) * kBlock), step,
                                       r_max, scratch);

    for (std::size_t j0 = 0; j0 < count; j0 += kLanes) {
        const std::size_t used = std::min(kLanes, count - j0);
        Lanes lanes;
        for (std::size_t l = 0; l < used; ++l) {
            lanes.r[l] = r[j0 + l];
            lanes.cos_step[l] = std::cos(lanes.r[l] * step);
            lanes.sin_step[l] = std::sin(lanes.r[l] * step);
        }
        for (std::size_t k = 0; k < blocks; ++k) {
            const std::size_t b = k * kBlock, e = std::min(n, b + kBlock);
            if (by_rotation[k])
                rotate(q, w, scratch, b, e, lanes);
            else
                direct_block<Cosine>(q, w, b, e, lanes);
        }
        // sin(a + r eps) = sin a + r eps cos a, cos(a + r eps) = cos a - r eps sin a.
        for (std::size_t l = 0; l < used; ++l)
            out[j0 + l] = Cosine ? lanes.sum[l] - lanes.r[l] * lanes.sum_eps[l]
                                 : lanes.sum[l] + lanes.r[l] * lanes.sum_eps[l];
    }
}

}  // namespace

void sine_sums(const double* q, const double* w, std::size_t n, double step, const double* r,
               std::size_t count, double* out, double* scratch) {
    trigonometric_sums<false>(q, w, n, step, r, count, out, scratch);
}

void cosine_sums(const double* q, const double* w, std::size_t n, double step, const double* r,
                 std::size_t count, double* out, double* scratch) {
    trigonometric_sums<true>(q, w, n, step, r, count, out, scratch);
}
