#include <limits>

#include "analysis/numerics.h"

// Cubic interpolating spline by the method of Forsythe, Malcolm and Moler: the
// second derivatives (as sigma) solve a tridiagonal system, with end conditions
// from the cubics through the first and the last four points.
Spline spline(int n, const double* x, const double* y) {
    Spline s;
    if (n < 2) return s;
    s.x.assign(x, x + n);
    s.y.assign(y, y + n);
    std::vector<double>& b = s.b;
    std::vector<double>& c = s.c;
    std::vector<double>& d = s.e;
    b.assign(n, 0.0);
    c.assign(n, 0.0);
    d.assign(n, 0.0);
    const int last = n - 1;
    if (n == 2) {
        b[0] = b[1] = (y[1] - y[0]) / (x[1] - x[0]);
        return s;
    }
    // Tridiagonal system: b the diagonal, d the off-diagonal, c the right-hand
    // side (second divided differences).
    d[0] = x[1] - x[0];
    c[1] = (y[1] - y[0]) / d[0];
    for (int i = 1; i < last; ++i) {
        d[i] = x[i + 1] - x[i];
        b[i] = 2.0 * (d[i - 1] + d[i]);
        c[i + 1] = (y[i + 1] - y[i]) / d[i];
        c[i] = c[i + 1] - c[i];
    }
    // End conditions: the third derivative at each end equals that of the
    // cubic through the four end points (third divided differences); with
    // three points the right-hand side of the end rows is zero.
    b[0] = -d[0];
    b[last] = -d[last - 1];
    c[0] = 0.0;
    c[last] = 0.0;
    if (n > 3) {
        c[0] = c[2] / (x[3] - x[1]) - c[1] / (x[2] - x[0]);
        c[last] = c[last - 1] / (x[last] - x[last - 2]) - c[last - 2] / (x[last - 1] - x[last - 3]);
        c[0] = c[0] * (d[0] * d[0]) / (x[3] - x[0]);
        c[last] = -c[last] * (d[last - 1] * d[last - 1]) / (x[last] - x[last - 3]);
    }
    // Forward elimination and back substitution.
    for (int i = 1; i < n; ++i) {
        const double t = d[i - 1] / b[i - 1];
        b[i] = b[i] - t * d[i - 1];
        c[i] = c[i] - t * c[i - 1];
    }
    c[last] = c[last] / b[last];
    for (int i = last - 1; i >= 0; --i) c[i] = (c[i] - d[i] * c[i + 1]) / b[i];
    // Polynomial coefficients from the sigmas.
    b[last] = (y[last] - y[last - 1]) / d[last - 1] + d[last - 1] * (c[last - 1] + 2.0 * c[last]);
    for (int i = 0; i < last; ++i) {
        b[i] = (y[i + 1] - y[i]) / d[i] - d[i] * (c[i + 1] + 2.0 * c[i]);
        d[i] = (c[i + 1] - c[i]) / d[i];
        c[i] = 3.0 * c[i];
    }
    c[last] = 3.0 * c[last];
    d[last] = d[last - 1];
    return s;
}

double seval(const Spline& s, double u) {
    const int n = static_cast<int>(s.x.size());
    if (n == 0) return std::numeric_limits<double>::quiet_NaN();
    // Bisection for x[i] <= u < x[i+1]; u below x[0] takes the first interval,
    // u at or beyond x[n-1] the polynomial of the last point.
    int i = 0, j = n;
    while (j > i + 1) {
        const int k = (i + j) / 2;
        if (u < s.x[k])
            j = k;
        else
            i = k;
    }
    const double dx = u - s.x[i];
    return s.y[i] + dx * (s.b[i] + dx * (s.c[i] + dx * s.e[i]));
}
