#include "analysis/pdf_errors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "analysis/band_sums.h"
#include "analysis/chirp_transform.h"
#include "analysis/sine_transform.h"
#include "analysis/tables.h"

namespace {

// Sums of weights over the points x_i (i < n) times sin or cos(t x_i) at
// every t of `at`: by the chirp transform when both grids are equidistant
// (phases within 1e-9) and the direct sums would cost more, else directly.
class GridSums {
public:
    GridSums(const double* x, std::size_t n, std::vector<double> at) : x_(x), n_(n), at_(std::move(at)) {
        if (n_ < 3 || at_.size() < 3) return;
        const double x_max = std::max(std::fabs(x_[0]), std::fabs(x_[n_ - 1]));
        const double t_max = std::max(std::fabs(at_.front()), std::fabs(at_.back()));
        const double direct = static_cast<double>(n_) * static_cast<double>(at_.size());
        const double length = static_cast<double>(n_ + at_.size());
        if (direct < 16.0 * length * std::log2(length)) return;
        if (!equidistant(x_, n_, 1e-9 / std::max(t_max, 1e-300)) ||
            !equidistant(at_.data(), at_.size(), 1e-9 / std::max(x_max, 1e-300)))
            return;
        chirp_.emplace(x_[0], (x_[n_ - 1] - x_[0]) / static_cast<double>(n_ - 1), n_, at_.front(),
                       (at_.back() - at_.front()) / static_cast<double>(at_.size() - 1), at_.size());
    }

    std::vector<double> sine(const double* w) const {
        if (chirp_) return chirp_->sine(w);
        return direct(w, sine_sums);
    }
    std::vector<double> cosine(const double* w) const {
        if (chirp_) return chirp_->cosine(w);
        return direct(w, cosine_sums);
    }

    // sum_h w[h] cos(t (x_(h/2) + x_((h+1)/2))) for h < 2n - 1, over the sums
    // of pairs of the points, which step as the points do: by the same chirp
    // transform in blocks when there is one.
    std::vector<double> pair_cosine(const double* w) const {
        if (n_ == 0) return std::vector<double>(at_.size(), 0.0);
        const std::size_t m = 2 * n_ - 1;
        if (chirp_) return chirp_->cosine(w, m, 2.0 * x_[0]);
        std::vector<double> pairs(m);
        for (std::size_t h = 0; h < m; ++h) pairs[h] = x_[h / 2] + x_[(h + 1) / 2];
        return GridSums(pairs.data(), m, at_).cosine(w);
    }

private:
    using Sums = void (*)(const double*, const double*, std::size_t, double, const double*,
                          std::size_t, double*, double*);
    std::vector<double> direct(const double* w, Sums sums) const {
        std::vector<double> out(at_.size(), 0.0), scratch(n_);
        if (n_ == 0) return out;
        const double step = n_ > 1 ? x_[1] - x_[0] : 0.0;
        sums(x_, w, n_, step, at_.data(), at_.size(), out.data(), scratch.data());
        return out;
    }

