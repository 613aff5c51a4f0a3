// Every flag and choice of the project and workspace files, each with the
// values just outside its table and a huge one: the files the readers must
// refuse as damaged (code 5), whichever program reads them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/workspace.h"

namespace damaged {

// One damaged file to try: `set` writes `value` into its field of a project the test builds, and
// `problem` gives the text the reader must report for it.
struct field_case {
    std::string field;  // as the reader's message names it
    int value;
    // Called with the project and `value`; the lambdas below close over a member pointer or an
    // index so that one setter type serves every field.
    std::function<void(model::project&, int)> set;
    // The reader's description of the damage.
    std::string problem() const {
        // For example, field "glyph" with value 37 gives "glyph holds 37, outside its table".
        return field + " holds " + std::to_string(value) + ", outside its table";
    }
};

// A styled curve of sample::full_project and its shown extra sets.
inline model::curve& styled(model::project& p) { return p.curves[1][1]; }
// Writes v into the given member of each shown extra set of the styled curve. Hidden sets are left
// as they were.
inline void set_extras(model::project& p, int model::extra_style::*member, int v) {
    for (model::extraset& e : styled(p).extrasets)
        if (e.shown) e.style.*member = v;
}

// Builds three cases for each field: one just below its table's first value, one just above its
// last, and 1 << 28 (268435456), far beyond any table.
inline std::vector<field_case> cases() {
    using model::project;
    using setter = std::function<void(project&, int)>;
    struct field {
        const char* name;
        // Inclusive ends of the values the reader accepts.
        int first, last;  // the table's values
        setter set;
    };
    // Flags accept only 0 and 1, so each flag gets the cases -1, 2 and 1 << 28.
    const auto flag = [](const char* name, setter set) { return field{name, 0, 1, set}; };
    // A list with `choices` entries accepts 0 to choices. For example, geometry with 3 choices
    // gets the cases -1, 4 and 1 << 28, written into exp_prop[12].
    const auto list = [](const char* name, int index, int choices) {
        // Stored as doubles: the position from 1, or 0 or -10 for none.
        return field{name, 0, choices, [index](project& p, int v) { p.exp_prop[index] = v; }};
    };
    // Int fields of the styled curve, reached through a member pointer. `first` is always 0 in the
    // table below, and `last` ranges from 1 to 36.
    const auto curve_int = [](const char* name, int first, int last, int model::curve::*member) {
        return field{name, first, last, [member](project& p, int v) { styled(p).*member = v; }};
    };
    // Extra-set fields all start at 0; `last` is the highest value accepted.
    const auto extra = [](const char* name, int last, int model::extra_style::*member) {
        return field{name, 0, last, [member](project& p, int v) { set_extras(p, member, v); }};
    };
    // Each name must match the reader's message word for word, since problem() builds the expected
    // text from it. The data format is the only table here that starts at -1, so its low case is
    // -2.
    const std::vector<field> fields = {
        flag("settings changed flag", [](project& p, int v) { p.trun = v; }),
        flag("settings applied flag", [](project& p, int v) { p.prun = v; }),
        flag("run flag", [](project& p, int v) { p.run = v; }),
        flag("names set flag 2", [](project& p, int v) { p.initok[2] = v; }),
        flag("checked flag 0", [](project& p, int v) { p.dialok[0] = v; }),
        flag("shown flag 3", [](project& p, int v) { p.visok[3] = v; }),
        flag("computed flag 1", [](project& p, int v) { p.calcok[1] = v; }),
        {"data format", -1, 1, [](project& p, int v) { p.params[0] = v; }},
        flag("normalisation method", [](project& p, int v) { p.params[2] = v; }),
        flag("density choice", [](project& p, int v) { p.params[3] = v; }),
        flag("switch 0", [](project& p, int v) { p.toggles[0] = v; }),
        flag("switch 3", [](project& p, int v) { p.toggles[3] = v; }),
        list("geometry", 12, 3),
        list("polarisation", 13, 2),
        list("Compton scattering", 14, 2),
        list("smoothing level", 15, 3),
        list("recoil correction", 16, 3),
        curve_int("title shown flag", 0, 1, &model::curve::show_title),
        curve_int("default title flag", 0, 1, &model::curve::default_title),
        curve_int("legend shown flag", 0, 1, &model::curve::show_legend),
        curve_int("legend box flag", 0, 1, &model::curve::show_legend_box),
        curve_int("frame shown flag", 0, 1, &model::curve::show_frame),
        curve_int("plot type", 0, 1, &model::curve::aspect),
        curve_int("frame type", 0, 4, &model::curve::frame_type),
        curve_int("frame line style", 0, 10, &model::curve::frame_dash),
        curve_int("legend box line style", 0, 10, &model::curve::legend_box_dash),
        curve_int("line style", 0, 10, &model::curve::dash),
        curve_int("glyph", 0, 36, &model::curve::glyph),
        {"default axis title flag 1", 0, 1, [](project& p, int v) { styled(p).y_axis_defaut_title = v; }},
        {"axis scale 1", 0, 1, [](project& p, int v) { styled(p).scale[1] = v; }},
        {"autoscale flag 0", 0, 1, [](project& p, int v) { styled(p).autoscale[0] = v; }},
        {"grid flag 1", 0, 1, [](project& p, int v) { styled(p).grid[1] = v; }},
        {"axis shown flag 0", 0, 1, [](project& p, int v) { styled(p).show_axis[0] = v; }},
        {"ticks direction 1", 0, 1, [](project& p, int v) { styled(p).ticks_io[1] = v; }},
        {"ticks placement 0", 0, 3, [](project& p, int v) { styled(p).ticks_pos[0] = v; }},
        {"labels placement 1", 0, 3, [](project& p, int v) { styled(p).labels_pos[1] = v; }},
        extra("extra set plot type", 1, &model::extra_style::aspect),
        extra("extra set line style", 10, &model::extra_style::dash),
        extra("extra set glyph", 36, &model::extra_style::glyph),
    };
    std::vector<field_case> all;
    // The setter is shared by all three cases of a field, so each case writes the same member and
    // differs only in its value.
    for (const field& f : fields)
        for (int v : {f.first - 1, f.last + 1, 1 << 28}) all.push_back({f.name, v, f.set});
    return all;
}

}  // namespace damaged
