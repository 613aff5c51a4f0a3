// Coordination numbers from the reduced pair distribution function G(r) =
// 4 pi r rho (g(r) - 1): the radial distribution function
// 4 pi r^2 rho g(r) = 4 pi rho r^2 + r G(r) counts the atoms at distance r
// from an average atom per unit of r (Warren, X-Ray Diffraction, 1969,
// ch. 10; Waseda, The Structure of Non-Crystalline Materials, 1980).
#pragma once

#include <optional>
#include <vector>

// The running coordination number N(r_j) = int_0^r_j (4 pi rho r^2 + r G(r)) dr
// on the distances r (increasing, from 0): the first term exactly, the second
// by the trapezoidal rule.
std::vector<double> running_coordination(const std::vector<double>& r,
                                         const std::vector<double>& big_g, double rho);

struct ShellLimits {
    double r1 = 0.0, r2 = 0.0;
};

// The index of the first peak of G(r): its first local maximum that reaches
// half of its largest value (the ripples that the finite Q range and the
// extrapolation to Q = 0 leave at small r stay well below). None when G(r) has
// no positive maximum.
std::optional<std::size_t> first_peak_index(const std::vector<double>& big_g);

// The default first shell: from the local minimum of G(r) before its first
// peak (the nearest one below it) to the first local minimum after it. None
// without a first peak or a minimum on either side.
std::optional<ShellLimits> default_shell(const std::vector<double>& r,
                                         const std::vector<double>& big_g);

// The weights omega_j with sum_j omega_j G(r_j) = int_r1^r2 r G(r) dr, r G(r)
// taken as linear between the distances (so that limits between two
// distances take their share of that step). Limits outside the distances are
// clipped to them.
std::vector<double> shell_weights(const std::vector<double>& r, ShellLimits shell);

// The area of the shell, int_r1^r2 (4 pi rho r^2 + r G(r)) dr: the number of
// atoms at those distances from an average atom.
double shell_area(const std::vector<double>& r, const std::vector<double>& big_g, double rho,
                  ShellLimits shell);

// 4/3 pi (r2^3 - r1^3): the derivative of the shell's area with respect to
// the density.
double shell_volume(ShellLimits shell);
