// The errors of G(r) and g(r) (the results of cd), and of any weighted sum of
// G(r) values (coordination numbers, peak positions, a fitted density),
// propagated from the errors of Q[S(Q)-1].
#pragma once

#include <vector>

#include "analysis/linear_errors.h"
#include "analysis/pdf.h"

struct PairErrors {
    std::vector<double> big_g;  // sigma of G(r_j)
    std::vector<double> g;      // sigma of g(r_j)
    double density = 0.0;       // sigma of the density g(r) used (0 when it is given)
};

// The weights over the points of Q[S(Q)-1] of sum_j omega_j G(r_j), with G
// the transform cd computes on the distances r (the abscissae it stored):
// (2 / pi) dQ exp(-B Q_i^2) sum_j omega_j sin(r_j Q_i), 0 at the last point,
// which the transform leaves out.
std::vector<double> transform_weights(const CdArgs& args, const std::vector<double>& r,
                                      const std::vector<double>& omega);

// The standard deviation of sum_j omega_j G(r_j).
double transform_sigma(const CdArgs& args, const std::vector<double>& r, const LinearErrors& f,
                       const std::vector<double>& omega);

// The weights over G(r_j) of the density from the slope of G(r) near r = 0
// (density choice 1): rho = -b / (4 pi), b the slope of the straight line cd
// fits through the first trunc(1 / dr) + 1 distances.
std::vector<double> slope_density_weights(const CdArgs& args, const std::vector<double>& r);

// sigma of G(r_j) and g(r_j) = 1 + G / (4 pi rho r). The variance of the sine
// transform is sum_ik s_i s_k C_ik with s_i = sin(r Q_i) and C the covariance
// of the damped Q[S(Q)-1]; with s_i s_k = (cos(r(Q_i - Q_k)) - cos(r(Q_i + Q_k))) / 2
// the local (banded) part is
//   1/2 sum_m cos(r m dQ) S_m - 1/2 sum_h P_h cos(r h dQ + 2 r Q_0),
// S_m the sum of the covariances at lag m (both signs) and P_h that of the
// pairs whose Q_i + Q_k = 2 Q_0 + h dQ: the correlations the smoothing and the
// spline make between neighbouring points are kept exactly, at the cost of a
// cosine transform over twice the points. The global modes enter through the transforms of their shapes and of
// their covariances with the points. `rho` is the density g(r) used;
// `density_weights`, when given, its weights over the G(r_j) (a density found
// from G(r) itself, e.g. slope_density_weights), whose error then enters g(r)
// with its correlation to G.
PairErrors cd_errors(const CdArgs& args, const std::vector<double>& r,
                     const std::vector<double>& big_g, double rho, const LinearErrors& f,
                     const std::vector<double>& density_weights = {});

// The weights over the sources of f's errors of a density that is the
// weighted sum of the G(r_j) with `density_weights`.
std::vector<double> density_sources(const CdArgs& args, const std::vector<double>& r,
                                    const LinearErrors& f, const std::vector<double>& density_weights);

// A density whose error is known by its weights over the sources of the
// errors, as one found from the intensity (the low-r fit); empty: given.
struct SourcedDensity {
    std::vector<double> sources;
};
// cd_errors with such a density.
PairErrors cd_errors(const CdArgs& args, const std::vector<double>& r,
                     const std::vector<double>& big_g, double rho, const LinearErrors& f,
                     const SourcedDensity& density);
