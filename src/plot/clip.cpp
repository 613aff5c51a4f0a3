#include "plot/clip.h"

#include <cmath>

namespace {

// The part of a segment, as parameters t0..t1 of P(t) = P1 + t (P2 - P1),
// that satisfies p t <= q (one edge of the frame).
bool clip_edge(double p, double q, double& t0, double& t1) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
        if (r > t1) return false;
        if (r > t0) t0 = r;
    } else {
        if (r < t0) return false;
        if (r < t1) t1 = r;
    }
    return true;
}

}  // namespace

bool in_frame(const frame_geometry& f, double x, double y) {
    return x >= f.x_min && x <= f.x_max && y >= f.y_max && y <= f.y_min;
}

bool clip_segment(const frame_geometry& f, double& x1, double& y1, double& x2, double& y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    double t0 = 0;
    double t1 = 1;
    if (!clip_edge(-dx, x1 - f.x_min, t0, t1) || !clip_edge(dx, f.x_max - x1, t0, t1) ||
        !clip_edge(-dy, y1 - f.y_max, t0, t1) || !clip_edge(dy, f.y_min - y1, t0, t1))
        return false;
    if (t1 < 1) {
        x2 = x1 + t1 * dx;
        y2 = y1 + t1 * dy;
    }
    if (t0 > 0) {
        x1 += t0 * dx;
        y1 += t0 * dy;
    }
    return true;
}
