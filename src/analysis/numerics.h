// Small numerical helpers shared by the calculations: straight-line fit,
// Gaussian elimination, Savitzky-Golay smoothing and the cubic spline.
#pragma once

#include <vector>

struct LineFit {
    double a = 0.0;  // intercept
    double b = 0.0;  // slope
};

// Least-squares straight line y = a + b*x through the k points.
LineFit linfit(const double* x, const double* y, int k);

// Solves the rows x (rows + 1) augmented system held row-major in `a` (the last
// column is the right-hand side) by elimination with partial pivoting (the first
// row holding the largest magnitude is swapped in) and back substitution.
// There is no test for a zero pivot.
std::vector<double> gauss(std::vector<double> a, int rows, int columns);

// Savitzky-Golay smoothed copies s of the k values y (5, 7 and 9 points). Points
// the filter cannot reach are copied; too short an input is copied whole.
void smooth5(int k, const double* y, double* s);
void smooth7(int k, const double* y, double* s);
void smooth9(int k, const double* y, double* s);
// The integer weights and divisor of the filter of width 5, 7 or 9 above (for
// the error propagation, which applies the same filter to sensitivities);
// width 0 and no weights for any other width.
struct SmoothingFilter {
    int width = 0;
    const int* weights = nullptr;
    double divisor = 1.0;
};
SmoothingFilter savitzky_golay(int width);

// Cubic interpolating spline through (x[i], y[i]), i = 0..n-1, x increasing:
// y(u) = y[i] + d*(b[i] + d*(c[i] + d*e[i])), d = u - x[i].
struct Spline {
    std::vector<double> x, y, b, c, e;
};
// End conditions: n >= 4 matches the third derivative of the cubic through the
// first four and the last four points; n = 3 zero end terms; n = 2 the straight
// line; n < 2 gives an empty spline, which evaluates to NaN.
Spline spline(int n, const double* x, const double* y);
// Evaluates the spline at u: the interval x[i] <= u < x[i+1] is found by
// bisection; from the last knot on the polynomial of the last knot is used,
// below the first knot the first interval's.
double seval(const Spline& s, double u);
