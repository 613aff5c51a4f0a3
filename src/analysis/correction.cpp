#include "analysis/correction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <new>
#include <string>

#include "analysis/callbacks.h"
#include "analysis/finite.h"
#include "analysis/memory.h"
#include "analysis/numerics.h"
#include "analysis/tables.h"

namespace {

// The prefix below the first angle stops this far (the single-precision
// value of 1e-5) short of it.
constexpr double kPrefixMargin = static_cast<double>(1e-5f);
constexpr int kMaxPrefix = 2000;
const char* const kSubroutine = "Subroutine: dr ";
const char* const kCalculation = "Data correction";
// The grid's finest step, 1/Angstrom: a first step that rounds below it
// takes it.
constexpr double kFinestStep = 0.001;

void refuse(CoreCallbacks& cb, const std::string& problem, const std::string& detail) {
    cb.show_error_(problem, kSubroutine, detail);
}

// Trace items. Numbers are formatted without the locale: reals in the
// shortest form that reads back exactly, always with a point or an exponent.
std::string whole(int value) { return std::to_string(value); }

std::string real(double value) {
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    std::string item(static_cast<const char*>(text), end);
    if (item.find_first_of(".en") == std::string::npos) item += ".0";
    return item;
}

// One trace line in free format: a leading blank, then the items separated by
// blanks.
void trace_line(std::ostream& out, std::initializer_list<std::string> items) {
    for (const std::string& item : items) out << ' ' << item;
    out << '\n';
}

void write_trace(const DrArgs& a, int n, const std::vector<double>& background,
                 const std::vector<double>& cell) {
    if (!a.trace) return;
    std::ostream& out = *a.trace;
    trace_line(out, {"DLAMB=", real(a.lambda)});
    trace_line(out, {"DTEF1=", real(a.mu_sample)});
    trace_line(out, {"DMU=", real(a.mu_cell)});
    trace_line(out, {"DEAD1=", real(a.dead_time)});
    trace_line(out, {"GEOM=", real(a.geometry)});
    trace_line(out, {"MONO=", real(a.polarisation)});
    trace_line(out, {"QT=", whole(a.data_type)});
    trace_line(out, {"NDQ=", whole(n)});
    trace_line(out, {"COMPT=", real(a.compton)});
    trace_line(out, {"SMO=", real(a.smoothing)});
    for (std::size_t i = 0; i < background.size(); ++i) {
        const std::string index = whole(static_cast<int>(i) + 1);
        trace_line(out, {"i=", index, ", FT=", real(a.x[i])});
        trace_line(out, {"i=", index, ", RA=", real(a.intensity[i])});
        trace_line(out, {"i=", index, ", RD=", real(cell[i])});
        trace_line(out, {"i=", index, ", BA=", real(background[i])});
    }
}

// A subtracted set must cover every corrected point when the mode uses it.
bool covers(CoreCallbacks& cb, bool in_use, const std::vector<double>& set, int used,
            const std::string& name) {
    if (!in_use || set.size() >= static_cast<std::size_t>(used)) return true;
    refuse(cb, "Too few " + name + " points",
           std::to_string(set.size()) + " " + name + " points for " + std::to_string(used) +
               " data points");
    return false;
}

bool increasing(const std::vector<double>& q);

// A set given on other abscissae than the sample's, interpolated onto the
// sample's first `used` ones into `out` (left empty for a set taken point by
// point). False after the error when its abscissae do not increase or the
// sample reaches beyond them.
bool onto_sample(const DrArgs& a, const std::vector<double>& x, const std::vector<double>& y,
                 int used, const std::string& name, std::vector<double>& out, CoreCallbacks& cb) {
    if (x.empty() || same_abscissae(a.x, x, static_cast<std::size_t>(used))) return true;
    const std::size_t m = std::min(x.size(), y.size());
    const std::vector<double> sx(x.begin(), x.begin() + m), sy(y.begin(), y.begin() + m);
    if (m < 2 || !increasing(sx)) {
        refuse(cb, "The " + name + " abscissae must increase", "to interpolate the " + name);
        return false;
    }
    const auto [lo, hi] = std::minmax_element(a.x.begin(), a.x.begin() + used);
    const double tolerance = 1e-9 * std::max(std::fabs(*lo), std::fabs(*hi));
    if (*lo < sx.front() - tolerance || *hi > sx.back() + tolerance) {
        const char* unit = a.data_type == 2 ? "Q" : "2\u03b8";
        refuse(cb, "The " + name + " does not cover " + unit + " from " + fixed_text(*lo) + " to " + fixed_text(*hi),
               "its abscissae run from " + fixed_text(sx.front()) + " to " + fixed_text(sx.back()));
        return false;
    }
    const Spline s = spline(static_cast<int>(m), sx.data(), sy.data());
    out.resize(static_cast<std::size_t>(used));
    for (int i = 0; i < used; ++i) out[i] = seval(s, a.x[i]);
    return true;
}

// The first `used` values of a set the mode uses, zeros for one it leaves out.
std::vector<double> selected(bool in_use, const std::vector<double>& set, int used) {
    if (!in_use) return std::vector<double>(used, 0.0);
    return std::vector<double>(set.begin(), set.begin() + used);
}

double without_dead_time(double rate, double dead_time) { return rate / (1.0 - dead_time * rate); }

double absorption_corrected(int geometry, double mu, double theta, double intensity) {
    switch (geometry) {
    case 1:
        return intensity / (1.0 - std::exp(-2.0 * mu / std::sin(theta)));
    case 2:
        return intensity * std::cos(theta) * std::exp(-(1.0 - 1.0 / std::cos(theta)) * mu);
    case 3:
        return intensity / capillary_transmission(mu, theta);
    default:
        return intensity;
    }
}

// A corrected point and, when it is not finite, the first correction step
// that made it so.
struct CorrectedPoint {
    double value = 0.0;
    const char* failed_step = nullptr;
};

// One point through dead time, attenuation and subtraction of the background
// and cell, polarisation and absorption.
CorrectedPoint corrected_intensity(const DrArgs& a, double two_theta, double intensity,
                                   double background, double cell) {
    CorrectedPoint p;
    const auto check = [&p](const char* step, std::initializer_list<double> values) {
        for (double v : values)
            if (!p.failed_step && !std::isfinite(v)) p.failed_step = step;
    };
    intensity = without_dead_time(intensity, a.dead_time);
    background = without_dead_time(background, a.dead_time);
    cell = without_dead_time(cell, a.dead_time);
    check("the dead time correction", {intensity, background, cell});
    const double theta = two_theta / 2.0;
    if (a.geometry == 1) {
        cell *= std::exp(-2.0 * a.mu_sample / std::sin(theta));
    } else {
        background *= std::exp(-(a.mu_sample + a.mu_cell) / std::cos(theta));
        cell *= std::exp(-a.mu_sample / std::cos(theta));
    }
    check("the attenuation of the background and cell", {background, cell});
    intensity = (intensity - cell) - background;
    check("the subtraction of the background and cell", {intensity});
    if (a.polarisation == 1) {
        const double c = std::cos(two_theta);
        intensity = 2.0 * intensity / (1.0 + c * c);
    }
    check("the polarisation correction", {intensity});
    p.value = absorption_corrected(a.geometry, a.mu_sample, theta, intensity);
    check("the absorption correction", {p.value});
    return p;
}

std::vector<double> smoothed(int level, const std::vector<double>& values) {
    const int k = static_cast<int>(values.size());
    std::vector<double> s(values.size());
    switch (smoothing_width(level)) {
    case 5:
        smooth5(k, values.data(), s.data());
        break;
    case 9:
        smooth9(k, values.data(), s.data());
        break;
    case 7:
        smooth7(k, values.data(), s.data());
        break;
    default:
        s = values;
    }
    return s;
}

bool allocate(CoreCallbacks& cb, std::vector<double>& v, int size, const char* table) {
    try {
        v.resize(static_cast<std::size_t>(size));
        return true;
    } catch (const std::bad_alloc&) {
        report_no_memory(cb, kSubroutine, table);
        return false;
    }
}

bool increasing(const std::vector<double>& q) {
    for (std::size_t i = 1; i < q.size(); ++i)
        if (!(q[i] > q[i - 1])) return false;
    return std::isfinite(q.front()) && std::isfinite(q.back());
}

// The equidistant grid: the first Q step rounded to 0.001 1/Angstrom, both Q
// values taken in single precision first (a step that rounds to 0 takes the
// finest step 0.001); as many points as there are steps from 0 to the last
// Q, plus one, starting at the first Q. Refuses Q values that do not increase.
bool grid_size(CoreCallbacks& cb, const std::vector<double>& q, double& dq, long double& points) {
    if (!increasing(q)) {
        refuse(cb, "Impossible to build the Q grid", "Q values must increase and be finite");
        return false;
    }
    const double thousandths =
        1000.0 * static_cast<float>(q[1]) - 1000.0 * static_cast<float>(q[0]);
    // std::round rounds half away from zero like lround, without its range limit.
    dq = std::max(std::round(thousandths) / 1000.0, kFinestStep);
    points = std::round(static_cast<long double>(q.back()) / dq) + 1.0L;
    return true;
}

// The grid points u_k = u_(k-1) + dq from the first Q, at most `points` of
// them, up to the last Q: a point beyond it would take its value from the
// last spline piece extrapolated, which for a scan that ends in finer steps
// than it begins with lies far off the data. A point that the rounding of
// the additions alone puts beyond the last Q (by less than a thousandth of a
// step) stands for the last Q and stays.
std::vector<double> grid_points(const std::vector<double>& q, double dq, int points) {
    const double end = q.back() + dq / 1000.0;
    std::vector<double> u;
    u.reserve(static_cast<std::size_t>(points));
    for (double at = q.front(); static_cast<int>(u.size()) < points && at <= end; at += dq)
        u.push_back(at);
    return u;
}

// Arrays of the correction in doubles: the raw points and their corrected
// copies, the extended set, its Q and smoothed values, the spline, and the
// grid with its values twice (here and where the curve is stored).
long double correction_doubles(int used, int extended, long double points) {
    return 6.0L * used + 10.0L * extended + 4.0L * points;
}

}  // namespace

