#include "analysis/pdf_errors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "analysis/sine_transform.h"
#include "analysis/tables.h"

namespace {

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

// sum_i d_i v_i sin(r_j Q_i) over the used points, for every distance.
std::vector<double> transformed(const CdArgs& a, const std::vector<double>& d,
                                const std::vector<double>& v, const std::vector<double>& r) {
    const std::size_t used = cd_points_used(a);
    std::vector<double> w(used), scratch(used), out(r.size(), 0.0);
    for (std::size_t i = 0; i < used; ++i) w[i] = d[i] * v[i];
    sine_sums(a.q.data(), w.data(), used, a.q[1] - a.q[0], r.data(), r.size(), out.data(),
              scratch.data());
    return out;
}

// The local part, for the rows scaled by d: S_m, the sum of the covariances
// at lag m >= 0, and p_h, the sum of the covariances of the pairs (i, k) with
// i + k = h (both orders).
void lag_sums(const LinearErrors& f, const std::vector<double>& d, std::size_t used,
              std::vector<double>& s, std::vector<double>& p) {
    p.assign(2 * used - 1, 0.0);
    s.clear();
    for (std::size_t i = 0; i < used; ++i) {
        const ErrorRow& row = f.rows[i];
        const std::size_t end = row.first + row.weights.size();
        for (std::size_t m = 0; i + m < used; ++m) {
            const ErrorRow& other = f.rows[i + m];
            if (m > 0 && other.first >= end && !other.weights.empty()) break;
            const double c = d[i] * d[i + m] * row_covariance(row, other, f.source_variance);
            if (s.size() <= m) s.resize(m + 1, 0.0);
            s[m] += c;
            p[2 * i + m] += m == 0 ? c : 2.0 * c;
        }
    }
}

// sum_ik C_ik sin(r Q_i) sin(r Q_k) for the banded part: with
// sin a sin b = (cos(a - b) - cos(a + b)) / 2,
//   1/2 (S_0 + 2 sum_m cos(r m dQ) S_m) - 1/2 sum_h p_h cos(r (Q_i + Q_k)),
// the second a cosine transform over the sums Q_i + Q_k, which step by dQ.
std::vector<double> local_variance(const CdArgs& a, const LinearErrors& f,
                                   const std::vector<double>& d, const std::vector<double>& r) {
    const std::size_t used = cd_points_used(a);
    std::vector<double> s, p;
    lag_sums(f, d, used, s, p);
    const double dq = a.q[1] - a.q[0];
    std::vector<double> sums(p.size()), oscillating(r.size()), scratch(p.size());
    for (std::size_t h = 0; h < sums.size(); ++h) sums[h] = a.q[h / 2] + a.q[(h + 1) / 2];
    cosine_sums(sums.data(), p.data(), p.size(), dq, r.data(), r.size(), oscillating.data(),
                scratch.data());
    std::vector<double> v(r.size());
    for (std::size_t j = 0; j < r.size(); ++j) {
        double lags = s.empty() ? 0.0 : s[0];
        for (std::size_t m = 1; m < s.size(); ++m)
            lags += 2.0 * std::cos(r[j] * static_cast<double>(m) * dq) * s[m];
        v[j] = 0.5 * (lags - oscillating[j]);
    }
    return v;
}

// The global modes: sum_gh t_g t_h S_gh + 2 sum_g t_g x_g, t_g the transform of
// the shape and x_g that of its covariance with the points.
void add_mode_variance(const CdArgs& a, const LinearErrors& f, const std::vector<double>& d,
                       const std::vector<double>& r, std::vector<double>& v) {
    const std::size_t g = f.modes.size();
    std::vector<std::vector<double>> t(g), x(g);
    std::vector<double> s(g * g);
    for (std::size_t p = 0; p < g; ++p) {
        t[p] = transformed(a, d, f.modes[p].shape, r);
        x[p] = transformed(a, d, covariance_with(f, f.modes[p].functional), r);
        // covariance_with includes the modes; its local part is R D c_p, the
        // mode part sum_h m_h S_hp, which the first sum counts already.
        for (std::size_t h = 0; h < g; ++h) {
            std::vector<double> dc(f.modes[h].functional.size());
            for (std::size_t k = 0; k < dc.size(); ++k)
                dc[k] = f.source_variance[k] * f.modes[h].functional[k];
            double sum = 0.0;
            for (std::size_t k = 0; k < dc.size(); ++k) sum += f.modes[p].functional[k] * dc[k];
            s[p * g + h] = sum;
        }
    }
    for (std::size_t p = 0; p < g; ++p) {
        // x_p = T(R D c_p) + sum_h t_h S_hp.
        for (std::size_t j = 0; j < r.size(); ++j) {
            double mode_part = 0.0;
            for (std::size_t h = 0; h < g; ++h) mode_part += t[h][j] * s[h * g + p];
            const double local = x[p][j] - mode_part;
            v[j] += t[p][j] * mode_part + 2.0 * t[p][j] * local;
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
    std::vector<double> scratch(e - b);
    sine_sums(r.data() + b, omega.data() + b, e - b, r[1] - r[0], a.q.data(), used, w.data(),
              scratch.data());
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

PairErrors cd_errors(const CdArgs& a, const std::vector<double>& r,
                     const std::vector<double>& big_g, double rho, const LinearErrors& f,
                     const std::vector<double>& density_weights) {
    const std::vector<double> d = point_factors(a);
    std::vector<double> v = local_variance(a, f, d, r);
    add_mode_variance(a, f, d, r, v);
    PairErrors out;
    out.big_g.resize(r.size());
    // G(0) is 0 whatever the data; elsewhere rounding may leave a variance
    // slightly below 0 where it vanishes.
    for (std::size_t j = 0; j < r.size(); ++j)
        out.big_g[j] = r[j] == 0.0 ? 0.0 : std::sqrt(std::max(v[j], 0.0));

    std::vector<double> with_density(r.size(), 0.0);  // Cov(G_j, rho)
    double density_variance = 0.0;
    if (density_weights.size() == r.size()) {
        const std::vector<double> s = source_weights(f, transform_weights(a, r, density_weights));
        density_variance = source_variance_of(f, s);
        with_density = transformed(a, d, covariance_with(f, s), r);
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
