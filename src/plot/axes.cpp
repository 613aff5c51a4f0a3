#include "plot/dashes.h"
#include "plot/drawing.h"

#include <algorithm>
#include <cmath>

namespace {

// The settings of the axis being drawn. Tick lengths are signed: positive
// ticks point out of the frame.
struct axis_data {
    int dogrid;
    int x_shift;
    int y_shift;
    int tickpos;
    int labpos;
    double amajt;
    double amint;
};

axis_data prep_axis_data(const curve& c, int a) {
    const double out = c.ticks_io[a] == 1 ? 1.0 : -1.0;
    return {c.grid[a],     c.labels_shift_x[a],  c.labels_shift_y[a],  c.ticks_pos[a],
            c.labels_pos[a], out * c.majt_size[a], out * c.mint_size[a]};
}

// Location values: 0 normal side, 1 opposite side, 2 both, anything else none.
bool on_side(int location, int side) { return location == side || location == 2; }

// Pixel coordinate along axis a of the fraction f of its length.
double along(const drawing& d, int a, double f) {
    return a == 0 ? d.fr.x_min + d.fr.XDRAW * f : d.fr.y_min + d.fr.YDRAW * f;
}

void add_tick(const drawing& d, int a, double f, int side, double len) {
    const double p = along(d, a, f);
    if (a == 0) {
        const double y = side == 0 ? d.fr.y_min : d.fr.y_max;
        cairo_move_to(d.cr, p, y);
        cairo_line_to(d.cr, p, side == 0 ? y + len : y - len);
    } else {
        const double x = side == 0 ? d.fr.x_min : d.fr.x_max;
        cairo_move_to(d.cr, x, p);
        cairo_line_to(d.cr, side == 0 ? x - len : x + len, p);
    }
}

void stroke_ticks(const drawing& d, int a, const std::vector<double>& fs, int tickpos,
                  double len) {
    for (int side = 0; side < 2; ++side) {
        if (!on_side(tickpos, side)) continue;
        for (double f : fs) add_tick(d, a, f, side, len);
    }
    cairo_stroke(d.cr);
}

// Widths of the short labels whose anchors the long ones keep: a y label
// ends where a four-character label ends, an x label is centred where a
// three-character label is.
double short_label_width(PangoLayout* layout, int a) {
    double w = 0;
    double h = 0;
    layout_text(layout, a == 0 ? "0.0" : "0.00", w, h);
    return w;
}

// Moves the top-left corner (ax, ay) of a w x h text rotated by theta so
// that the text lies inside the image, as far as it fits, and returns the
// box it then covers.
text_box keep_inside(const drawing& d, double w, double h, double theta, double& ax, double& ay) {
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double xs[] = {0, w * c, -h * s, w * c - h * s};
    const double ys[] = {0, w * s, h * c, w * s + h * c};
    const double x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
    const double y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
    ax -= std::max(0.0, ax + x1 - d.resol[0]);
    ax += std::max(0.0, -(ax + x0));
    ay -= std::max(0.0, ay + y1 - d.resol[1]);
    ay += std::max(0.0, -(ay + y0));
    return {ax + x0, ay + y0, ax + x1, ay + y1};
}

// Texts closer than this (pixels) read as one.
constexpr double text_gap = 6;

bool overlap(const text_box& a, const text_box& b) {
    return a.x0 < b.x1 + text_gap && b.x0 < a.x1 + text_gap && a.y0 < b.y1 + text_gap &&
           b.y0 < a.y1 + text_gap;
}

// One tick label with its top-left corner at (ax, ay) on the normal side;
// on the opposite side the label ends there instead. A label longer than
// the short one grows away from the frame: a y label keeps the end (normal
// side) or start (opposite side) of the short label, an x label its centre.
// The label is kept inside the image; it is left out where it would touch a
// title or a label placed before it.
void plan_label(drawing& d, const curve& c, const std::string& text, int a, int side,
                double short_w, double ax, double ay) {
    double w = 0;
    double h = 0;
    layout_text(d.layout, text, w, h);
    const double theta = c.labels_angle[a];
    if (side == 1 && a == 0) ay -= w * std::sin(theta) + h * std::sin(M_PI / 2 - theta);
    if (side == 1 && a == 1) ax -= std::hypot(w, h) * std::cos(theta + std::atan(h / w));
    const double extra = std::max(0.0, w - short_w);
    // Along the text: back for a y label on the normal side, forward on the
    // opposite side, back by half for an x label.
    const double along_text = a == 0 ? -extra / 2 : side == 0 ? -extra : extra;
    ax += along_text * std::cos(theta);
    ay += along_text * std::sin(theta);
    const text_box box = keep_inside(d, w, h, theta, ax, ay);
    for (const placed_text& t : d.texts)
        if (overlap(t.box, box)) return;
    d.texts.push_back({text, ax, ay, theta, a, false, box});
}

void plan_labels(drawing& d, const curve& c, int a, const axis_data& ad, const tick_set& ticks,
                 bool log) {
    const double short_w = short_label_width(d.layout, a);
    for (const axis_tick& t : ticks.major) {
        const double p = along(d, a, t.f);
        // A decade label needs the digits of its own value.
        const std::string text =
            label_text(t.value, c.labels_digit[a], log ? t.value : ticks.spacing);
        for (int side = 0; side < 2; ++side) {
            if (!on_side(ad.labpos, side)) continue;
            if (a == 0)
                plan_label(d, c, text, a, side, short_w, p - ad.x_shift,
                           side == 0 ? d.fr.y_min + ad.y_shift : d.fr.y_max - ad.y_shift);
            else
                plan_label(d, c, text, a, side, short_w,
                           side == 0 ? d.fr.x_min - ad.x_shift : d.fr.x_max + ad.x_shift,
                           p - ad.y_shift);
        }
    }
}

// Dotted thin lines across the frame, in the current color.
void draw_grid(const drawing& d, int a, const std::vector<double>& fs) {
    cairo_save(d.cr);
    set_dash(d.cr, 10);
    cairo_set_line_width(d.cr, 0.1);
    for (double f : fs) {
        const double p = along(d, a, f);
        if (a == 0) {
            cairo_move_to(d.cr, p, d.fr.y_min);
            cairo_line_to(d.cr, p, d.fr.y_max);
        } else {
            cairo_move_to(d.cr, d.fr.x_min, p);
            cairo_line_to(d.cr, d.fr.x_max, p);
        }
    }
    cairo_stroke(d.cr);
    cairo_restore(d.cr);
}

// The title of axis a: below the frame's centre (x), or turned to read
// upwards left of it (y), at the curve's offsets and kept inside the image.
void plan_axis_title(drawing& d, const curve& c, int a) {
    const std::string& title = a == 0 ? c.x_axis_title : c.y_axis_title;
    if (title.empty()) return;
    set_font(d.layout, a == 0 ? c.x_axis_title_font : c.y_axis_title_font);
    double w = 0;
    double h = 0;
    layout_text(d.layout, title, w, h);
    const double theta = a == 0 ? 0.0 : -M_PI / 2;
    double ax = a == 0 ? d.fr.x_min + d.fr.XDRAW / 2 + c.x_axis_title_pos[0]
                       : d.fr.x_min - c.y_axis_title_pos[0];
    double ay = a == 0 ? d.fr.y_min + c.x_axis_title_pos[1]
                       : d.fr.y_min + d.fr.YDRAW / 2 - c.y_axis_title_pos[1];
    const text_box box = keep_inside(d, w, h, theta, ax, ay);
    d.texts.push_back({title, ax, ay, theta, a, true, box});
}

tick_set ticks_of(const drawing& d, const curve& c, int a) {
    const axis_map& m = d.map[a];
    return m.scale == 1 ? log_ticks(m.log) : linear_ticks(m.cxy, m.span, c.majt[a], c.mint[a], a);
}

void show_texts(const drawing& d, const curve& c, int a, bool titles) {
    set_font(d.layout, titles ? (a == 0 ? c.x_axis_title_font : c.y_axis_title_font)
                              : c.labels_font[a]);
    for (const placed_text& t : d.texts) {
        if (t.axis != a || t.title != titles) continue;
        pango_layout_set_text(d.layout, t.text.c_str(), -1);
        show_layout_at(d.cr, d.layout, t.x, t.y, t.angle);
    }
}

}  // namespace