bool same_abscissae(const std::vector<double>& sample_x, const std::vector<double>& set_x,
                    std::size_t used) {
    if (set_x.size() < used || sample_x.size() < used) return false;
    for (std::size_t i = 0; i < used; ++i)
        if (!(std::fabs(set_x[i] - sample_x[i]) <= 1e-9 * std::max(std::fabs(sample_x[i]), std::fabs(set_x[i]))))
            return false;
    return true;
}

double capillary_transmission(double m, double theta) {
    const double c = std::cos(theta);
    return std::exp(-0.8488 * m) * (1.0 + 0.1397 * m * m - 0.125 * m * m * c * c);
}

double scattering_angle(const DrArgs& a, double x) {
    if (a.data_type == 2) return 2.0 * std::asin(a.lambda * x / kFourPi);
    return x / kDegPerRad;
}

int smoothing_width(int level) {
    switch (level) {
    case 1:
        return 5;
    case 2:
        return 9;
    case 3:
        return 7;
    default:
        return 0;
    }
}

// The derivatives of corrected_intensity: the dead-time correction
// n / (1 - tau n) has the derivative 1 / (1 - tau n)^2; attenuation,
// subtraction, polarisation and absorption are linear, their factors taken
// from the same functions with a unit intensity.
PointSensitivity corrected_sensitivity(const DrArgs& a, double two_theta, double intensity,
                                       double background, double cell) {
    const auto dead_time_slope = [&a](double rate) {
        const double loss = 1.0 - a.dead_time * rate;
        return 1.0 / (loss * loss);
    };
    const double theta = two_theta / 2.0;
    double background_factor = 1.0, cell_factor = 1.0;
    if (a.geometry == 1) {
        cell_factor = std::exp(-2.0 * a.mu_sample / std::sin(theta));
    } else {
        background_factor = std::exp(-(a.mu_sample + a.mu_cell) / std::cos(theta));
        cell_factor = std::exp(-a.mu_sample / std::cos(theta));
    }
    double gain = 1.0;
    if (a.polarisation == 1) {
        const double c = std::cos(two_theta);
        gain = 2.0 / (1.0 + c * c);
    }
    gain = absorption_corrected(a.geometry, a.mu_sample, theta, gain);
    return {gain * dead_time_slope(intensity), -gain * background_factor * dead_time_slope(background),
            -gain * cell_factor * dead_time_slope(cell)};
}

