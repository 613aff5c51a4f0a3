/*
 * Integrates the radial distribution function built from G(r) on a grid of distances, both as a
 * running total and over a chosen shell. It also finds a default first shell between the minima on
 * either side of G's first strong peak. default_shell relies on first_peak_index and the local
 * extremum tests. shell_area adds the exact sphere-shell term to the linear-interpolation weights
 * that shell_weights builds with add_step.
 */
#include "analysis/coordination.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double kPi = 3.141592653589793;

bool local_maximum(const std::vector<double>& y, std::size_t i) {
    // Only interior points qualify. The strict test on the left and the loose one on the right
    // make a flat top count at its first point.
    return i > 0 && i + 1 < y.size() && y[i] > y[i - 1] && y[i] >= y[i + 1];
}

bool local_minimum(const std::vector<double>& y, std::size_t i) {
    return i > 0 && i + 1 < y.size() && y[i] < y[i - 1] && y[i] <= y[i + 1];
}

// The part of the step [r_j, r_j+1] between a and b (fractions ta <= tb of the
// step) of the integral of a function linear over the step: the weights of
// its values at both ends.
void add_step(const std::vector<double>& r, std::size_t j, double ta, double tb,
              std::vector<double>& w) {
    // With t the fraction of the step, r G is (1 - t) f_j + t f_(j+1). Integrating from ta to tb
    // gives h (tb^2 - ta^2) / 2 for f_(j+1) and the rest of h (tb - ta) for f_j. The factors r[j]
    // and r[j+1] turn these into weights of G. A full step from 0 to 1 gives h/2 to each end,
    // which is the trapezoidal rule.
    const double h = r[j + 1] - r[j];
    const double right = 0.5 * (tb * tb - ta * ta);
    const double left = (tb - ta) - right;
    w[j] += h * left * r[j];
    w[j + 1] += h * right * r[j + 1];
}

double sphere_shell(double rho, ShellLimits s) {
    return 4.0 / 3.0 * kPi * rho * (s.r2 * s.r2 * s.r2 - s.r1 * s.r1 * s.r1);
}

}  // namespace

std::vector<double> running_coordination(const std::vector<double>& r,
                                         const std::vector<double>& big_g, double rho) {
    std::vector<double> n(r.size(), 0.0);
    double integral = 0.0;  // of r G(r) from r_0
    for (std::size_t j = 0; j < r.size(); ++j) {
        // Adds one trapezoid step of r G(r) per point, so the running total costs one step each.
        if (j > 0) integral += 0.5 * (r[j] - r[j - 1]) * (r[j - 1] * big_g[j - 1] + r[j] * big_g[j]);
        // The density term is taken from r[0], not from zero.
        n[j] = sphere_shell(rho, {r[0], r[j]}) + integral;
    }
    return n;
}

std::optional<std::size_t> first_peak_index(const std::vector<double>& big_g) {
    double largest = 0.0;
    for (double v : big_g) largest = std::max(largest, v);
    // With a largest value of 8, a first local maximum of 1.2 is passed over and one of 6.5 is
    // returned.
    for (std::size_t i = 1; i + 1 < big_g.size(); ++i)
        if (local_maximum(big_g, i) && big_g[i] >= 0.5 * largest) return i;
    return std::nullopt;
}

std::optional<ShellLimits> default_shell(const std::vector<double>& r,
                                         const std::vector<double>& big_g) {
    const std::optional<std::size_t> peak = first_peak_index(big_g);
    if (!peak) return std::nullopt;
    std::size_t below = *peak;
    while (below > 0 && !local_minimum(big_g, below)) --below;
    std::size_t above = *peak;
    while (above + 1 < big_g.size() && !local_minimum(big_g, above)) ++above;
    if (below == 0 || above + 1 >= big_g.size()) return std::nullopt;
    return ShellLimits{r[below], r[above]};
}

std::vector<double> shell_weights(const std::vector<double>& r, ShellLimits s) {
    std::vector<double> w(r.size(), 0.0);
    if (r.size() < 2) return w;
    // Clamping keeps the limits within the grid. With r1 > r2 no step has hi > lo, so every weight
    // stays zero.
    const double a = std::clamp(s.r1, r.front(), r.back());
    const double b = std::clamp(s.r2, r.front(), r.back());
    for (std::size_t j = 0; j + 1 < r.size(); ++j) {
        const double lo = std::max(a, r[j]), hi = std::min(b, r[j + 1]);
        if (!(hi > lo)) continue;
        const double h = r[j + 1] - r[j];
        add_step(r, j, (lo - r[j]) / h, (hi - r[j]) / h, w);
    }
    return w;
}

double shell_area(const std::vector<double>& r, const std::vector<double>& big_g, double rho,
                  ShellLimits s) {
    const std::vector<double> w = shell_weights(r, s);
    double sum = 0.0;
    for (std::size_t j = 0; j < r.size(); ++j) sum += w[j] * big_g[j];
    return sphere_shell(rho, s) + sum;
}

// The shell's area is linear in rho, so its derivative with respect to the density is the sphere
// term at rho = 1.
double shell_volume(ShellLimits s) { return sphere_shell(1.0, s); }
