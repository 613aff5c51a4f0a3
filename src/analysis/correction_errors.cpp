#include "analysis/correction_errors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "analysis/numerics.h"
#include "analysis/spline_weights.h"
#include "analysis/tables.h"

namespace {

// A grid point takes the weights of the knots within kReach of its interval
// (kReach + 1 above it).
constexpr std::size_t kReach = 10;

double at_or_zero(const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0; }

// One row per used raw point over the sources (intensity, background, cell
// of each point in turn; the sets the mode leaves out take no source).
LinearErrors corrected_point_errors(const DrArgs& a, const RawErrors& sigma, std::size_t used,
                                    std::vector<double>& two_theta) {
    const bool with_background = a.mode == 1 || a.mode == 3;
    const bool with_cell = a.mode == 2 || a.mode == 3;
    const std::size_t stride = 1 + with_background + with_cell;
    LinearErrors e;
    e.estimated = sigma.estimated;
    e.source_variance.assign(used * stride, 0.0);
    e.rows.resize(used);
    two_theta.resize(used);
    for (std::size_t i = 0; i < used; ++i) {
        two_theta[i] = scattering_angle(a, a.x[i]);
        const double background = with_background ? a.background[i] : 0.0;
        const double cell = with_cell ? a.cell[i] : 0.0;
        const PointSensitivity s =
            corrected_sensitivity(a, two_theta[i], a.intensity[i], background, cell);
        ErrorRow& row = e.rows[i];
        row.first = i * stride;
        row.weights.push_back(s.intensity);
        e.source_variance[row.first] = std::pow(at_or_zero(sigma.intensity, i), 2);
        if (with_background) {
            e.source_variance[row.first + row.weights.size()] =
                std::pow(at_or_zero(sigma.background, i), 2);
            row.weights.push_back(s.background);
        }
        if (with_cell) {
            e.source_variance[row.first + row.weights.size()] = std::pow(at_or_zero(sigma.cell, i), 2);
            row.weights.push_back(s.cell);
        }
    }
    return e;
}

// The extended set: the prefix points on the line from the origin through the
// first point (the origin itself fixed at 0), then the corrected points, whose
// rows move along.
LinearErrors extended_errors(LinearErrors points, const ExtendedSet& set, double first_angle) {
    std::vector<ErrorRow> rows(set.two_theta.size());
    for (int k = 1; k < set.prefix; ++k) {
        const double factor = set.two_theta[k] / first_angle;
        if (factor == 0.0) continue;
        rows[k] = points.rows[0];
        for (double& w : rows[k].weights) w *= factor;
        trim(rows[k]);
    }
    for (std::size_t k = set.prefix; k < rows.size(); ++k) {
        rows[k] = std::move(points.rows[k - set.prefix]);
        trim(rows[k]);
    }
    points.rows = std::move(rows);
    return points;
}

// The Savitzky-Golay filter of the smoothing level over k points; points it
// does not reach are copied, as smooth5/7/9 do.
class SmoothingRows {
public:
    SmoothingRows(int level, std::size_t k) : filter_(savitzky_golay(smoothing_width(level))), k_(k) {
        half_ = static_cast<std::size_t>(filter_.width / 2);
        window_.resize(static_cast<std::size_t>(filter_.width));
        for (std::size_t j = 0; j < window_.size(); ++j) window_[j] = filter_.weights[j] / filter_.divisor;
    }
    // `to` = sum_t op.weights[t] row(op.first + t), row(i) the filter's row
    // of point i: the operator `op` over the smoothed points as one over the
    // unsmoothed ones (`sum` is working storage).
    void compose(const ErrorRow& op, ErrorRow& to, std::vector<double>& sum) const {
        to.weights.clear();
        if (op.weights.empty()) return;
        const std::size_t last = op.first + op.weights.size() - 1;
        // Within half the filter of the ends (zeros where it reaches less).
        const std::size_t first = op.first > half_ ? op.first - half_ : 0;
        if (filtered(op.first) && filtered(last)) {
            // Every point takes the filter: each weight is a short sum over
            // its neighbours, in the order the terms would come one point
            // at a time.
            const std::size_t width = window_.size(), n = op.weights.size();
            sum.resize(n + width - 1);
            for (std::size_t j = 0; j < sum.size(); ++j) {
                double s = 0.0;
                const std::size_t low = j >= n ? j - n + 1 : 0;
                for (std::size_t k = std::min(j, width - 1) + 1; k-- > low;) s += op.weights[j - k] * window_[k];
                sum[j] = s;
            }
            to.first = first;
            to.weights.swap(sum);
            return;
        }
        const std::size_t end = std::max(last + 1, std::min(last + half_ + 1, k_));
        sum.assign(end - first, 0.0);
        for (std::size_t t = 0; t < op.weights.size(); ++t) {
            const double factor = op.weights[t];
            const std::size_t i = op.first + t;
            if (factor == 0.0) continue;
            if (!filtered(i)) {
                sum[i - first] += factor;
                continue;
            }
            double* at = sum.data() + (i - half_ - first);
            for (std::size_t k = 0; k < window_.size(); ++k) at[k] += factor * window_[k];
        }
        to.first = first;
        to.weights.swap(sum);
    }

private:
    // Whether point i takes the filter (else it is copied).
    bool filtered(std::size_t i) const {
        return filter_.width != 0 && k_ >= 2 * half_ + 1 && i >= half_ && i + half_ < k_;
    }

    SmoothingFilter filter_;
    std::size_t k_, half_;
    std::vector<double> window_;
};

}  // namespace

LinearErrors dr_errors(const DrArgs& a, const RawErrors& sigma, const std::vector<double>& grid) {
    const std::size_t n = std::min(a.x.size(), a.intensity.size());
    const std::size_t used = n - 1;
    std::vector<double> two_theta;
    LinearErrors points = corrected_point_errors(a, sigma, used, two_theta);
    const ExtendedSet set = extend_to_zero(two_theta, std::vector<double>(used, 0.0));
    const LinearErrors extended = extended_errors(std::move(points), set, two_theta[0]);
    const std::size_t k = set.two_theta.size();
    std::vector<double> q(k);
    for (std::size_t i = 0; i < q.size(); ++i)
        q[i] = kFourPi * std::sin(set.two_theta[i] / 2.0) / a.lambda;
    // Grid value j = sum_k w_jk y_k of the spline through (q, y), over the
    // knots within kReach of the grid point's interval; y the smoothed
    // points, so that each row, taken through the smoothing, goes over the
    // unsmoothed ones (no smoothed set is made).
    const SplineWeights spline(std::move(q));
    const SmoothingRows smoothing(a.smoothing, k);
    ErrorRow row, through;
    std::vector<double> sum;
    SplineWeights::Scratch scratch;
    return apply_operator(extended, grid.size(), [&](std::size_t j) -> const ErrorRow& {
        spline.fill(grid[j], kReach, row, scratch);
        trim(row);  // the tails the rows would lose at the end in any case
        smoothing.compose(row, through, sum);
        return through;
    });
}
