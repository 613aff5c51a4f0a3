#include "analysis/bending_errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <utility>
#include <vector>

#include "analysis/numerics.h"

namespace {

// The rows over the points of the least-squares coefficients c_0..c_3 of
// sum_p c_p Q^p fitted to the points [first, end): (X^T X)^-1 X^T.
std::vector<std::vector<double>> cubic_coefficient_weights(const std::vector<double>& x,
                                                           std::size_t first, std::size_t end) {
    double sq[7] = {};
    for (std::size_t i = first; i < end; ++i) {
        double p = 1.0;
        for (int e = 0; e <= 6; ++e, p *= x[i]) sq[e] += p;
    }
    // Columns of the inverse normal matrix, one solve per unit right-hand side.
    double inverse[4][4];
    for (int c = 0; c < 4; ++c) {
        std::vector<double> a(4 * 5);
        for (int r = 0; r < 4; ++r) {
            for (int k = 0; k < 4; ++k) a[r * 5 + k] = sq[r + k];
            a[r * 5 + 4] = r == c ? 1.0 : 0.0;
        }
        const std::vector<double> column = gauss(a, 4, 5);
        for (int r = 0; r < 4; ++r) inverse[r][c] = column[r];
    }
    std::vector<std::vector<double>> w(4, std::vector<double>(x.size(), 0.0));
    for (std::size_t i = first; i < end; ++i) {
        double p = 1.0;
        double powers[4];
        for (int e = 0; e < 4; ++e, p *= x[i]) powers[e] = p;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) w[r][i] += inverse[r][c] * powers[c];
    }
    return w;
}

// The running filter of zd on the shapes of the modes: each point from 3 to
// m - 2 (1-based) from its smoothed left neighbours and unsmoothed right
// ones. Each point waits for the one before it, so the shapes go through
// together, one point of every shape at a time, and their chains overlap.
void smooth_running_values(std::vector<ErrorMode>& modes, const SmoothingFilter& f) {
    std::size_t m = 0;
    for (const ErrorMode& mode : modes) m = std::max(m, mode.shape.size());
    for (std::size_t i = 2; i + 2 < m; ++i)
        for (ErrorMode& mode : modes) {
            if (i + 2 >= mode.shape.size()) continue;
            double* v = mode.shape.data();
            double sum = 0.0;
            for (int t = 0; t < 5; ++t) sum += f.weights[t] * v[i - 2 + t];
            v[i] = sum / f.divisor;
        }
}

// The same on the rows, from the unsmoothed rows `from`: each new row is sized
// once, from the windows of the five rows behind it.
std::vector<ErrorRow> smooth_running_rows(const std::vector<ErrorRow>& from, std::size_t m,
                                          const SmoothingFilter& f) {
    std::vector<ErrorRow> rows(m);
    std::vector<double> sum;
    double factor[5];
    for (int t = 0; t < 5; ++t) factor[t] = f.weights[t] / f.divisor;
    for (std::size_t i = 0; i < m; ++i) {
        if (i < 2 || i + 2 >= m) {
            rows[i] = from[i];
            continue;
        }
        // Points i - 2 and i - 1 are smoothed already, i .. i + 2 are not.
        const ErrorRow* in[5] = {&rows[i - 2], &rows[i - 1], &from[i], &from[i + 1], &from[i + 2]};
        std::size_t first = SIZE_MAX, end = 0;
        for (const ErrorRow* r : in) {
            if (r->weights.empty()) continue;
            first = std::min(first, r->first);
            end = std::max(end, r->first + r->weights.size());
        }
        if (first >= end) continue;
        // Each weight summed over the five rows in the filter's order, in a
        // register rather than added into memory row after row.
        std::size_t low[5], high[5];
        for (int t = 0; t < 5; ++t) {
            low[t] = in[t]->weights.empty() ? 0 : in[t]->first - first;
            high[t] = low[t] + in[t]->weights.size();
        }
        sum.resize(end - first);
        for (std::size_t j = 0; j < sum.size(); ++j) {
            double s = 0.0;
            for (int t = 0; t < 5; ++t)
                if (j >= low[t] && j < high[t]) s += factor[t] * in[t]->weights[j - low[t]];
            sum[j] = s;
        }
        assign_trimmed(rows[i], first, sum);
    }
    return rows;
}

}  // namespace

LinearErrors zd_errors(const ZdArgs& a, const LinearErrors& y) {
    const std::size_t n = a.x.size();
    // The rows are made anew by the smoothing below; the rest is kept.
    LinearErrors w;
    w.source_variance = y.source_variance;
    w.modes = y.modes;
    w.estimated = y.estimated;
    for (ErrorMode& m : w.modes) m.shape.pop_back();
    if (const std::optional<std::size_t> start = bending_fit_start(a)) {
        const std::vector<std::vector<double>> c = cubic_coefficient_weights(a.x, *start, n - 2);
        std::vector<std::vector<double>> functionals;
        for (const std::vector<double>& weights : c) functionals.push_back(source_weights(y, weights));
        for (int p = 0; p < 4; ++p) {
            std::vector<double> shape(n - 1, 0.0);
            for (std::size_t i = *start; i < n - 1; ++i) shape[i] = -std::pow(a.x[i], p);
            add_mode(w, std::move(shape), std::move(functionals[p]));
        }
    }
    const SmoothingFilter f = savitzky_golay(5);
    w.rows = smooth_running_rows(y.rows, n - 1, f);
    smooth_running_values(w.modes, f);
    return w;
}
