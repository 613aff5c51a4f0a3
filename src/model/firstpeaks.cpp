#include "model/firstpeaks.h"

#include <algorithm>
#include <cmath>

#include "analysis/peaks.h"
#include "model/errorchain.h"
#include "model/project.h"

namespace model {

namespace {

using PeakOf = std::optional<double> (*)(const std::vector<double>& x, const std::vector<double>& y);

// The first-order weights d position / d y_j of the peak, by central
// differences: the position is a smooth function of each y_j near y (a fit
// over a set of points that small changes keep).
std::vector<double> position_weights(const std::vector<double>& x, const std::vector<double>& y,
                                     PeakOf peak) {
    std::vector<double> w(y.size(), 0.0);
    double scale = 0.0;
    for (double v : y) scale = std::max(scale, std::fabs(v));
    const double h = 1e-6 * (scale > 0.0 ? scale : 1.0);
    std::vector<double> moved = y;
    for (std::size_t j = 0; j < y.size(); ++j) {
        moved[j] = y[j] + h;
        const std::optional<double> up = peak(x, moved);
        moved[j] = y[j] - h;
        const std::optional<double> down = peak(x, moved);
        moved[j] = y[j];
        if (up && down) w[j] = (*up - *down) / (2.0 * h);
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
        v.error = (errors->*combination)(position_weights(x, y, peak));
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
