/*
 * Implements the banded-plus-modes error representation. independent_errors starts with one source
 * per point. Scaling and apply_operator carry the local rows and the mode shapes through each
 * linear step, while source_variance and the mode functionals pass through unchanged, and trimming
 * keeps the windows narrow. source_weights, point_sigma, covariance_with and combination_sigma
 * then reduce the representation to variances, using d_k, the windows and the mode terms of the
 * covariance formula.
 */
#include "analysis/linear_errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// The floor is relative to the largest weight of a window, so windows of any magnitude are trimmed
// alike.
constexpr double kNegligible = 1e-10;

// sum over the window of w_k v_k (v indexed like the sources).
double window_dot(const ErrorRow& row, const std::vector<double>& v) {
    // v must reach at least row.first + row.weights.size().
    return dot_product(row.weights.data(), v.data() + row.first, row.weights.size());
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    return dot_product(a.data(), b.data(), a.size());
}

// d_k s_k.
std::vector<double> weighted(const LinearErrors& e, const std::vector<double>& s) {
    std::vector<double> ds(s.size());
    for (std::size_t k = 0; k < s.size(); ++k) ds[k] = e.source_variance[k] * s[k];
    return ds;
}

// The part [b, e) of w[0 .. n) that trim() keeps.
std::pair<std::size_t, std::size_t> kept(const double* w, std::size_t n) {
    // Only the ends are stripped; small interior weights stay. For w = {1e-12, 0.5, 1e-3, 1e-12}
    // the floor is 5e-11, giving b = 1 and e = 3, which keeps {0.5, 1e-3}. An all-zero window has
    // a floor of 0, every weight lies at or below it, and b = e = n: the window comes out empty.
    double largest = 0.0;
    for (std::size_t k = 0; k < n; ++k) largest = std::max(largest, std::fabs(w[k]));
    const double floor = kNegligible * largest;
    std::size_t b = 0, e = n;
    while (b < e && std::fabs(w[b]) <= floor) ++b;
    while (e > b && std::fabs(w[e - 1]) <= floor) --e;
    return {b, e};
}

// to = sum_t op.weights[t] rows[op.first + t], trimmed; `sum` holds the
// untrimmed window.
void combine(ErrorRow& to, const ErrorRow& op, const std::vector<ErrorRow>& rows,
             std::vector<double>& sum) {
    // The first pass finds the span covered by the source rows that contribute, skipping empty
    // rows and zero factors, so `sum` is just wide enough.
    std::size_t first = SIZE_MAX, end = 0;
    for (std::size_t t = 0; t < op.weights.size(); ++t) {
        const ErrorRow& from = rows[op.first + t];
        if (from.weights.empty() || op.weights[t] == 0.0) continue;
        first = std::min(first, from.first);
        end = std::max(end, from.first + from.weights.size());
    }
    // When nothing contributes, `to` is left as it is: empty for the rows apply_operator makes.
    if (first >= end) return;
    sum.assign(end - first, 0.0);
    for (std::size_t t = 0; t < op.weights.size(); ++t) {
        const ErrorRow& from = rows[op.first + t];
        const double factor = op.weights[t];
        if (from.weights.empty() || factor == 0.0) continue;
        double* at = sum.data() + (from.first - first);
        for (std::size_t k = 0; k < from.weights.size(); ++k) at[k] += factor * from.weights[k];
    }
    assign_trimmed(to, first, sum);
}

}  // namespace

LinearErrors independent_errors(const std::vector<double>& sigma, bool estimated) {
    LinearErrors e;
    e.estimated = estimated;
    e.source_variance.resize(sigma.size());
    e.rows.resize(sigma.size());
    for (std::size_t i = 0; i < sigma.size(); ++i) {
        e.source_variance[i] = sigma[i] * sigma[i];
        // Point i has the single weight 1 on source i, whose variance is sigma_i^2.
        e.rows[i] = {i, {1.0}};
    }
    return e;
}

