/*
 * Checks a project's flags, choices and numbers, and the drawing values of a curve and of its
 * extra sets, against the tables they index. The result is the first damaged field as a sentence,
 * or the empty string. Each check helper returns a problem text, and first_of keeps the first
 * non-empty one in the order it is handed, so the field reported is the earliest in these lists,
 * not in the file. damaged_settings runs its fixed list, then the experiment's lists, and only
 * when all of these pass does it test that every experiment and species value is finite.
 */
#include "model/fieldchecks.h"

#include <cmath>
#include <charconv>
#include <initializer_list>

#include "model/calculations.h"

namespace model {

namespace {

// Sizes of the tables a stored index chooses from.
constexpr int kDashStyles = 11;   // 0 no line, 1 to 10 dash patterns
constexpr int kGlyphs = 37;       // 0 none, 1 to 36
constexpr int kFrameTypes = 5;
constexpr int kPlacements = 4;    // ticks and labels: normal, opposite, both, none
// The data format check accepts -1 through kDataFormats - 1, so 1 is the highest format accepted.
constexpr int kDataFormats = 2;   // 0 angle 2θ, 1 q; -1 none chosen

// The experiment's lists: the stored value is the position (from 1) of the
// choice, 0 or kUnsetValue when none is made.
struct stored_list {
    int index;  // in exp_prop
    int choices;
    const char* name;
};
// Checked by check_list in this order after the fixed checks of damaged_settings; only the first
// list out of range is reported.
constexpr stored_list kLists[] = {
    {kExpGeometry, 3, "geometry"},          {kExpPolarisation, 2, "polarisation"},
    {kExpCompton, 2, "Compton scattering"}, {kExpSmoothing, 3, "smoothing level"},
    {kExpRecoil, 3, "recoil correction"},
};

std::string out_of_table(const std::string& field, const std::string& value) {
    return field + " holds " + value + ", outside its table";
}

// A stored choice as the shortest text that reads back as it.
std::string number_text(double v) {
    char text[32];
    // With no format given, std::to_chars writes the shortest text that reads back as the same
    // double: 2.5 shows as "2.5", not "2.500000". 32 characters hold any double written this way.
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

// The first value of `n` outside [lo, hi], as a problem text.
std::string check_range(const char* field, const int* v, int n, int lo, int hi) {
    // Only the first failing element is named. With n > 1 the field gets its index: a third value
    // of 7 under "checked flag" reads "checked flag 2 holds 7, outside its table".
    for (int i = 0; i < n; ++i)
        if (v[i] < lo || v[i] > hi)
            return out_of_table(n > 1 ? field + std::string(" ") + std::to_string(i) : field,
                                std::to_string(v[i]));
    return "";
}

std::string check_flags(const char* field, const int* v, int n) {
    return check_range(field, v, n, 0, 1);
}

// Every problem text is built before this runs, so the order of the list decides only which
// problem is reported.
std::string first_of(std::initializer_list<std::string> problems) {
    for (const std::string& p : problems)
        if (!p.empty()) return p;
    return "";
}

std::string check_list(const project& p, const stored_list& l) {
    const double v = p.exp_prop[l.index];
    // The value is a double. With three choices, 2.0 passes, while 2.5 and 4 fail; 0 and
    // kUnsetValue mean no choice was made and also pass.
    const bool chosen = v >= 1 && v <= l.choices && v == std::trunc(v);
    return chosen || v == 0 || v == kUnsetValue ? "" : out_of_table(l.name, number_text(v));
}

// Not-a-number and infinite values fail here. The first bad experiment value is named by its
// index; a bad species value is reported without a position.
std::string check_numbers(const project& p) {
    for (int i = 0; i < kExpProps; ++i)
        if (!std::isfinite(p.exp_prop[i]))
            return "setting " + std::to_string(i) + " is not a finite number";
    for (const std::vector<double>& row : p.spec_prop)
        for (double v : row)
            if (!std::isfinite(v)) return "a species value is not a finite number";
    return "";
}

// Curve tables exist with `run` only: before, no calculation has a curve.
std::string check_curve_counts(const project& p) {
    // With run at 1 any counts pass. Otherwise every calculation must have a curve count of 0, and
    // the first non-zero count is reported.
    if (p.run == 1) return "";
    for (int c = 0; c < kCalculations; ++c)
        if (p.numc[c] != 0) return out_of_table("curve count", std::to_string(p.numc[c]));
    return "";
}

}  // namespace

std::string damaged_settings(const project& p) {
    std::string problem = first_of({
        check_flags("settings changed flag", &p.trun, 1),
        check_flags("settings applied flag", &p.prun, 1),
        check_flags("run flag", &p.run, 1),
        check_flags("names set flag", p.initok.data(), kCalculations),
        check_flags("checked flag", p.dialok.data(), kCalculations),
        check_flags("shown flag", p.visok.data(), kCalculations),
        check_flags("computed flag", p.calcok.data(), kCalculations),
        check_curve_counts(p),
        check_range("data format", &p.params[kParamDataFormat], 1, -1, kDataFormats - 1),
        check_flags("normalisation method", &p.params[kParamMethod], 1),
        check_flags("density choice", &p.params[kParamDensityChoice], 1),
        check_flags("switch", p.toggles.data(), static_cast<int>(p.toggles.size())),
    });
    // Once a problem is found, the remaining lists are skipped.
    for (const stored_list& l : kLists)
        if (problem.empty()) problem = check_list(p, l);
    // The finiteness checks run only when every table check has passed.
    return problem.empty() ? check_numbers(p) : problem;
}

std::string damaged_style(const curve& c) {
    // The two default-title flags are separate fields, copied into one array so that a single
    // check covers both and names them "default axis title flag 0" or "1".
    const int axis_titles[2] = {c.x_axis_defaut_title, c.y_axis_defaut_title};
    return first_of({
        check_flags("title shown flag", &c.show_title, 1),
        check_flags("default title flag", &c.default_title, 1),
        check_flags("legend shown flag", &c.show_legend, 1),
        check_flags("legend box flag", &c.show_legend_box, 1),
        check_flags("frame shown flag", &c.show_frame, 1),
        check_flags("plot type", &c.aspect, 1),
        check_flags("default axis title flag", axis_titles, 2),
        check_flags("axis scale", c.scale, 2),
        check_flags("autoscale flag", c.autoscale, 2),
        check_flags("grid flag", c.grid, 2),
        check_flags("axis shown flag", c.show_axis, 2),
        check_flags("ticks direction", c.ticks_io, 2),
        check_range("ticks placement", c.ticks_pos, 2, 0, kPlacements - 1),
        check_range("labels placement", c.labels_pos, 2, 0, kPlacements - 1),
        check_range("frame type", &c.frame_type, 1, 0, kFrameTypes - 1),
        check_range("frame line style", &c.frame_dash, 1, 0, kDashStyles - 1),
        check_range("legend box line style", &c.legend_box_dash, 1, 0, kDashStyles - 1),
        check_range("line style", &c.dash, 1, 0, kDashStyles - 1),
        check_range("glyph", &c.glyph, 1, 0, kGlyphs - 1),
    });
}

std::string damaged_extra(const extra_style& s) {
    return first_of({
        check_flags("extra set plot type", &s.aspect, 1),
        check_range("extra set line style", &s.dash, 1, 0, kDashStyles - 1),
        check_range("extra set glyph", &s.glyph, 1, 0, kGlyphs - 1),
    });
}

}  // namespace model