void plan_texts(drawing& d, const curve& c) {
    d.texts.clear();
    for (int a = 0; a < 2; ++a) plan_axis_title(d, c, a);
    for (int a = 0; a < 2; ++a) {
        set_font(d.layout, c.labels_font[a]);
        plan_labels(d, c, a, prep_axis_data(c, a), ticks_of(d, c, a), d.map[a].scale == 1);
    }
}

void draw_axis(drawing& d, const curve& c, int a) {
    const axis_data ad = prep_axis_data(c, a);
    const tick_set ticks = ticks_of(d, c, a);
    show_texts(d, c, a, false);
    std::vector<double> major;
    for (const axis_tick& t : ticks.major) major.push_back(t.f);
    stroke_ticks(d, a, major, ad.tickpos, ad.amajt);
    if (ad.dogrid) draw_grid(d, a, ticks.grid);
    stroke_ticks(d, a, ticks.minor, ad.tickpos, ad.amint);
}

void draw_frame(drawing& d, const curve& c) {
    show_frame(d.cr, c.frame_type, c.frame_dash, d.resol, c.frame_thickness, c.frame_pos[0],
               c.frame_pos[1], c.frame_color);
    plan_texts(d, c);
    for (int a = 0; a < 2; ++a) {
        draw_axis(d, c, a);
        show_texts(d, c, a, true);
    }
}

double axis_map::fraction(double v) const {
    return scale == 1 ? log_fraction(log, v) : (v - cxy) / span;
}

axis_map make_axis_map(const curve& c, int a) {
    axis_map m;
    m.scale = c.scale[a];
    m.cxy = c.axmin[a];
    m.span = c.axmax[a] - c.axmin[a];
    if (m.scale == 1) m.log = log_decades(c.axmin[a], c.axmax[a]);
    return m;
}
