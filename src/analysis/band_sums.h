// The banded part of a curve's covariance, C = (d R) D (d R)^T over its
// first points (rows scaled by d), summed along its diagonals and its
// anti-diagonals: what the variance of the curve's sine transform needs of
// it (pdf_errors.cpp).
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/linear_errors.h"

struct BandSums {
    std::vector<double> lag;   // S_m = sum_i C_(i, i+m), m >= 0
    std::vector<double> pair;  // p_h = sum over i + k = h of C_ik, both orders, h < 2 used - 1
};

// Over the rows i < used (used >= 1), row i scaled by d[i]. The rows are
// windows that move along the sources as i grows: a row meets the rows after
// it up to the first that starts past its end.
BandSums band_sums(const LinearErrors& f, const std::vector<double>& d, std::size_t used);
