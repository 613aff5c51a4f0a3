#include "correction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <new>
#include <string>

#include "callbacks.h"
#include "numerics.h"
#include "tables.h"

namespace {

// The prefix below the first angle stops this far (the single-precision
// value of 1e-5) short of it.
constexpr double kPrefixMargin = static_cast<double>(1e-5f);
constexpr int kMaxPrefix = 2000;
const char* const kSubroutine = "Subroutine: dr ";

void refuse(const std::string& problem, const std::string& detail) {
    core_callbacks().show_error_(problem, kSubroutine, detail);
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
bool covers(bool in_use, const std::vector<double>& set, int used, const std::string& name) {
    if (!in_use || set.size() >= static_cast<std::size_t>(used)) return true;
    refuse("Too few " + name + " points",
           std::to_string(set.size()) + " " + name + " points for " + std::to_string(used) +
               " data points");
    return false;
}

// The first `used` values of a set the mode uses, zeros for one it leaves out.
std::vector<double> selected(bool in_use, const std::vector<double>& set, int used) {
    if (!in_use) return std::vector<double>(used, 0.0);
    return std::vector<double>(set.begin(), set.begin() + used);
}

// The scattering angle 2theta in the unit of arc of a raw abscissa.
double scattering_angle(const DrArgs& a, double x) {
    if (a.data_type == 2) return 2.0 * std::asin(a.lambda * x / kFourPi);
    return x / kDegPerRad;
}

double without_dead_time(double rate, double dead_time) { return rate / (1.0 - dead_time * rate); }

double absorption_corrected(int geometry, double mu, double theta, double intensity) {
    switch (geometry) {
    case 1:
        return intensity / (1.0 - std::exp(-2.0 * mu / std::sin(theta)));
    case 2:
        return intensity * std::cos(theta) * std::exp(-(1.0 - 1.0 / std::cos(theta)) * mu);
    case 3: {
        const double c = std::cos(theta);
        return intensity * std::exp(-0.8488 * mu) *
               (1.0 + 0.1397 * mu * mu - 0.125 * mu * mu * c * c);
    }
    default:
        return intensity;
    }
}

// One point through dead time, attenuation and subtraction of the background
// and cell, polarisation and absorption.
double corrected_intensity(const DrArgs& a, double two_theta, double intensity,
                           double background, double cell) {
    intensity = without_dead_time(intensity, a.dead_time);
    background = without_dead_time(background, a.dead_time);
    cell = without_dead_time(cell, a.dead_time);
    const double theta = two_theta / 2.0;
    if (a.geometry == 1) {
        cell *= std::exp(-2.0 * a.mu_sample / std::sin(theta));
    } else {
        background *= std::exp(-(a.mu_sample + a.mu_cell) / std::cos(theta));
        cell *= std::exp(-a.mu_sample / std::cos(theta));
    }
    intensity = (intensity - cell) - background;
    if (a.polarisation == 1) {
        const double c = std::cos(two_theta);
        intensity = 2.0 * intensity / (1.0 + c * c);
    }
    return absorption_corrected(a.geometry, a.mu_sample, theta, intensity);
}

// Level 1 slight (5 points), 2 moderate (9 points), 3 heavy (7 points).
std::vector<double> smoothed(int level, const std::vector<double>& values) {
    const int k = static_cast<int>(values.size());
    std::vector<double> s(values.size());
    switch (level) {
    case 1:
        smooth5(k, values.data(), s.data());
        break;
    case 2:
        smooth9(k, values.data(), s.data());
        break;
    case 3:
        smooth7(k, values.data(), s.data());
        break;
    default:
        s = values;
    }
    return s;
}

bool allocate(std::vector<double>& v, int size, const char* table) {
    try {
        v.resize(static_cast<std::size_t>(size));
        return true;
    } catch (const std::bad_alloc&) {
        refuse("Impossible to allocate memory", table);
        return false;
    }
}

// The equidistant grid: the first Q step rounded to 0.001 1/Angstrom, both Q
// values taken in single precision first; as many points as there are steps
// from 0 to the last Q, plus one, starting at the first Q (so a grid whose
// first Q is not 0 runs that far beyond the last Q). Refuses a grid that
// cannot be built.
bool grid_size(const std::vector<double>& q, double& dq, int& points) {
    const double thousandths =
        1000.0 * static_cast<float>(q[1]) - 1000.0 * static_cast<float>(q[0]);
    // std::round rounds half away from zero like lround, without its range limit.
    dq = std::round(thousandths) / 1000.0;
    if (dq == 0.0) {
        refuse("Grid step rounds to 0", "First Q step is below 0.0005 1/Angstrom");
        return false;
    }
    const double steps = std::round(q.back() / dq);
    if (!(std::isfinite(dq) && dq > 0.0 && steps >= 0.0)) {
        refuse("Impossible to build the Q grid", "Q values must increase and be finite");
        return false;
    }
    if (!(steps < std::numeric_limits<int>::max())) {
        refuse("Impossible to allocate memory", "Table: CORRECTI");
        return false;
    }
    points = static_cast<int>(steps) + 1;
    return true;
}

}  // namespace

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

int dr(const DrArgs& a) {
    // The abscissae and intensities of the raw curve come in pairs.
    const int n = static_cast<int>(std::min(a.x.size(), a.intensity.size()));
    if (n < 3) {
        refuse("Too few data points", "At least 3 raw points are needed");
        return 0;
    }
    // The last raw point is not used.
    const int used = n - 1;
    const bool with_background = a.mode == 1 || a.mode == 3;
    const bool with_cell = a.mode == 2 || a.mode == 3;
    if (!covers(with_background, a.background, used, "background") ||
        !covers(with_cell, a.cell, used, "substrate/cell"))
        return 0;
    const std::vector<double> background = selected(with_background, a.background, used);
    const std::vector<double> cell = selected(with_cell, a.cell, used);
    write_trace(a, n, background, cell);

    std::vector<double> two_theta(used), intensity(used);
    for (int i = 0; i < used; ++i) {
        two_theta[i] = scattering_angle(a, a.x[i]);
        intensity[i] = corrected_intensity(a, two_theta[i], a.intensity[i], background[i], cell[i]);
    }
    const ExtendedSet set = extend_to_zero(two_theta, intensity);
    const int k = static_cast<int>(set.two_theta.size());
    std::vector<double> q(k);
    for (int i = 0; i < k; ++i) q[i] = kFourPi * std::sin(set.two_theta[i] / 2.0) / a.lambda;
    const std::vector<double> y = smoothed(a.smoothing, set.intensity);

    double dq = 0.0;
    int m = 0;
    std::vector<double> values, grid;
    if (!grid_size(q, dq, m) || !allocate(values, m, "Table: CORRECTI") ||
        !allocate(grid, m, "Table: NEWQ"))
        return 0;
    const Spline s = spline(k, q.data(), y.data());
    double u = q[0];
    for (int i = 0; i < m; ++i) {
        grid[i] = u;
        values[i] = seval(s, u);
        u += dq;
    }
    core_callbacks().save_curve(m, grid.data(), values.data(), 0, 3);
    return 1;
}
