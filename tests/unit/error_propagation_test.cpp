// The propagated errors of each calculation against its own derivatives: the
// sensitivities carried for every source must equal what a small change of
// that raw value does to the calculation's result, and the variance of the
// sine transform must equal the one of the dense covariance matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/bending.h"
#include "analysis/bending_errors.h"
#include "analysis/correction.h"
#include "analysis/correction_errors.h"
#include "analysis/linear_errors.h"
#include "analysis/normalisation.h"
#include "analysis/normalisation_errors.h"
#include "analysis/pdf.h"
#include "analysis/pdf_errors.h"
#include "recording_callbacks.h"
#include "analysis/tables.h"

namespace {

// d y_i / d e_k for all points i: the row weight plus the modes' share.
std::vector<double> jacobian_column(const LinearErrors& e, std::size_t k) {
    // Each row holds a contiguous band of weights starting at source index row.first, so a source
    // outside the band adds nothing from the row; every mode then adds shape[i] times
    // functional[k] at every point, whatever the band.
    std::vector<double> col(e.rows.size(), 0.0);
    for (std::size_t i = 0; i < e.rows.size(); ++i) {
        const ErrorRow& row = e.rows[i];
        // For example, first = 5 with 7 weights covers sources 5 to 11, so k = 8 takes weights[3].
        if (k >= row.first && k < row.first + row.weights.size()) col[i] = row.weights[k - row.first];
        for (const ErrorMode& m : e.modes) col[i] += m.shape[i] * m.functional[k];
    }
    return col;
}

// Expects the column to match the central difference of `run` for a change
// h of one input, to `tolerance` of the column's largest value.
template <typename Run>
void expect_derivative(const std::vector<double>& column, Run run, double& input, double h,
                       double tolerance, const std::string& what) {
    // input is a reference into the arguments that run reads, so it is changed in place; the
    // central difference (up - down) / 2h has an error of order h squared.
    const double kept = input;
    input = kept + h;
    const std::vector<double> up = run();
    input = kept - h;
    const std::vector<double> down = run();
    // Restored before any assertion, because a failing ASSERT returns at once and would otherwise
    // leave the arguments changed for later checks.
    input = kept;
    ASSERT_EQ(up.size(), column.size()) << what;
    double largest = 0.0;
    // The tolerance scales with the column's largest magnitude; an all-zero column would pass
    // against any flat result, so it is refused.
    for (double c : column) largest = std::max(largest, std::fabs(c));
    ASSERT_GT(largest, 0.0) << what;
    for (std::size_t i = 0; i < column.size(); ++i)
        ASSERT_NEAR(column[i], (up[i] - down[i]) / (2.0 * h), tolerance * largest)
            << what << " at point " << i;
}

// Copied field by field into DrArgs by raw_pattern; dead_time 0 leaves the dead-time correction
// without effect.
struct CorrectionCase {
    int geometry, polarisation, mode, smoothing, data_type;
    double dead_time;
};

DrArgs raw_pattern(const CorrectionCase& c) {
    DrArgs a;
    a.lambda = 0.7107;
    a.mu_sample = 0.4;
    a.mu_cell = 0.2;
    a.dead_time = c.dead_time;
    a.geometry = c.geometry;
    a.polarisation = c.polarisation;
    a.data_type = c.data_type;
    a.mode = c.mode;
    a.smoothing = c.smoothing;
    // 80 points: data type 2 gets x from 1.0 to 8.9 in steps of 0.1, the others 10 to 73.2 in
    // steps of 0.8; the intensity stays at or above 2500, the background runs from 300 to 458 and
    // the cell from 200 down to 121, all positive.
    for (int i = 0; i < 80; ++i) {
        const double x = c.data_type == 2 ? 1.0 + 0.1 * i : 10.0 + 0.8 * i;
        a.x.push_back(x);
        a.intensity.push_back(4000.0 + 1500.0 * std::sin(0.3 * i) + 30.0 * i);
        a.background.push_back(300.0 + 2.0 * i);
        a.cell.push_back(200.0 - 1.0 * i);
    }
    return a;
}

TEST(CorrectionErrors, SensitivitiesAreTheDerivativesOfTheCorrection) {
    // Together the six cases cover geometries 1 to 3, both polarisations, modes 0 to 3, smoothing
    // 0 to 3, both data types, and runs with and without dead time.
    const CorrectionCase cases[] = {
        {1, 1, 0, 0, 1, 0.0},  {1, 1, 3, 1, 1, 2e-6}, {2, 2, 1, 2, 1, 1e-6},
        {3, 1, 2, 3, 1, 1e-6}, {2, 1, 3, 1, 2, 0.0},  {1, 2, 1, 2, 2, 3e-6},
    };
    for (const CorrectionCase& c : cases) {
        DrArgs a = raw_pattern(c);
        RecordingCallbacks record;
        ASSERT_EQ(dr(a, record), 1);
        // The corrected curve's own x grid is passed to dr_errors so that its rows line up one to
        // one with the output points.
        const std::vector<double> grid = record.curve(0, 3).x;
        RawErrors sigma{std::vector<double>(80, 1.0), std::vector<double>(80, 1.0),
                        std::vector<double>(80, 1.0)};
        const LinearErrors e = dr_errors(a, sigma, grid);
        ASSERT_EQ(e.rows.size(), grid.size());
        const auto run = [&a] {
            RecordingCallbacks r;
            EXPECT_EQ(dr(a, r), 1);
            return r.curve(0, 3).y;
        };
        // Sources are interleaved per raw point: intensity, then background when the mode has one,
        // then cell; for example mode 3 gives stride 3 and point 40's sources 120, 121 and 122,
        // and mode 2 gives stride 2 with the cell at p * 2 + 1.
        const bool with_background = c.mode == 1 || c.mode == 3;
        const bool with_cell = c.mode == 2 || c.mode == 3;
        const std::size_t stride = 1 + with_background + with_cell;
        const std::string name = "geometry " + std::to_string(c.geometry) + " mode " +
                                 std::to_string(c.mode) + " smoothing " +
                                 std::to_string(c.smoothing) + " data type " +
                                 std::to_string(c.data_type);
        // Points at both ends and inside; a step of 0.5 is small against intensities of thousands.
        for (std::size_t p : {0, 1, 7, 40, 78}) {
            expect_derivative(jacobian_column(e, p * stride), run, a.intensity[p], 0.5, 1e-5,
                              name + ", intensity " + std::to_string(p));
            if (with_background)
                expect_derivative(jacobian_column(e, p * stride + 1), run, a.background[p], 0.5,
                                  1e-5, name + ", background " + std::to_string(p));
            if (with_cell)
                expect_derivative(jacobian_column(e, p * stride + stride - 1), run, a.cell[p], 0.5,
                                  1e-5, name + ", cell " + std::to_string(p));
        }
    }
}

// Q[S(Q)-1]-like input on 0.02 .. 16 1/Angstrom with an intensity of a few
// hundred: independent unit errors, one source per point.
NmArgs normalisation_input(int method) {
    NmArgs a;
    a.species = {species_params(14, 1.0 / 3.0), species_params(8, 2.0 / 3.0)};
    a.lambda = 0.7107;
    a.q_limit = 9.0;
    a.method = method;
    a.k_user = 0.03;
    a.additive = 5.0;
    for (int i = 1; i <= 800; ++i) {
        const double q = 0.02 * i;
        a.q.push_back(q);
        a.intensity.push_back(3000.0 * std::exp(-0.01 * q * q) * (1.0 + 0.2 * std::sin(2.0 * q)) + 400.0);
    }
    return a;
}

TEST(NormalisationErrors, SensitivitiesAreTheDerivativesOfNmIncludingTheConstant) {
    for (int method : {0, 1}) {
        NmArgs a = normalisation_input(method);
        RecordingCallbacks record;
        ASSERT_EQ(nm(a, record), 1);
        // With method 1 the user's constant is used; otherwise nm's own constant is read back.
        // Because run re-executes nm, which recomputes that constant from the changed intensity,
        // the sensitivities must include the constant's dependence on each point.
        const double k = method == 1 ? a.k_user : record.constants.at(0);
        const NormalisedErrors e =
            nm_errors(a, k, independent_errors(std::vector<double>(a.q.size(), 1.0)));
        const auto f = [&a] {
            RecordingCallbacks r;
            EXPECT_EQ(nm(a, r), 1);
            return r.curve(1, 1).y;
        };
        const auto s = [&a] {
            RecordingCallbacks r;
            EXPECT_EQ(nm(a, r), 1);
            return r.curve(1, 2).y;
        };
        // Point 799 is q = 16, past q_limit 9.0; point 3 is near the low-Q start.
        for (std::size_t p : {3, 200, 500, 799}) {
            const std::string name = "method " + std::to_string(method) + ", point " + std::to_string(p);
            expect_derivative(jacobian_column(e.f, p), f, a.intensity[p], 1.0, 1e-6, name + " F");
            expect_derivative(jacobian_column(e.s, p), s, a.intensity[p], 1.0, 1e-6, name + " S");
        }
    }
}

TEST(BendingErrors, SensitivitiesAreTheDerivativesOfZd) {
    // 6 and 9 lie inside the data range of 0 to 9.98.
    for (double q_bend : {6.0, 9.0, 20.0}) {  // 20: beyond the data, nothing subtracted
        ZdArgs a;
        a.q_bend = q_bend;
        for (int i = 0; i < 500; ++i) {
            a.x.push_back(0.02 * i);
            a.y.push_back(std::sin(0.02 * i * 2.1) * std::exp(-0.02 * i * 0.3) + 0.001 * i);
        }
        const LinearErrors e = zd_errors(a, independent_errors(std::vector<double>(500, 1.0)));
        // zd returns one point fewer than its 500 inputs, so there are 499 rows.
        ASSERT_EQ(e.rows.size(), 499u);
        const auto run = [&a] {
            RecordingCallbacks r;
            EXPECT_EQ(zd(a, r), 1);
            return r.curve(2, 1).y;
        };
        // h = 1e-3 because y is of order 1.
        for (std::size_t p : {0, 2, 150, 300, 450, 498})
            expect_derivative(jacobian_column(e, p), run, a.y[p], 1e-3, 1e-6,
                              "bending point " + std::to_string(q_bend) + ", point " +
                                  std::to_string(p));
    }
}

// A curve of 300 points with banded, correlated errors and two global modes,
// random but fixed.
LinearErrors correlated_errors(std::size_t n) {
    // Fixed seed 7, so the random matrix is the same on every run.
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    LinearErrors e;
    // Each row's 7-weight band starts at its own index, so row n - 1 reaches source n + 5, hence n
    // + 6 sources.
    e.source_variance.resize(n + 6);
    // u + 1 lies in [0, 2], so the variances lie in [0.5, 1.5].
    for (double& d : e.source_variance) d = 0.5 + 0.5 * (u(engine) + 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        ErrorRow row{i, std::vector<double>(7)};
        for (double& w : row.weights) w = 0.3 + u(engine);
        e.rows.push_back(row);
    }
    for (int g = 0; g < 2; ++g) {
        // shape runs over the n points, functional over the n + 6 sources.
        ErrorMode m{std::vector<double>(n), std::vector<double>(n + 6)};
        for (std::size_t i = 0; i < n; ++i) m.shape[i] = std::cos(0.01 * i * (g + 1)) * 0.5;
        for (double& c : m.functional) c = 0.05 * u(engine);
        e.modes.push_back(m);
    }
    return e;
}

// cd's modification function at q, the transform ending at q_end.
double modification_of(const CdArgs& a, double q, double q_end) {
    // Reads the modification settings out of the CdArgs, so the check uses the same damping or
    // Lorch window as cd.
    return modification(transform_settings(a), q, q_end);
}

TEST(PairErrors, VariancesOfGAndGMatchTheDenseCovariance) {
    // q runs from 0.05 to 15 in steps of 0.05.
    const std::size_t n = 300;
    CdArgs a;
    a.dr = 0.02;
    a.rmax = 8.0;
    a.damping = 0.004;
    for (std::size_t i = 0; i < n; ++i) {
        a.q.push_back(0.05 * (i + 1));
        a.f.push_back(std::sin(1.6 * a.q.back()) * std::exp(-0.01 * a.q.back() * a.q.back()));
    }
    // The exponential damping on all the data, and Lorch's function up to 12
    // 1/Angstrom.
    for (const auto& [modification, q_max] :
         {std::pair{Modification::exponential, 0.0}, std::pair{Modification::lorch, 12.0}})
    for (int choice : {0, 1}) {
        SCOPED_TRACE("upper Q limit " + std::to_string(q_max));
        a.modification = modification;
        a.q_max = q_max;
        a.density_choice = choice;
        a.rho_exp = 0.07;
        RecordingCallbacks record;
        ASSERT_EQ(cd(a, record), 1);
        const std::vector<double> r = record.curve(3, 1).x, big_g = record.curve(3, 1).y;
        // With choice 1, cd derives the density itself and records it; otherwise the given 0.07 is
        // used.
        const double rho = choice == 1 ? record.densities.at(0) : a.rho_exp;
        const LinearErrors e = correlated_errors(n);
        // The density weights exist only for the derived density; empty, they leave density_grad
        // at zero.
        const std::vector<double> beta = choice == 1 ? slope_density_weights(a, r) : std::vector<double>();
        const PairErrors p = cd_errors(a, r, big_g, rho, e, beta);

        // Dense Jacobian J (points x sources) and the gradients of G and g.
        const std::size_t sources = e.source_variance.size();
        std::vector<std::vector<double>> jacobian(sources);
        for (std::size_t k = 0; k < sources; ++k) jacobian[k] = jacobian_column(e, k);
        // Sum over sources of (grad . J_k)^2 times its variance, which is grad^T J Sigma J^T grad
        // for independent sources.
        const auto variance = [&](const std::vector<double>& grad) {
            double v = 0.0;
            for (std::size_t k = 0; k < sources; ++k) {
                double s = 0.0;
                for (std::size_t i = 0; i < n; ++i) s += grad[i] * jacobian[k][i];
                v += s * s * e.source_variance[k];
            }
            return v;
        };
        const double dq = a.q[1] - a.q[0];
        // Coefficients of G(r) as a rectangle-rule sine sum over f: 2/pi dq M(q) sin(r q) for the
        // points cd uses, with the modification ending at a.q[used]; points beyond stay zero.
        const auto transform_row = [&](double at) {
            std::vector<double> t(n, 0.0);
            const std::size_t used = cd_points_used(a);
            for (std::size_t i = 0; i < used; ++i)
                t[i] = 2.0 / kPiF * dq * modification_of(a, a.q[i], a.q[used]) *
                       std::sin(at * a.q[i]);
            return t;
        };
        // The derived density is a beta-weighted sum of G values, so its gradient with respect to
        // f is the same sum of transform rows.
        std::vector<double> density_grad(n, 0.0);
        for (std::size_t j = 0; j < beta.size(); ++j) {
            const std::vector<double> t = transform_row(r[j]);
            for (std::size_t i = 0; i < n; ++i) density_grad[i] += beta[j] * t[i];
        }
        if (choice == 1) {
            // The density is linear in f, so the dense result must match to 1e-6.
            EXPECT_NEAR(p.density, std::sqrt(variance(density_grad)), 1e-6 * p.density);
        }
        // Each j is at least 5, so j - 3 is a valid index.
        for (std::size_t j : {5, 40, 80, 160, 300, 398}) {
            const std::vector<double> t = transform_row(r[j]);
            EXPECT_NEAR(p.big_g[j], std::sqrt(variance(t)), 0.01 * p.big_g[j]) << "G at r = " << r[j];
            std::vector<double> grad(n);
            for (std::size_t i = 0; i < n; ++i)
                grad[i] = t[i] / (kFourPi * rho * r[j]) -
                          big_g[j] / (kFourPi * rho * rho * r[j]) * density_grad[i];
            EXPECT_NEAR(p.g[j], std::sqrt(variance(grad)), 0.01 * p.g[j]) << "g at r = " << r[j];
            // A weighted sum of G values: exact through its weights.
            std::vector<double> omega(r.size(), 0.0);
            omega[j] = 0.7;
            omega[j - 3] = -0.2;
            std::vector<double> combined(n);
            const std::vector<double> t3 = transform_row(r[j - 3]);
            for (std::size_t i = 0; i < n; ++i) combined[i] = 0.7 * t[i] - 0.2 * t3[i];
            EXPECT_NEAR(transform_sigma(a, r, e, omega), std::sqrt(variance(combined)),
                        1e-6 * std::sqrt(variance(combined)));
        }
        // The first distance's error must be exactly zero, which the transform row gives when r is
        // 0, since sin(0 q) vanishes.
        EXPECT_EQ(p.big_g[0], 0.0);
    }
}

}  // namespace