void trim(ErrorRow& row) {
    const auto [b, e] = kept(row.weights.data(), row.weights.size());
    if (b == 0 && e == row.weights.size()) return;
    // The tail is erased first so that b still indexes the head. Erasing the head first would
    // shift the elements and invalidate e.
    row.weights.erase(row.weights.begin() + static_cast<std::ptrdiff_t>(e), row.weights.end());
    row.weights.erase(row.weights.begin(), row.weights.begin() + static_cast<std::ptrdiff_t>(b));
    // An emptied window gets first 0.
    row.first = b < e ? row.first + b : 0;
}

void assign_trimmed(ErrorRow& row, std::size_t first, const std::vector<double>& weights) {
    const auto [b, e] = kept(weights.data(), weights.size());
    row.first = b < e ? first + b : 0;
    row.weights.assign(weights.begin() + static_cast<std::ptrdiff_t>(b),
                       weights.begin() + static_cast<std::ptrdiff_t>(e));
}

void scale_points(LinearErrors& e, const std::vector<double>& factor) {
    // Scaling y_i scales both its local part and its mode terms m_g(i). The sources, their
    // variances and the functionals stay the same.
    for (std::size_t i = 0; i < e.rows.size(); ++i)
        for (double& w : e.rows[i].weights) w *= factor[i];
    for (ErrorMode& m : e.modes)
        for (std::size_t i = 0; i < m.shape.size(); ++i) m.shape[i] *= factor[i];
}

LinearErrors scaled_points(const LinearErrors& e, const std::vector<double>& factor) {
    LinearErrors out;
    out.source_variance = e.source_variance;
    out.estimated = e.estimated;
    out.rows.resize(e.rows.size());
    for (std::size_t i = 0; i < e.rows.size(); ++i) {
        const ErrorRow& from = e.rows[i];
        ErrorRow& to = out.rows[i];
        to.first = from.first;
        to.weights.resize(from.weights.size());
        // The windows keep their positions and are not trimmed again; a factor of 0 leaves a
        // window of zeros.
        for (std::size_t k = 0; k < from.weights.size(); ++k) to.weights[k] = factor[i] * from.weights[k];
    }
    out.modes.reserve(e.modes.size());
    for (const ErrorMode& m : e.modes) {
        out.modes.push_back({std::vector<double>(m.shape.size()), m.functional});
        for (std::size_t i = 0; i < m.shape.size(); ++i) out.modes.back().shape[i] = factor[i] * m.shape[i];
    }
    return out;
}

LinearErrors apply_operator(const LinearErrors& e, const std::vector<ErrorRow>& op) {
    return apply_operator(e, op.size(), [&op](std::size_t j) -> const ErrorRow& { return op[j]; });
}

LinearErrors apply_operator(const LinearErrors& e, std::size_t count,
                            const std::function<const ErrorRow&(std::size_t)>& row_of) {
    LinearErrors out;
    out.source_variance = e.source_variance;
    out.estimated = e.estimated;
    out.rows.resize(count);
    // Each mode keeps its functional. Its new shape is the operator applied to the old shape,
    // filled in by the loop below.
    for (const ErrorMode& m : e.modes)
        out.modes.push_back({std::vector<double>(count, 0.0), m.functional});
    std::vector<double> sum;
    for (std::size_t j = 0; j < count; ++j) {
        // Both uses of op come before the next call to row_of, which may overwrite it.
        const ErrorRow& op = row_of(j);
        combine(out.rows[j], op, e.rows, sum);
        for (std::size_t g = 0; g < e.modes.size(); ++g)
            out.modes[g].shape[j] = window_dot(op, e.modes[g].shape);
    }
    return out;
}

