// Number density and normalisation constant fitted together at low r.
//
// Below the first interatomic distance no pair is found, g(r) = 0, so
// G(r) = 4 pi r rho (g(r) - 1) = -4 pi rho r there (Kaplow, Strong and
// Averbach 1965; the low-r criterion of Eggert et al. 2002 and its
// predecessors). S(Q) - 1 is linear in the normalisation constant K
// (normalisation.h), hence so is its transform: G(r) = K A(r) - B(r), with A
// and B the transforms of the two parts under the g(r) transform's
// modification function and upper Q limit (gr_transform.h; the region below
// the first measured Q always filled, since the line holds for the whole
// integral only). K and rho follow by linear least squares of
//   K A(r_j) + 4 pi rho r_j = B(r_j),   r0 <= r_j <= r_min.
// The standard errors are those of the fit, from the scatter of its residuals
// taken as independent; termination ripples make neighbouring residuals
// alike, so they are lower bounds.
#pragma once

#include <optional>
#include <vector>

#include "analysis/callbacks.h"
#include "analysis/gr_transform.h"
#include "analysis/normalisation.h"

struct DensityFitArgs {
    NmArgs normalisation;       // composition and corrected intensity (method, constant unused)
    TransformSettings transform;  // modification function and upper Q limit of the g(r) transform
    double r0 = 0.1;            // start of the fit range, Angstrom
    double r_min = 1.0;         // end of the fit range; 0 or less: read off the first peak
    double dr = 0.01;           // distance step, Angstrom
};

struct DensityFit {
    double k = 0.0, k_error = 0.0;
    double rho = 0.0, rho_error = 0.0;  // atoms/Angstrom^3
    double rms_residual = 0.0;          // of G(r) over the fit range
    double r_min = 0.0;                 // end of the fit range used
    // Position of the first peak of G(r): the first maximum that reaches half
    // the largest G(r) up to kPeakSearchEnd (or 1.5 r_min); 0: none.
    double first_peak = 0.0;
    // Over the fit range: r, G(r) with the fitted constant, and -4 pi rho r.
    std::vector<double> r, g, line;
};

// End of the fit range read off the first peak at r_p: r_p - c pi / Qmax with
// Qmax the upper end of the transform. The finite Q range spreads a peak by
// about pi / Qmax on either side (the half width of the Lorch average); c
// clears that, the peak's own width and its tail.
constexpr double kFitEndClearance = 2.5;
// Where the first peak is looked for (or up to 1.5 r_min).
constexpr double kPeakSearchEnd = 6.0;

// The fit, or empty after a three-line error that says why: nm's refusals of
// the composition and intensity; r0 below 0, dr or r_min not above r0 (or
// fewer than three distances in the range); fewer than two points up to the
// upper Q limit; no first peak to read r_min off; r_min at or beyond the first
// peak; a density or constant that is not above 0; an rms residual larger
// than the rms of -4 pi rho r over the range (the data do not follow the line).
std::optional<DensityFit> fit_density(const DensityFitArgs& args, CoreCallbacks& cb);

// dK / dI_i and d rho / dI_i for every corrected intensity I_i of
// args.normalisation, to first order about `fit` (the result of fit_density
// on the same arguments; its range held): the fit's share in the propagated
// counting errors. With M the fit's design matrix (rows A_j, 4 pi r_j), the
// least-squares solution x = (K, rho) of M x = B moves by
//   dx = (M^T M)^-1 (dM^T e - M^T dM x),  e = B - M x,
// where only A depends on the intensity: dA_j = sum_i T_ji Q_i / |<f>|^2_i dI_i
// with T the transform (the residual term keeps the derivative exact where
// the line does not fit perfectly).
struct DensityFitDerivatives {
    std::vector<double> k, rho;
};
DensityFitDerivatives fit_derivatives(const DensityFitArgs& args, const DensityFit& fit);
