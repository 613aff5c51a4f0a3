#include "model/firstpeaks.h"

#include <algorithm>
#include <cmath>

#include "analysis/peaks.h"
#include "model/errorchain.h"
#include "model/project.h"

namespace model {

namespace {

using PeakOf = std::optional<double> (*)(const std::vector<double>& x, const std::vector<double>& y);

// The first-order weights d position / d y_j of the peak at `position`, by
// central differences: the position is a smooth function of each y_j near y
// (a fit over a set of points that small changes keep). Only the points of
// its parabola move it, around the peak: the weights are found outward from
// there until a run of points that do not, so that a long curve costs a few
// dozen evaluations of the peak rather than one per point.
std::vector<double> position_weights(const std::vector<double>& x, const std::vector<double>& y,
                                     PeakOf peak, double position) {
    std::vector<double> w(y.size(), 0.0);
    if (y.empty()) return w;
    double scale = 0.0;
    for (double v : y) scale = std::max(scale, std::fabs(v));
    const double h = 1e-6 * (scale > 0.0 ? scale : 1.0);
    std::vector<double> moved = y;
    const auto weight_at = [&](std::size_t j) {
        moved[j] = y[j] + h;
        const std::optional<double> up = peak(x, moved);
        moved[j] = y[j] - h;
        const std::optional<double> down = peak(x, moved);
        moved[j] = y[j];
        return up && down ? (*up - *down) / (2.0 * h) : 0.0;
    };
    const auto centre = static_cast<std::ptrdiff_t>(
        std::min<std::size_t>(std::lower_bound(x.begin(), x.end(), position) - x.begin(), x.size() - 1));
    constexpr int kQuietRun = 8;  // points in a row that leave the position as it is
    for (const std::ptrdiff_t step : {-1, 1}) {
        int quiet = 0;
        for (std::ptrdiff_t j = step < 0 ? centre : centre + 1;
             j >= 0 && j < static_cast<std::ptrdiff_t>(y.size()) && quiet < kQuietRun; j += step) {
            w[static_cast<std::size_t>(j)] = weight_at(static_cast<std::size_t>(j));
            quiet = w[static_cast<std::size_t>(j)] == 0.0 ? quiet + 1 : 0;
        }
    }
    return w;
}

// The sigma of the curve that `errors` hold (that of S(Q) or of G(r)), and
// the standard deviation of a combination of its values.
using SigmaOf = const std::vector<double>& (ErrorChain::*)() const;
using CombinationOf = double (ErrorChain::*)(const std::vector<double>&) const;

std::optional<peak_value> peak_on(const std::vector<double>& x, const std::vector<double>& y,
                                  const ErrorChain* errors, PeakOf peak, SigmaOf sigma,
                                  CombinationOf combination) {
    const std::optional<double> position = peak(x, y);
    if (!position) return std::nullopt;
    peak_value v;
    v.position = *position;
    if (errors && (errors->*sigma)().size() == y.size()) {
        v.error = (errors->*combination)(position_weights(x, y, peak, *position));
        v.estimated = errors->estimated();
    }
    return v;
}

// The errors of the project's last g(r) run for its result curve c, while c
// carries the sigma that run gave it.
const ErrorChain* errors_for(const project& p, const curve& c) {
    return p.errors && !c.sigma.empty() && c.sigma.size() == static_cast<std::size_t>(c.ndata)
               ? p.errors.get() : nullptr;
}

const curve* result_curve(const project& p, int calc, int cid) {
    if (static_cast<int>(p.curves[calc].size()) <= cid) return nullptr;
    const curve& c = p.curves[calc][cid];
    return c.ndata > 0 ? &c : nullptr;
}

}  // namespace

std::optional<peak_value> sq_peak_on(const std::vector<double>& q, const std::vector<double>& s,
                                     const ErrorChain* errors) {
    return peak_on(q, s, errors, sq_first_peak, &ErrorChain::s_sigma, &ErrorChain::s_combination);
}

std::optional<peak_value> gr_peak_on(const std::vector<double>& r, const std::vector<double>& big_g,
                                     const ErrorChain* errors) {
    return peak_on(r, big_g, errors, gr_first_peak, &ErrorChain::big_g_sigma,
                   &ErrorChain::big_g_combination);
}

std::optional<peak_value> sq_first_peak_of(const project& p) {
    const curve* c = result_curve(p, 1, 2);
    return c ? sq_peak_on(c->data[0], c->data[1], errors_for(p, *c)) : std::nullopt;
}

std::optional<peak_value> gr_first_peak_of(const project& p) {
    const curve* c = result_curve(p, 3, 1);
    return c ? gr_peak_on(c->data[0], c->data[1], errors_for(p, *c)) : std::nullopt;
}

}  // namespace model
