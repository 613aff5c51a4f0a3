// The four calculations of a project and their curves: names, how many
// curves each owns, and what each curve's abscissa is.
#pragma once

#include <array>
#include <string>

namespace model {

constexpr int kCalculations = 4;  // 0 data correction, 1 S(q), 2 bending, 3 g(r)
constexpr int kMaxCurves = 5;

// The abscissa of a curve: the unit of the data files (angle 2θ or q, by the
// project's data format), always q, or r.
enum class abscissa { data, q, r };

struct calculation_info {
    const char* name;  // as the curve tool box, the workspace tree and menus show it
    int numc;          // number of curves
    std::array<const char*, kMaxCurves> curve_names;  // a data curve's name ends with its unit
    std::array<abscissa, kMaxCurves> x;
};

extern const std::array<calculation_info, kCalculations> calculations;

// Total number of curves of a project.
constexpr int kTotalCurves = 4 + 5 + 2 + 5;

// The curves of each calculation that the plain project file has; the
// others are never written as curve records: S(q)'s low-r fit curves are
// kept in the extension block (extension.cpp), g(r)'s running coordination
// number N(r) is derived from G(r) again.
constexpr std::array<int, kCalculations> kPlainCurves = {4, 3, 2, 4};
constexpr bool plain_curve(int calc, int cid) {
    return calc >= 0 && calc < kCalculations && cid >= 0 && cid < kPlainCurves[calc];
}
// S(q)'s curves of the low-r fit of density and constant, over the fit
// range: G(r) with the fitted constant, and the fit's line -4 pi rho r.
constexpr int kFitCurve = 3;
constexpr int kFitLine = 4;
// g(r)'s running coordination number N(r).
constexpr int kRunningCoordination = 4;

// True when calculation `calc` has a curve `cid`.
bool curve_id_valid(int calc, int cid);

// The default name of a curve in a project with data format `data_format`
// (0 angle 2θ, 1 q, anything else none chosen).
std::string curve_name(int calc, int cid, int data_format);

// The default title of an axis (0 x, 1 y) of a curve; the y axis is titled
// with the curve's name.
std::string default_title(int axis, int calc, int cid, int data_format,
                          const std::string& curve_name);

}  // namespace model
