// The field lists of the project file, shared by the reader and the writer:
// each function walks the fields in file order through an adapter that
// either writes a field's value or reads it into the field, so that the two
// directions cannot drift apart.
#pragma once

#include "model/bytes.h"
#include "model/project.h"

namespace model {

// Writes every field it is handed; never fails.
struct field_writer {
    byte_writer& out;
    bool i32(int& v) { return out.i32(v), true; }
    bool f64(double& v) { return out.f64(v), true; }
    bool ints(int* v, std::size_t n) { return out.ints(v, n), true; }
    bool doubles(double* v, std::size_t n) { return out.doubles(v, n), true; }
    bool str(std::string& s) { return out.str(s), true; }
    bool optional_str(std::optional<std::string>& s) { return out.optional_str(s), true; }
    bool color(model::color& c) { return out.color(c), true; }
};

// Reads every field it is handed; false from the first field that is short.
struct field_reader {
    byte_reader& in;
    bool i32(int& v) { return in.i32(v); }
    bool f64(double& v) { return in.f64(v); }
    bool ints(int* v, std::size_t n) { return in.ints(v, n); }
    bool doubles(double* v, std::size_t n) { return in.doubles(v, n); }
    bool str(std::string& s) { return in.str(s); }
    bool optional_str(std::optional<std::string>& s) { return in.optional_str(s); }
    bool color(model::color& c) { return in.color(c); }
};

// The flags and settings after the name (392 bytes) and the six input file
// names.
template <typename IO>
bool settings_fields(IO& io, project& p) {
    bool ok = io.i32(p.trun) && io.i32(p.prun) && io.i32(p.run) && io.i32(p.nspec) &&
              io.ints(p.initok.data(), 4) && io.ints(p.dialok.data(), 4) &&
              io.ints(p.visok.data(), 4) && io.ints(p.calcok.data(), 4) &&
              io.ints(p.numc.data(), 4) && io.ints(p.num_delta.data(), 4) &&
              io.doubles(p.delta.data(), 4) && io.doubles(p.min.data(), 4) &&
              io.doubles(p.max.data(), 4) && io.doubles(p.exp_prop.data(), kExpProps) &&
              io.ints(p.params.data(), 4) && io.ints(p.toggles.data(), 4);
    for (auto& f : p.filename) ok = ok && io.optional_str(f);
    return ok;
}

template <typename IO>
bool axis_fields(IO& io, curve& c) {
    return io.doubles(c.axmin, 2) && io.doubles(c.axmax, 2) && io.str(c.x_axis_title) &&
           io.str(c.x_axis_title_font) && io.str(c.y_axis_title) && io.str(c.y_axis_title_font) &&
           io.i32(c.x_axis_title_pos[0]) && io.i32(c.y_axis_title_pos[0]) &&
           io.i32(c.x_axis_title_pos[1]) && io.i32(c.y_axis_title_pos[1]) && io.i32(c.aspect) &&
           io.ints(c.scale, 2) && io.i32(c.x_axis_defaut_title) && io.i32(c.y_axis_defaut_title) &&
           io.ints(c.autoscale, 2) && io.doubles(c.majt, 2) && io.ints(c.mint, 2) &&
           io.ints(c.ticks_io, 2) && io.ints(c.ticks_pos, 2) && io.ints(c.majt_size, 2) &&
           io.ints(c.mint_size, 2) && io.ints(c.labels_pos, 2) && io.ints(c.labels_digit, 2) &&
           io.str(c.labels_font[0]) && io.str(c.labels_font[1]) && io.doubles(c.labels_angle, 2) &&
           io.ints(c.labels_shift_x, 2) && io.ints(c.labels_shift_y, 2) && io.ints(c.grid, 2) &&
           io.ints(c.show_axis, 2);
}

// Items 1 to 56 of a curve's style block; the title only when it is not the
// default one.
template <typename IO>
bool style_fields(IO& io, curve& c) {
    return io.ints(c.wsize, 2) && io.doubles(c.cmin, 2) && io.doubles(c.cmax, 2) &&
           io.i32(c.show_title) && io.i32(c.default_title) &&
           (c.default_title != 0 || io.str(c.title)) && io.doubles(c.title_pos, 2) &&
           io.str(c.title_font) && io.color(c.title_color) && axis_fields(io, c) &&
           io.i32(c.show_legend) && io.str(c.legend_font) && io.doubles(c.legend_pos, 2) &&
           io.color(c.legend_color) && io.i32(c.show_legend_box) && io.i32(c.legend_box_dash) &&
           io.f64(c.legend_box_thickness) && io.color(c.legend_box_color) &&
           io.i32(c.show_frame) && io.i32(c.frame_type) && io.i32(c.frame_dash) &&
           io.f64(c.frame_thickness) && io.color(c.frame_color) && io.doubles(c.frame_pos[0], 2) &&
           io.doubles(c.frame_pos[1], 2) && io.color(c.datac) && io.color(c.backc) &&
           io.f64(c.thickness) && io.i32(c.dash) && io.i32(c.glyph) && io.f64(c.gsize) &&
           io.i32(c.gfreq) && io.i32(c.cstart) && io.i32(c.cend);
}

// An extra set after its project index: curve id before calculation id.
template <typename IO>
bool extra_fields(IO& io, extraset& e) {
    extra_style& s = e.style;
    return io.i32(e.at.c) && io.i32(e.at.r) && io.f64(s.thick) && io.i32(s.dash) && io.i32(s.glyph) &&
           io.i32(s.aspect) && io.f64(s.gsize) && io.i32(s.gfreq) && io.color(s.color);
}

}  // namespace model
