#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/band_sums.h"

namespace {

// Rows that move along the sources by 0 to 2 a point, of random widths up to
// `widest`, with an empty row and scale factors of 0 here and there.
struct Band {
    LinearErrors f;
    std::vector<double> d;
};

Band random_band(std::size_t n, std::size_t widest, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_int_distribution<std::size_t> width(1, widest), step(0, 2);
    Band b;
    std::size_t first = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ErrorRow row{first, std::vector<double>(i % 17 == 5 ? 0 : width(engine))};
        for (double& w : row.weights) w = u(engine);
        b.f.rows.push_back(row);
        b.d.push_back(i % 23 == 7 ? 0.0 : 1.0 + u(engine));
        first += step(engine);
    }
    std::size_t sources = 0;
    for (const ErrorRow& r : b.f.rows) sources = std::max(sources, r.first + r.weights.size());
    for (std::size_t k = 0; k < sources; ++k) b.f.source_variance.push_back(0.5 + 0.5 * (u(engine) + 1.0));
    return b;
}

// C_ik written out over the sources.
double covariance(const Band& b, std::size_t i, std::size_t k) {
    const ErrorRow &x = b.f.rows[i], &y = b.f.rows[k];
    double c = 0.0;
    for (std::size_t s = std::max(x.first, y.first);
         s < std::min(x.first + x.weights.size(), y.first + y.weights.size()); ++s)
        c += x.weights[s - x.first] * y.weights[s - y.first] * b.f.source_variance[s];
    return b.d[i] * b.d[k] * c;
}

// The sums by lag and by pair against the covariance matrix written out,
// for bands narrower than one pack of lanes, a few packs, just over the 32
// lags taken at once and over twice that; over all the rows and over the
// first ones only.
TEST(BandSums, MatchTheCovarianceWrittenOut) {
    for (const std::size_t widest : {1u, 7u, 33u, 70u})
        for (const std::size_t used : {150u, 97u}) {
            const Band b = random_band(150, widest, static_cast<unsigned>(widest));
            const BandSums sums = band_sums(b.f, b.d, used);
            std::vector<double> lag(used, 0.0), pair(2 * used - 1, 0.0);
            double scale = 0.0;
            for (std::size_t i = 0; i < used; ++i)
                for (std::size_t k = 0; k < used; ++k) {
                    const double c = covariance(b, i, k);
                    if (k >= i) lag[k - i] += c;
                    pair[i + k] += c;
                    scale = std::max(scale, std::fabs(c));
                }
            ASSERT_EQ(sums.pair.size(), pair.size());
            for (std::size_t h = 0; h < pair.size(); ++h)
                EXPECT_NEAR(sums.pair[h], pair[h], 1e-12 * scale) << "widest " << widest << ", h = " << h;
            for (std::size_t m = 0; m < used; ++m) {
                const double got = m < sums.lag.size() ? sums.lag[m] : 0.0;
                EXPECT_NEAR(got, lag[m], 1e-11 * scale) << "widest " << widest << ", m = " << m;
            }
        }
}

}  // namespace
