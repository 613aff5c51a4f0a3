// First-order (linear) propagation of the raw points' statistical errors
// through the calculations (the standard treatment of counting statistics,
// e.g. Bevington & Robinson, Data Reduction and Error Analysis, ch. 3).
//
// The errors of a sampled curve y_0 .. y_(n-1) are carried as the linear
// combinations of independent error sources e_k (one per raw value: the
// sample's counts, the background's, the cell's) that make them:
//   dy_i = sum_k R_ik de_k + sum_g m_g(i) (c_g . de),     Var(e_k) = d_k.
// The local part R has rows that are windows of consecutive sources: the
// point-wise corrections, the smoothing filters and the spline onto the Q grid
// keep it banded, so the correlations they make between neighbouring points
// are kept exactly. The modes are the global functionals (the normalisation
// constant, the fitted bending polynomial): c_g over the sources, with the
// shape m_g they give the curve. The full covariance of the curve is then
//   C = R D R^T + sum_g (R D c_g) m_g^T + m_g (R D c_g)^T + sum_gh m_g S_gh m_h^T,
// S_gh = c_g . D c_h, and every quantity that is linear in the curve (an
// integral, a sine transform at one distance, a peak position to first order)
// has its variance from its weights over the points, exactly.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// A window of weights over consecutive indices from `first` on: the sources
// behind one point, or (as an operator) the points behind one new point.
struct ErrorRow {
    std::size_t first = 0;
    std::vector<double> weights;
};

struct ErrorMode {
    std::vector<double> shape;       // over the points
    std::vector<double> functional;  // over the sources
};

struct LinearErrors {
    std::vector<double> source_variance;  // d_k
    std::vector<ErrorRow> rows;           // one per point
    std::vector<ErrorMode> modes;
    // The raw sigma was estimated from the scatter of the points, not known
    // from the counting; results derived from it carry the mark.
    bool estimated = false;
};

// Independent points with the given standard deviations (one source each).
LinearErrors independent_errors(const std::vector<double>& sigma, bool estimated = false);

// Drops the weights at both ends of the window that are below 1e-10 of its
// largest: the tails of the recursive and spline weights. They carry nothing
// that a standard deviation could show: on a pattern of 30000 points those
// of G(r) above 1 Angstrom move by a few parts in 1e10, as much as the
// rounding of the transform of the variances moves them, while the rows of
// S(Q) are a third narrower than with 1e-13 (24 weights instead of 34),
// which halves the banded sums of the transform (they go with the square of
// the width).
void trim(ErrorRow& row);
// row = the window `weights` from index `first` on, trimmed as trim() does,
// taking only the kept weights.
void assign_trimmed(ErrorRow& row, std::size_t first, const std::vector<double>& weights);

// Multiplies point i by factor[i] (rows and mode shapes).
void scale_points(LinearErrors& errors, const std::vector<double>& factor);
// The same on a copy, scaled as it is copied.
LinearErrors scaled_points(const LinearErrors& errors, const std::vector<double>& factor);

// The curve z_j = sum_i op_j[i] y_i of a linear operator given by its rows
// over the points (a smoothing filter, an interpolation).
LinearErrors apply_operator(const LinearErrors& errors, const std::vector<ErrorRow>& op);
// The same for an operator of `count` rows that row_of(j) makes one at a time
// (the reference it gives may be overwritten by the next call), so that they
// need not be held together.
LinearErrors apply_operator(const LinearErrors& errors, std::size_t count,
                            const std::function<const ErrorRow&(std::size_t)>& row_of);

// The weights over the sources of the combination sum_i a_i y_i:
// R^T a + sum_g (a . m_g) c_g.
std::vector<double> source_weights(const LinearErrors& errors, const std::vector<double>& a);

// Adds the global term dy += shape * (functional . de): a quantity derived
// from all the points (given by its weights over the sources, computed from
// the errors before this step) that changes the curve with that shape.
void add_mode(LinearErrors& errors, std::vector<double> shape, std::vector<double> functional);

// Variance of sum_k s_k e_k for weights s over the sources.
double source_variance_of(const LinearErrors& errors, const std::vector<double>& s);
// Standard deviation of the combination sum_i a_i y_i.
double combination_sigma(const LinearErrors& errors, const std::vector<double>& a);
// Standard deviation of every point.
std::vector<double> point_sigma(const LinearErrors& errors);

// The covariance of each point with sum_k s_k e_k: the vector C a when s
// comes from source_weights(errors, a).
std::vector<double> covariance_with(const LinearErrors& errors, const std::vector<double>& s);

// sum_k a_k b_k for k < n, in four running sums (which the compiler may keep
// in one vector register; the order of the additions differs from one sum by
// rounding only).
inline double dot_product(const double* a, const double* b, std::size_t n) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    std::size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        s0 += a[k] * b[k];
        s1 += a[k + 1] * b[k + 1];
        s2 += a[k + 2] * b[k + 2];
        s3 += a[k + 3] * b[k + 3];
    }
    for (; k < n; ++k) s0 += a[k] * b[k];
    return (s0 + s2) + (s1 + s3);
}

// The sum over the sources of a_k b_k d_k for two windows.
double row_covariance(const ErrorRow& a, const ErrorRow& b, const std::vector<double>& d);