    const double* x_;
    std::size_t n_;
    std::vector<double> at_;
    std::optional<ChirpTransform> chirp_;
};

// What cd's transform applies to each point: (2 / pi) dQ M(Q) for the points
// it uses (those up to the limit but the last), M its modification function.
std::vector<double> point_factors(const CdArgs& a) {
    const double dq = a.q[1] - a.q[0];
    const double factor = 2.0 / kPiF * dq;
    const TransformSettings settings = transform_settings(a);
    const std::size_t used = cd_points_used(a);
    std::vector<double> d(a.q.size(), 0.0);
    for (std::size_t i = 0; i < used; ++i)
        d[i] = factor * modification(settings, a.q[i], a.q[used]);
    return d;
}

// The sums from the used points of Q to the distances.
GridSums q_to_r(const CdArgs& a, const std::vector<double>& r) {
    return GridSums(a.q.data(), cd_points_used(a), r);
}

// sum_i d_i v_i sin(r_j Q_i) over the used points, for every distance.
std::vector<double> transformed(const GridSums& sums, const std::vector<double>& d,
                                const std::vector<double>& v) {
    std::vector<double> w(d.size(), 0.0);
    for (std::size_t i = 0; i < std::min(d.size(), v.size()); ++i) w[i] = d[i] * v[i];
    return sums.sine(w.data());
}

// sum_ik C_ik sin(r Q_i) sin(r Q_k) for the banded part: with
// sin a sin b = (cos(a - b) - cos(a + b)) / 2,
//   1/2 (S_0 + 2 sum_m cos(r m dQ) S_m) - 1/2 sum_h p_h cos(r (Q_i + Q_k)),
// the second a cosine transform over the sums Q_i + Q_k, which step by dQ
// (through the transform `sums` of the points, in two blocks).
std::vector<double> local_variance(const CdArgs& a, const GridSums& sums, const LinearErrors& f,
                                   const std::vector<double>& d, const std::vector<double>& r) {
    const std::size_t used = cd_points_used(a);
    const BandSums band = band_sums(f, d, used);
    const std::vector<double>& s = band.lag;
    const double dq = a.q[1] - a.q[0];
    const std::vector<double> oscillating = sums.pair_cosine(band.pair.data());
    std::vector<double> v(r.size());
    for (std::size_t j = 0; j < r.size(); ++j) {
        // cos(r m dQ) by rotation through r dQ: the rounding grows by one
        // part in 1e16 per lag, over a few tens of lags.
        const double step_cos = std::cos(r[j] * dq), step_sin = std::sin(r[j] * dq);
        double c = 1.0, sn = 0.0;
        double lags = s.empty() ? 0.0 : s[0];
        for (std::size_t m = 1; m < s.size(); ++m) {
            const double next = c * step_cos - sn * step_sin;
            sn = sn * step_cos + c * step_sin;
            c = next;
            lags += 2.0 * c * s[m];
        }
        v[j] = 0.5 * (lags - oscillating[j]);
    }
    return v;
}

// The global modes: sum_gh t_g t_h S_gh + 2 sum_g t_g x_g, t_g the transform of
// the shape and x_g that of the local part of its covariance with the points,
// R D c_g, S_gh = c_g . D c_h: one mode at a time, each from its D c_g.
void add_mode_variance(const GridSums& sums, const LinearErrors& f, const std::vector<double>& d,
                       const std::vector<double>& r, std::vector<double>& v) {
    const std::size_t g = f.modes.size();
    if (g == 0) return;
    const std::vector<double>& var = f.source_variance;
    std::vector<std::vector<double>> t(g);
    for (std::size_t p = 0; p < g; ++p) t[p] = transformed(sums, d, f.modes[p].shape);
    const std::size_t n = std::min(d.size(), f.rows.size());
    std::vector<double> dc(var.size()), s(g), local(d.size(), 0.0);
    for (std::size_t p = 0; p < g; ++p) {
        // D c_p, and from it S_hp = c_h . D c_p and the local part R D c_p.
        for (std::size_t k = 0; k < dc.size(); ++k) dc[k] = var[k] * f.modes[p].functional[k];
        for (std::size_t h = 0; h < g; ++h)
            s[h] = dot_product(f.modes[h].functional.data(), dc.data(), dc.size());
        for (std::size_t i = 0; i < n; ++i) {
            const ErrorRow& row = f.rows[i];
            local[i] = d[i] == 0.0 ? 0.0
                                   : d[i] * dot_product(row.weights.data(), dc.data() + row.first,
                                                        row.weights.size());
        }
        const std::vector<double> x = sums.sine(local.data());
        for (std::size_t j = 0; j < r.size(); ++j) {
            double mode_part = 0.0;
            for (std::size_t h = 0; h < g; ++h) mode_part += t[h][j] * s[h];
            v[j] += t[p][j] * (mode_part + 2.0 * x[j]);
        }
    }
}

}  // namespace

