// The cubic spline of numerics.h (spline() and seval()) as the linear map it
// is: its value at u is sum_k w_k(u) y_k over the knot values, and the weights
// follow from the knots alone.
//
// The second derivatives solve T sigma = R y, T the symmetric tridiagonal
// matrix of the spline and R the divided differences (the end rows those of
// the cubics through the four end points). Column m of T^-1 is found from
// the pivots of the elimination from either end (Meurant, SIAM J. Matrix
// Anal. Appl. 13, 707, 1992): z_m = 1 / (f_m + b_m - a_m) and, away from m,
// z_(k+1) = -e_k z_k / b_(k+1), z_(k-1) = -e_(k-1) z_k / f_(k-1), with a the
// diagonal, e the off-diagonal, f and b the forward and backward pivots. The
// entries fall by a factor of about 3.7 per knot, so a window of knots around
// u carries the weights in O(window) per point instead of a spline through
// every unit vector. The weights a reach of r knots each side leaves out are
// below about 3.7^-r of the largest: 2e-6 at a reach of 10, which moves a
// variance by about 1e-11 of itself; rounding from a reach of about 28.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/linear_errors.h"

class SplineWeights {
public:
    // Knots x, strictly increasing.
    explicit SplineWeights(std::vector<double> x);

    // The weights at u over the knots from `interval` - reach to `interval` +
    // reach + 1 (within the knots), `interval` the one seval uses at u. Two
    // knots or fewer than two: the straight line, or no weights.
    ErrorRow at(double u, std::size_t reach) const;

    // Working storage of fill(), kept by the caller between points, and where
    // the last point fell among the knots: points in ascending order find
    // their interval a step or two on from there instead of by bisection.
    struct Scratch {
        std::vector<double> z, knots;
        std::size_t above = 0;  // the first knot above the last point
    };
    // at(u, reach) into `row`.
    void fill(double u, std::size_t reach, ErrorRow& row, Scratch& scratch) const;

private:
    // Adds a * column m + b * column m + 1 of T^-1 into z, whose first entry
    // is knot `from`: beyond the pair both columns fall by the same factors
    // per knot, so their sum goes down one chain of products each way.
    void add_columns(std::size_t m, double a, double b, std::size_t from, std::vector<double>& z) const;
    // Adds factor * row k of R, 0 < k < last, at knots k - 1 .. k + 1 from `at`.
    void add_inner_row(std::size_t k, double factor, double* at) const;
    // Adds factor * row k of R into `into`, whose first entry is knot `base`.
    void add_difference_row(std::size_t k, double factor, std::size_t base,
                            std::vector<double>& into) const;

    std::vector<double> x_, h_;
    // Column m of T^-1: centre_[m] at m, then factors up_ (towards the last
    // knot) and down_ (towards the first) per knot.
    std::vector<double> centre_, up_, down_, inverse_h_;
};
