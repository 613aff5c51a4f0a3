#include "plot/drawing.h"

#include <cmath>

namespace {

// Smallest and largest finite value seen so far; on a logarithmic axis
// only positive values count.
struct value_range {
    bool positive_only = false;
    bool any = false;
    double lo = 0;
    double hi = 0;

    void take(const curve& s, int a) {
        const int n = npoints(s);
        for (int i = 0; i < n; ++i) {
            const double v = s.data[a][i];
            if (!std::isfinite(v) || (positive_only && !(v > 0))) continue;
            if (!any || v < lo) lo = v;
            if (!any || v > hi) hi = v;
            any = true;
        }
    }
};

value_range data_range(const curve& c, int a, const plot_sources& src, bool positive_only) {
    value_range r;
    r.positive_only = positive_only;
    r.take(c, a);
    for (const extraset& e : c.extrasets) {
        if (!e.shown || !src.find_set) continue;
        const plot_set s = src.find_set(e);
        if (s.data) r.take(*s.data, a);
    }
    return r;
}

}  // namespace

void autoscale_axis(curve& c, int a, const plot_sources& src) {
    value_range r = data_range(c, a, src, c.scale[a] == 1);
    // Nothing positive to show on a logarithmic axis: the whole range.
    if (!r.any) r = data_range(c, a, src, false);
    double lo = r.lo;
    double hi = r.hi;
    if (a == 1) {
        c.cmin[1] = lo;
        c.cmax[1] = hi;
        lo -= std::fabs(lo) / 10;
        hi += std::fabs(hi) / 10;
    }
    // All values equal: a range around the value, or -1..1 around 0.
    if (!(hi > lo)) {
        const double v = lo;
        lo = v == 0 ? -1 : v - std::fabs(v) / 10;
        hi = v == 0 ? 1 : v + std::fabs(v) / 10;
    }
    c.axmin[a] = lo;
    c.axmax[a] = hi;
    c.autoscale[a] = 0;
    c.majt[a] = scale(hi - lo);
    c.mint[a] = 2;
}