std::vector<double> transform_weights(const CdArgs& a, const std::vector<double>& r,
                                      const std::vector<double>& omega) {
    const std::size_t used = cd_points_used(a);
    std::vector<double> w(a.q.size(), 0.0);
    std::size_t b = 0, e = omega.size();
    while (b < e && omega[b] == 0.0) ++b;
    while (e > b && omega[e - 1] == 0.0) --e;
    if (b == e || r.size() < 2) return w;
    const std::vector<double> q(a.q.begin(), a.q.begin() + static_cast<std::ptrdiff_t>(used));
    const std::vector<double> sums = GridSums(r.data() + b, e - b, q).sine(omega.data() + b);
    std::copy(sums.begin(), sums.end(), w.begin());
    const std::vector<double> d = point_factors(a);
    for (std::size_t i = 0; i < used; ++i) w[i] *= d[i];
    return w;
}

double transform_sigma(const CdArgs& a, const std::vector<double>& r, const LinearErrors& f,
                       const std::vector<double>& omega) {
    return combination_sigma(f, transform_weights(a, r, omega));
}

std::vector<double> slope_density_weights(const CdArgs& a, const std::vector<double>& r) {
    // As cd counts them: trunc(1 / dr) with a 64-bit mantissa, plus one.
    const long double fit = std::trunc(1.0L / static_cast<long double>(a.dr)) + 1.0L;
    const std::size_t m = static_cast<std::size_t>(std::min<long double>(fit, r.size()));
    double mean = 0.0, spread = 0.0;
    for (std::size_t j = 0; j < m; ++j) mean += r[j];
    mean /= static_cast<double>(m);
    for (std::size_t j = 0; j < m; ++j) spread += (r[j] - mean) * (r[j] - mean);
    std::vector<double> w(r.size(), 0.0);
    for (std::size_t j = 0; j < m; ++j) w[j] = -(r[j] - mean) / spread / kFourPi;
    return w;
}

std::vector<double> density_sources(const CdArgs& a, const std::vector<double>& r,
                                    const LinearErrors& f, const std::vector<double>& density_weights) {
    return source_weights(f, transform_weights(a, r, density_weights));
}

PairErrors cd_errors(const CdArgs& a, const std::vector<double>& r,
                     const std::vector<double>& big_g, double rho, const LinearErrors& f,
                     const std::vector<double>& density_weights) {
    SourcedDensity density;
    if (density_weights.size() == r.size()) density.sources = density_sources(a, r, f, density_weights);
    return cd_errors(a, r, big_g, rho, f, density);
}

PairErrors cd_errors(const CdArgs& a, const std::vector<double>& r,
                     const std::vector<double>& big_g, double rho, const LinearErrors& f,
                     const SourcedDensity& density) {
    const std::vector<double> d = point_factors(a);
    const GridSums sums = q_to_r(a, r);
    std::vector<double> v = local_variance(a, sums, f, d, r);
    add_mode_variance(sums, f, d, r, v);
    PairErrors out;
    out.big_g.resize(r.size());
    // G(0) is 0 whatever the data; elsewhere rounding may leave a variance
    // slightly below 0 where it vanishes.
    for (std::size_t j = 0; j < r.size(); ++j)
        out.big_g[j] = r[j] == 0.0 ? 0.0 : std::sqrt(std::max(v[j], 0.0));

    std::vector<double> with_density(r.size(), 0.0);  // Cov(G_j, rho)
    double density_variance = 0.0;
    if (!density.sources.empty()) {
        const std::vector<double>& s = density.sources;
        density_variance = source_variance_of(f, s);
        with_density = transformed(sums, d, covariance_with(f, s));
        out.density = std::sqrt(density_variance);
    }
    out.g.assign(r.size(), 0.0);
    for (std::size_t j = 0; j < r.size(); ++j) {
        if (r[j] <= 0.0 || rho == 0.0) continue;
        const double dg_dbig = 1.0 / (kFourPi * rho * r[j]);
        const double dg_drho = -big_g[j] / (kFourPi * rho * rho * r[j]);
        const double var = dg_dbig * dg_dbig * v[j] + dg_drho * dg_drho * density_variance +
                           2.0 * dg_dbig * dg_drho * with_density[j];
        out.g[j] = std::sqrt(std::max(var, 0.0));
    }
    return out;
}