std::vector<double> source_weights(const LinearErrors& e, const std::vector<double>& a) {
    std::vector<double> s(e.source_variance.size(), 0.0);
    for (std::size_t i = 0; i < e.rows.size(); ++i) {
        // This loop computes R^T a: each nonzero a_i scatters its row's weights onto the sources
        // of its window.
        if (a[i] == 0.0) continue;
        const ErrorRow& row = e.rows[i];
        for (std::size_t k = 0; k < row.weights.size(); ++k) s[row.first + k] += a[i] * row.weights[k];
    }
    for (const ErrorMode& m : e.modes) {
        // The mode term adds (a . m_g) times c_g.
        const double along = dot(a, m.shape);
        for (std::size_t k = 0; k < s.size(); ++k) s[k] += along * m.functional[k];
    }
    return s;
}

void add_mode(LinearErrors& e, std::vector<double> shape, std::vector<double> functional) {
    e.modes.push_back({std::move(shape), std::move(functional)});
}

double source_variance_of(const LinearErrors& e, const std::vector<double>& s) {
    double v = 0.0;
    // Only the first s.size() sources enter.
    for (std::size_t k = 0; k < s.size(); ++k) v += s[k] * s[k] * e.source_variance[k];
    return v;
}

double combination_sigma(const LinearErrors& e, const std::vector<double>& a) {
    return std::sqrt(source_variance_of(e, source_weights(e, a)));
}

double row_covariance(const ErrorRow& a, const ErrorRow& b, const std::vector<double>& d) {
    const std::size_t first = std::max(a.first, b.first);
    const std::size_t end = std::min(a.first + a.weights.size(), b.first + b.weights.size());
    // An empty overlap of the two windows gives 0.
    double sum = 0.0;
    for (std::size_t k = first; k < end; ++k)
        sum += a.weights[k - a.first] * b.weights[k - b.first] * d[k];
    return sum;
}

std::vector<double> point_sigma(const LinearErrors& e) {
    const std::size_t g = e.modes.size();
    // D c_g and S_gh = c_g . D c_h.
    std::vector<std::vector<double>> dc(g);
    // D c_g and S are formed once, so each point costs one window dot per mode and g^2 products.
    for (std::size_t a = 0; a < g; ++a) dc[a] = weighted(e, e.modes[a].functional);
    std::vector<double> s(g * g);
    for (std::size_t a = 0; a < g; ++a)
        for (std::size_t b = 0; b < g; ++b) s[a * g + b] = dot(e.modes[a].functional, dc[b]);
    std::vector<double> sigma(e.rows.size());
    for (std::size_t i = 0; i < e.rows.size(); ++i) {
        const ErrorRow& row = e.rows[i];
        // This is the diagonal of C: R D R^T for the row, twice the cross term m_g(i) (R D c_g)_i,
        // and m_g(i) S_gh m_h(i).
        double v = row_covariance(row, row, e.source_variance);
        for (std::size_t a = 0; a < g; ++a) {
            const double ma = e.modes[a].shape[i];
            v += 2.0 * ma * window_dot(row, dc[a]);
            for (std::size_t b = 0; b < g; ++b) v += ma * e.modes[b].shape[i] * s[a * g + b];
        }
        // The terms add up to a variance. A slightly negative total from rounding gives 0 rather
        // than NaN.
        sigma[i] = std::sqrt(std::max(v, 0.0));
    }
    return sigma;
}

std::vector<double> covariance_with(const LinearErrors& e, const std::vector<double>& s) {
    // With s = R^T a + sum_h (a . m_h) c_h, R D s plus the sum of m_g (c_g . D s) expands to every
    // term of C a.
    const std::vector<double> ds = weighted(e, s);
    std::vector<double> along(e.modes.size());
    for (std::size_t a = 0; a < e.modes.size(); ++a) along[a] = dot(e.modes[a].functional, ds);
    std::vector<double> c(e.rows.size());
    for (std::size_t i = 0; i < e.rows.size(); ++i) {
        c[i] = window_dot(e.rows[i], ds);
        for (std::size_t a = 0; a < e.modes.size(); ++a) c[i] += e.modes[a].shape[i] * along[a];
    }
    return c;
}