ExtendedSet extend_to_zero(const std::vector<double>& two_theta,
                           const std::vector<double>& intensity) {
    ExtendedSet set;
    const double first = two_theta[0];
    const double step = two_theta[1] - first;
    const double x[] = {0.0, first};
    const double y[] = {0.0, intensity[0]};
    const LineFit line = linfit(x, y, 2);
    // j*step and (j+1)*step, both formed by repeated addition.
    double at = 0.0, next = step;
    while (set.prefix < kMaxPrefix && next + kPrefixMargin < first) {
        set.two_theta.push_back(at);
        set.intensity.push_back(set.prefix == 0 ? 0.0 : line.a + line.b * at);
        ++set.prefix;
        at = next;
        next += step;
    }
    set.two_theta.insert(set.two_theta.end(), two_theta.begin(), two_theta.end());
    set.intensity.insert(set.intensity.end(), intensity.begin(), intensity.end());
    return set;
}

namespace {

// The report of a correction whose values are not finite.
int not_finite(CoreCallbacks& cb, const std::string& cause) {
    report_non_finite(cb, kCalculation, kSubroutine, "Cause: " + cause);
    return 0;
}

// The cause of a set of values that is not finite at some point: `step` at
// the abscissa of that point, or "" when all are finite.
std::string non_finite_at(const std::vector<double>& values, const std::vector<double>& abscissa,
                          const char* step, const char* name) {
    const std::size_t i = first_non_finite(values);
    if (i == values.size()) return "";
    return std::string(step) + " at " + name + " = " + fixed_text(abscissa[i]);
}

// Corrects each used point (its angle into two_theta, its intensity into
// intensity); false after the report of a point that is not finite.
bool correct_points(const DrArgs& a, const std::vector<double>& background,
                    const std::vector<double>& cell, std::vector<double>& two_theta,
                    std::vector<double>& intensity, CoreCallbacks& cb) {
    const char* const abscissa = a.data_type == 2 ? "Q" : "2theta";
    for (std::size_t i = 0; i < two_theta.size(); ++i) {
        two_theta[i] = scattering_angle(a, a.x[i]);
        if (!std::isfinite(two_theta[i]))
            return not_finite(cb, std::string("no scattering angle at ") + abscissa + " = " +
                                      fixed_text(a.x[i]) + " (Q beyond 4 pi / lambda)");
        const CorrectedPoint p =
            corrected_intensity(a, two_theta[i], a.intensity[i], background[i], cell[i]);
        if (p.failed_step)
            return not_finite(cb, std::string(p.failed_step) + " at " + abscissa + " = " +
                                      fixed_text(a.x[i]));
        intensity[i] = p.value;
    }
    return true;
}

// Interpolates (q, y) onto the grid and stores the result.
int store_on_grid(const std::vector<double>& q, const std::vector<double>& y, double dq,
                  int points, CoreCallbacks& cb) {
    std::vector<double> values, grid;
    if (!allocate(cb, values, points, "CORRECTI")) return 0;
    try {
        grid = grid_points(q, dq, points);
    } catch (const std::bad_alloc&) {
        report_no_memory(cb, kSubroutine, "NEWQ");
        return 0;
    }
    values.resize(grid.size());
    const Spline s = spline(static_cast<int>(q.size()), q.data(), y.data());
    for (std::size_t i = 0; i < grid.size(); ++i) values[i] = seval(s, grid[i]);
    const std::string cause = non_finite_at(values, grid, "the interpolation onto the Q grid", "Q");
    if (!cause.empty()) return not_finite(cb, cause);
    return cb.save_curve(static_cast<int>(grid.size()), grid.data(), values.data(), 0, 3) ? 1 : 0;
}

int correct(const DrArgs& a, CoreCallbacks& cb) {
    // The abscissae and intensities of the raw curve come in pairs.
    const int n = static_cast<int>(std::min(a.x.size(), a.intensity.size()));
    if (n < 3) {
        refuse(cb, "Too few data points", "At least 3 raw points are needed");
        return 0;
    }
    // The last raw point is not used.
    const int used = n - 1;
    const bool with_background = a.mode == 1 || a.mode == 3;
    const bool with_cell = a.mode == 2 || a.mode == 3;
    std::vector<double> background_on, cell_on;  // interpolated onto the sample
    if ((with_background && !onto_sample(a, a.background_x, a.background, used, "background", background_on, cb)) ||
        (with_cell && !onto_sample(a, a.cell_x, a.cell, used, "substrate/cell", cell_on, cb)))
        return 0;
    const std::vector<double>& background_set = background_on.empty() ? a.background : background_on;
    const std::vector<double>& cell_set = cell_on.empty() ? a.cell : cell_on;
    if (!covers(cb, with_background, background_set, used, "background") ||
        !covers(cb, with_cell, cell_set, used, "substrate/cell"))
        return 0;
    const std::vector<double> background = selected(with_background, background_set, used);
    const std::vector<double> cell = selected(with_cell, cell_set, used);
    write_trace(a, n, background, cell);

    std::vector<double> two_theta(used), intensity(used);
    if (!correct_points(a, background, cell, two_theta, intensity, cb)) return 0;
    const ExtendedSet set = extend_to_zero(two_theta, intensity);
    const int k = static_cast<int>(set.two_theta.size());
    std::vector<double> q(k);
    for (int i = 0; i < k; ++i) q[i] = kFourPi * std::sin(set.two_theta[i] / 2.0) / a.lambda;

    double dq = 0.0;
    long double points = 0.0L;
    if (!grid_size(cb, q, dq, points) ||
        !fits_in_memory(cb, kSubroutine, correction_doubles(used, k, points),
                        points, "grid points"))
        return 0;
    if (!(points < std::numeric_limits<int>::max())) {
        report_no_memory(cb, kSubroutine, "CORRECTI");
        return 0;
    }
    const std::vector<double> y = smoothed(a.smoothing, set.intensity);
    std::string cause = non_finite_at(set.intensity, q, "the extension to zero angle", "Q");
    if (cause.empty()) cause = non_finite_at(y, q, "the smoothing", "Q");
    if (!cause.empty()) return not_finite(cb, cause);
    return store_on_grid(q, y, dq, static_cast<int>(points), cb);
}

}  // namespace

int dr(const DrArgs& a, CoreCallbacks& cb) {
    return guarded(cb, kSubroutine, [&] { return correct(a, cb); });
}
