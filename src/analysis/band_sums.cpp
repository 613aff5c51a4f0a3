#include "analysis/band_sums.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kRows = 32;  // rows a block of the band takes

// Four lanes whatever the registers (one 256-bit register or two 128-bit
// ones), with the same operations on each lane either way and no fused
// multiply-add: the sums come out the same on every processor.
typedef double Pack __attribute__((vector_size(4 * sizeof(double))));

// The most rows a row meets, itself included.
std::size_t band_width(const LinearErrors& f, std::size_t used) {
    std::size_t width = 1;
    for (std::size_t i = 0; i < used; ++i) {
        const std::size_t end = f.rows[i].first + f.rows[i].weights.size();
        std::size_t m = 1;
        for (; i + m < used; ++m) {
            const ErrorRow& other = f.rows[i + m];
            if (other.first >= end && !other.weights.empty()) break;
        }
        width = std::max(width, m);
    }
    return width;
}

// A block of rows [i0, i1) and the rows they meet, laid out by source: the
// value of row r at source k at (k - first) * stride + (r - i0), zero where
// the row does not reach. The rows a row meets are then, at each of its
// sources, one run of consecutive values.
struct Block {
    std::size_t i0 = 0, first = 0, stride = 0;
    std::vector<double> values;
};

void fill_block(const LinearErrors& f, const std::vector<double>& d, std::size_t i0,
                std::size_t i1, std::size_t rows_end, std::size_t lanes, Block& b) {
    std::size_t first = SIZE_MAX, end = 0;
    for (std::size_t r = i0; r < rows_end; ++r) {
        const ErrorRow& row = f.rows[r];
        if (row.weights.empty() || d[r] == 0.0) continue;
        first = std::min(first, row.first);
        end = std::max(end, row.first + row.weights.size());
    }
    b.i0 = i0;
    b.first = first;
    b.stride = (i1 - i0) + lanes;
    b.values.assign(first < end ? (end - first) * b.stride : 0, 0.0);
    for (std::size_t r = i0; r < rows_end; ++r) {
        const ErrorRow& row = f.rows[r];
        if (row.weights.empty() || d[r] == 0.0) continue;
        double* at = b.values.data() + (row.first - first) * b.stride + (r - i0);
        for (std::size_t t = 0; t < row.weights.size(); ++t) at[t * b.stride] = d[r] * row.weights[t];
    }
}

// For the rows i of the block: C_(i, i+m) for the lags m from `from` on, 4
// Packs of them, from the run of the rows from i + `from` on at each source k
// of row i, times row i's value and D_k there; added into lag[m] and into
// pair[2 i + m] (twice but for m = 0).
template <std::size_t Packs>
[[gnu::always_inline]] inline void add_block(const LinearErrors& f, const Block& b, std::size_t i1,
                                             std::size_t from, double* lag, double* pair) {
    Pack lags[Packs];
    std::memcpy(lags, lag + from, sizeof lags);
    for (std::size_t i = b.i0; i < i1; ++i) {
        const ErrorRow& row = f.rows[i];
        if (b.values.empty() || row.weights.empty()) continue;
        Pack acc[Packs] = {};
        for (std::size_t t = 0; t < row.weights.size(); ++t) {
            const std::size_t k = row.first + t;
            const double* run = b.values.data() + (k - b.first) * b.stride + (i - b.i0);
            if (run[0] == 0.0) continue;
            const Pack scale = run[0] * f.source_variance[k] - Pack{};
            run += from;
#pragma GCC unroll 8
            for (std::size_t v = 0; v < Packs; ++v) {
                Pack c;
                std::memcpy(&c, run + 4 * v, sizeof c);
                acc[v] += scale * c;
            }
        }
#pragma GCC unroll 8
        for (std::size_t v = 0; v < Packs; ++v) {
            lags[v] += acc[v];
            const Pack twice = v == 0 && from == 0 ? Pack{1.0, 2.0, 2.0, 2.0} : Pack{2.0, 2.0, 2.0, 2.0};
            double* at = pair + 2 * i + from + 4 * v;
            Pack p;
            std::memcpy(&p, at, sizeof p);
            p += twice * acc[v];
            std::memcpy(at, &p, sizeof p);
        }
    }
    std::memcpy(lag + from, lags, sizeof lags);
}

// All the lags of the band, up to 32 at a time: with the number of packs a
// constant, the sums stay in registers.
[[gnu::always_inline]] inline void add_block_of(std::size_t packs, const LinearErrors& f,
                                                const Block& b, std::size_t i1, double* lag,
                                                double* pair) {
    for (std::size_t from = 0; from < 4 * packs; from += 32) {
        switch (std::min<std::size_t>(packs - from / 4, 8)) {
            case 1: add_block<1>(f, b, i1, from, lag, pair); break;
            case 2: add_block<2>(f, b, i1, from, lag, pair); break;
            case 3: add_block<3>(f, b, i1, from, lag, pair); break;
            case 4: add_block<4>(f, b, i1, from, lag, pair); break;
            case 5: add_block<5>(f, b, i1, from, lag, pair); break;
            case 6: add_block<6>(f, b, i1, from, lag, pair); break;
            case 7: add_block<7>(f, b, i1, from, lag, pair); break;
            default: add_block<8>(f, b, i1, from, lag, pair); break;
        }
    }
}

using AddBlock = void (*)(std::size_t, const LinearErrors&, const Block&, std::size_t, double*, double*);

void add_block_default(std::size_t packs, const LinearErrors& f, const Block& b, std::size_t i1,
                       double* lag, double* pair) {
    add_block_of(packs, f, b, i1, lag, pair);
}

// The same on 256-bit registers where the processor has them.
[[gnu::target("avx2")]] void add_block_avx2(std::size_t packs, const LinearErrors& f, const Block& b,
                                            std::size_t i1, double* lag, double* pair) {
    add_block_of(packs, f, b, i1, lag, pair);
    __builtin_ia32_vzeroupper();
}

}  // namespace

BandSums band_sums(const LinearErrors& f, const std::vector<double>& d, std::size_t used) {
    static const AddBlock add = __builtin_cpu_supports("avx2") ? add_block_avx2 : add_block_default;
    const std::size_t width = band_width(f, used);
    const std::size_t packs = (width + 3) / 4, lanes = 4 * packs;
    std::vector<double> lag(lanes, 0.0), pair(2 * used + lanes, 0.0);
    Block block;
    for (std::size_t i0 = 0; i0 < used; i0 += kRows) {
        const std::size_t i1 = std::min(used, i0 + kRows);
        fill_block(f, d, i0, i1, std::min(used, i1 + width - 1), lanes, block);
        add(packs, f, block, i1, lag.data(), pair.data());
    }
    BandSums out;
    out.lag = std::move(lag);
    pair.resize(2 * used - 1);
    out.pair = std::move(pair);
    return out;
}
