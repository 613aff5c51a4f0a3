#include "analysis/spline_weights.h"

#include <algorithm>
#include <utility>

SplineWeights::SplineWeights(std::vector<double> x) : x_(std::move(x)) {
    const std::size_t n = x_.size();
    if (n < 3) return;
    const std::size_t last = n - 1;
    h_.resize(last);
    for (std::size_t i = 0; i < last; ++i) h_[i] = x_[i + 1] - x_[i];
    // The matrix of spline(): 2 (h_(i-1) + h_i) inside, -h at the end rows,
    // h_i beside the diagonal.
    std::vector<double> diagonal(n), forward(n), backward(n);
    diagonal[0] = -h_[0];
    diagonal[last] = -h_[last - 1];
    for (std::size_t i = 1; i < last; ++i) diagonal[i] = 2.0 * (h_[i - 1] + h_[i]);
    forward[0] = diagonal[0];
    for (std::size_t i = 1; i < n; ++i)
        forward[i] = diagonal[i] - h_[i - 1] * h_[i - 1] / forward[i - 1];
    backward[last] = diagonal[last];
    for (std::size_t i = last; i-- > 0;)
        backward[i] = diagonal[i] - h_[i] * h_[i] / backward[i + 1];
    // The steps of the columns of T^-1, and 1 / h for the rows of R.
    centre_.resize(n);
    up_.assign(n, 0.0);
    down_.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        centre_[i] = 1.0 / (forward[i] + backward[i] - diagonal[i]);
        if (i > 0) up_[i] = -h_[i - 1] / backward[i];
        if (i < last) down_[i] = -h_[i] / forward[i];
    }
    inverse_h_.resize(last);
    for (std::size_t i = 0; i < last; ++i) inverse_h_[i] = 1.0 / h_[i];
}

void SplineWeights::add_inner_row(std::size_t k, double factor, double* at) const {
    const double below = factor * inverse_h_[k - 1], above = factor * inverse_h_[k];
    at[0] += below;
    at[1] -= below + above;
    at[2] += above;
}

void SplineWeights::add_difference_row(std::size_t k, double factor, std::size_t base,
                                       std::vector<double>& into) const {
    const std::size_t last = x_.size() - 1;
    if (k == 0 || k == last) {
        // The end rows: third divided differences of the four end points,
        // zero with three knots.
        if (last < 3) return;
        if (k == 0) {
            const double alpha = factor * h_[0] * h_[0] / (x_[3] - x_[0]);
            add_difference_row(2, alpha / (x_[3] - x_[1]), base, into);
            add_difference_row(1, -alpha / (x_[2] - x_[0]), base, into);
        } else {
            const double beta = factor * h_[last - 1] * h_[last - 1] / (x_[last] - x_[last - 3]);
            add_difference_row(last - 1, -beta / (x_[last] - x_[last - 2]), base, into);
            add_difference_row(last - 2, beta / (x_[last - 1] - x_[last - 3]), base, into);
        }
        return;
    }
    add_inner_row(k, factor, into.data() + (k - 1 - base));
}

void SplineWeights::add_columns(std::size_t m, double a, double b, std::size_t from,
                                std::vector<double>& z) const {
    const std::size_t to = from + z.size() - 1;
    const double at_m = a * centre_[m], at_next = b * centre_[m + 1];
    double below = at_m + at_next * down_[m];  // at knot m
    double above = at_m * up_[m + 1] + at_next;  // at knot m + 1
    z[m - from] += below;
    z[m + 1 - from] += above;
    for (std::size_t k = m + 2; k <= to; ++k) {
        above *= up_[k];
        z[k - from] += above;
    }
    for (std::size_t k = m; k-- > from;) {
        below *= down_[k];
        z[k - from] += below;
    }
}

ErrorRow SplineWeights::at(double u, std::size_t reach) const {
    ErrorRow row;
    Scratch scratch;
    fill(u, reach, row, scratch);
    return row;
}

void SplineWeights::fill(double u, std::size_t reach, ErrorRow& row, Scratch& scratch) const {
    const std::size_t n = x_.size();
    if (n < 2) return;
    const std::size_t last = n - 1;
    std::vector<double>& z = scratch.z;
    std::vector<double>& knots = scratch.knots;
    // The first knot above u, as upper_bound finds it.
    std::size_t above = std::min(scratch.above, n);
    if (above > 0 && u < x_[above - 1])
        above = static_cast<std::size_t>(std::upper_bound(x_.begin(), x_.begin() + above, u) - x_.begin());
    else
        for (std::size_t step = 0; above < n && x_[above] <= u; ++above)
            if (++step == 8) {
                above = static_cast<std::size_t>(std::upper_bound(x_.begin() + above, x_.end(), u) - x_.begin());
                break;
            }
    scratch.above = above;
    const std::size_t i = above == 0 ? 0 : above - 1;
    row.first = i > reach ? i - reach : 0;
    const std::size_t end = std::min(last, i + reach + 1);
    row.weights.assign(end - row.first + 1, 0.0);
    const auto put = [&row](std::size_t knot, double w) { row.weights[knot - row.first] += w; };
    if (n == 2) {
        // The straight line through both knots, beyond them as well.
        const double s = (u - x_[i]) / (x_[1] - x_[0]);
        put(i, 1.0 + (i == 0 ? -s : s));
        put(1 - i, i == 0 ? s : -s);
        return;
    }
    // sigma = T^-1 R y: the two columns of T^-1 the point takes, over the rows
    // of R that reach the window (within one knot of it, and the end rows,
    // which reach three knots in); then R^T onto the knots.
    const std::size_t from = row.first > 3 ? row.first - 3 : 0;
    const std::size_t to = std::min(last, end + 3);
    z.assign(to - from + 1, 0.0);
    const std::size_t left = i < last ? i : last - 1;
    const double h = h_[left];
    if (i < last) {
        const double t = u - x_[i];
        put(i, 1.0 - t / h);
        put(i + 1, t / h);
        add_columns(i, t * (-2.0 * h + t * (3.0 - t / h)), t * (-h + t * t / h), from, z);
    } else {
        // From the last knot on: the polynomial of the last knot.
        const double t = u - x_[last];
        put(last, 1.0 + t / h);
        put(last - 1, -t / h);
        add_columns(last - 1, t * (h - t * t / h), t * (2.0 * h + t * (3.0 + t / h)), from, z);
    }
    if (from > 0 && to < last) {
        // Away from the ends only inner rows of R reach the window, and
        // (R^T z)_j = (z_(j+1) - z_j) / h_j - (z_j - z_(j-1)) / h_(j-1): each
        // weight from its neighbours, with no sums carried from knot to knot.
        const auto slope = [&](std::size_t k) { return (z[k + 1 - from] - z[k - from]) * inverse_h_[k]; };
        double before = slope(row.first - 1);
        for (std::size_t k = row.first; k <= end; ++k) {
            const double after = slope(k);
            row.weights[k - row.first] += after - before;
            before = after;
        }
        return;
    }
    const std::size_t base = from > 3 ? from - 1 : 0;
    knots.assign(std::min(last, to + 3) - base + 1, 0.0);
    for (std::size_t k = from; k <= to; ++k) {
        const double zk = z[k - from];
        if (zk == 0.0) continue;
        if (k == 0 || k == last)
            add_difference_row(k, zk, base, knots);
        else
            add_inner_row(k, zk, knots.data() + (k - 1 - base));
    }
    for (std::size_t k = row.first; k <= end; ++k) row.weights[k - row.first] += knots[k - base];
}
