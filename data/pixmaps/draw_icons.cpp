// Draws the program's icons as PNG files into the directory given as the only
// argument. Run at build time; every picture is made here with cairo.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Colour components in cairo's 0 to 1 range, passed by value to set_color.
struct Rgb {
    double r, g, b;
};

constexpr Rgb kNavy{0.11, 0.23, 0.45};
constexpr Rgb kBlue{0.20, 0.42, 0.75};
constexpr Rgb kOrange{0.93, 0.49, 0.13};
constexpr Rgb kGreen{0.22, 0.58, 0.30};
constexpr Rgb kGrey{0.35, 0.37, 0.40};
constexpr Rgb kRed{0.80, 0.18, 0.16};

// alpha defaults to opaque; only the logo's border passes less.
void set_color(cairo_t* cr, Rgb c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A new sub-path keeps the outline from joining any current point; the four arcs go clockwise
    // from the top right corner, and r must not exceed half of w or h.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Plots y = f(t) for t in [0, 1] into the box (x, y, w, h), y upwards.
void plot(cairo_t* cr, double x, double y, double w, double h,
          const std::function<double(double)>& f) {
    // 201 samples, i from 0 to 200 inclusive, keep the line smooth even across the 420-pixel logo.
    const int steps = 200;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double px = x + t * w;
        // f = 0 lands on the box's bottom edge and f = 1 on its top; values outside 0 to 1 fall
        // outside the box. For the logo box (y 100, h 92), f = 0.5 gives py = 146.
        const double py = y + h - f(t) * h;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
}

// A structure factor: a sharp first peak, then damped oscillations about 1.
double structure_factor(double t) {
    // t from 0 to 1 maps q onto 1 to 15; at t = 0 the value is about 1.22, so the curve starts
    // above the top of its box.
    const double q = 1.0 + 14.0 * t;
    return 0.45 + 0.38 * std::sin(q) / q * 2.2 * std::exp(-0.05 * q) + 0.1 * std::exp(-8 * t);
}

// A pair distribution: nothing at short distances, sharp first neighbours.
double pair_distribution(double t) {
    // Gaussian peaks at r = 1.6 and 3.1 over r from 0 to 6, plus a rise beyond r = 2: about 0.06
    // at t = 0 and 0.91 at the first peak.
    const double r = 6.0 * t;
    const double first = 0.85 * std::exp(-std::pow((r - 1.6) / 0.18, 2));
    const double second = 0.35 * std::exp(-std::pow((r - 3.1) / 0.35, 2));
    const double rest = r > 2.0 ? 0.25 * (1 - std::exp(-(r - 2.0))) : 0.0;
    return 0.06 + first + second + rest;
}

void text_centred(cairo_t* cr, const char* text, double cx, double cy, double size,
                  bool bold) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // The extents give the ink box relative to the origin, so subtracting half the size and the
    // bearing puts the ink's centre, not the baseline start, at (cx, cy).
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, text);
}

void draw_logo(cairo_t* cr, int w, int h) {
    // The gradient runs top to bottom over the full height; the fill is preserved so the same
    // rounded outline is then stroked.
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(bg, 0, 0.97, 0.98, 1.0);
    cairo_pattern_add_color_stop_rgb(bg, 1, 0.85, 0.90, 0.97);
    rounded_rect(cr, 4, 4, w - 8, h - 8, 18);
    cairo_set_source(cr, bg);
    cairo_fill_preserve(cr);
    // The context keeps its own reference to the pattern after cairo_set_source, so it can be
    // released before the stroke.
    cairo_pattern_destroy(bg);
    set_color(cr, kNavy, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    set_color(cr, kBlue);
    cairo_set_line_width(cr, 3);
    // Both curves share one box, 92 high with its bottom at y = 192, so they overlap as in a
    // single plot.
    plot(cr, 30, 100, w - 60, 92, structure_factor);
    cairo_stroke(cr);
    set_color(cr, kOrange);
    cairo_set_line_width(cr, 2.5);
    plot(cr, 30, 100, w - 60, 92, pair_distribution);
    cairo_stroke(cr);

    set_color(cr, kNavy);
    text_centred(cr, "QUOL", w / 2.0, 62, 64, true);
    set_color(cr, kGrey);
    text_centred(cr, "X-ray diffraction of amorphous materials", w / 2.0, h - 20, 15, false);
}

void draw_badge(cairo_t* cr, int w, int h, const char* text, Rgb color) {
    rounded_rect(cr, 1, 1, w - 2, h - 2, 4);
    set_color(cr, color);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Text height is 55 percent of the badge, 11 pixels for the 20-pixel badges.
    text_centred(cr, text, w / 2.0, h / 2.0, h * 0.55, true);
}

void draw_curve_icon(cairo_t* cr, int w, int h, double (*f)(double), Rgb color) {
    // The 0.5 offset puts the 1-pixel border on pixel centres so it is drawn sharp; the curve is
    // inset 2 pixels inside it.
    rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    set_color(cr, kGrey);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    set_color(cr, color);
    cairo_set_line_width(cr, 1.5);
    plot(cr, 2, 2, w - 4, h - 4, f);
    cairo_stroke(cr);
}

void draw_edit(cairo_t* cr, int w, int h) {
    draw_curve_icon(cr, w, h, structure_factor, kBlue);
    // A pencil across the lower right corner.
    cairo_save(cr);
    // Translating, then rotating by -45 degrees, lets the pencil be drawn along the x axis: body
    // from -0.32w to 0.18w, tip from 0.18w to 0.30w.
    cairo_translate(cr, w * 0.62, h * 0.62);
    cairo_rotate(cr, -M_PI / 4);
    cairo_rectangle(cr, -w * 0.32, -2.5, w * 0.5, 5);
    set_color(cr, kOrange);
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.18, -2.5);
    cairo_line_to(cr, w * 0.30, 0);
    cairo_line_to(cr, w * 0.18, 2.5);
    cairo_close_path(cr);
    set_color(cr, kGrey);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_plus(cairo_t* cr, int w, int h) {
    set_color(cr, kGreen);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, w / 2.0, 3);
    cairo_line_to(cr, w / 2.0, h - 3);
    cairo_move_to(cr, 3, h / 2.0);
    cairo_line_to(cr, w - 3, h / 2.0);
    cairo_stroke(cr);
}

void draw_times(cairo_t* cr, int w, int h) {
    set_color(cr, kRed);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 4, 4);
    cairo_line_to(cr, w - 4, h - 4);
    cairo_move_to(cr, w - 4, 4);
    cairo_line_to(cr, 4, h - 4);
    cairo_stroke(cr);
}

// A sample: a flask with a few atoms in it.
void draw_prop(cairo_t* cr, int w, int h) {
    cairo_move_to(cr, w * 0.38, 1.5);
    cairo_line_to(cr, w * 0.62, 1.5);
    cairo_line_to(cr, w * 0.62, h * 0.38);
    cairo_line_to(cr, w - 1.5, h - 1.5);
    cairo_line_to(cr, 1.5, h - 1.5);
    cairo_line_to(cr, w * 0.38, h * 0.38);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.9, 0.95, 1.0);
    // Filling with preserve keeps the flask path for the navy outline.
    cairo_fill_preserve(cr);
    set_color(cr, kNavy);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const double atoms[][2] = {{0.35, 0.8}, {0.6, 0.72}, {0.5, 0.88}};
    for (const auto& a : atoms) {
        // Each atom fills as its own path, since cairo_fill clears it; radius 0.08w is about 1.3
        // pixels at width 16.
        cairo_arc(cr, a[0] * w, a[1] * h, w * 0.08, 0, 2 * M_PI);
        set_color(cr, kOrange);
        cairo_fill(cr);
    }
}

// Settings: three sliders.
void draw_settings(cairo_t* cr, int w, int h) {
    const double knobs[] = {0.3, 0.7, 0.45};
    for (int i = 0; i < 3; ++i) {
        // At height 16 the three sliders sit at y = 3.52, 8 and 12.48.
        const double y = h * (0.22 + 0.28 * i);
        set_color(cr, kGrey);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, 1.5, y);
        cairo_line_to(cr, w - 1.5, y);
        cairo_stroke(cr);
        cairo_rectangle(cr, knobs[i] * w - 2, y - 3, 4, 6);
        set_color(cr, kBlue);
        cairo_fill(cr);
    }
}

void draw_run(cairo_t* cr, int w, int h) {
    // Radius w/2 - 1 leaves a one-pixel margin inside the square.
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 1, 0, 2 * M_PI);
    set_color(cr, kGreen);
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.38, h * 0.27);
    cairo_line_to(cr, w * 0.75, h * 0.5);
    cairo_line_to(cr, w * 0.38, h * 0.73);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

// The program icon: a "Q" over a first diffraction peak.
void draw_program_icon(cairo_t* cr, int w, int h) {
    rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, w * 0.2);
    set_color(cr, kNavy);
    cairo_fill(cr);
    set_color(cr, kOrange);
    // The line width scales with the icon, 1.5 at 24 pixels; the curve's box spans 0.45h to 0.95h.
    cairo_set_line_width(cr, w / 16.0);
    plot(cr, 2, h * 0.45, w - 4, h * 0.5, structure_factor);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    text_centred(cr, "Q", w / 2.0, h * 0.38, h * 0.55, true);
}

void draw_image(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 1.5, 3.5, w - 3, h - 7);
    cairo_set_source_rgb(cr, 0.92, 0.96, 1.0);
    cairo_fill_preserve(cr);
    set_color(cr, kGrey);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A closed polygon from the bottom corners up over two peaks fills the frame's lower part; the
    // circle above it is drawn separately.
    cairo_move_to(cr, 3, h - 5);
    cairo_line_to(cr, w * 0.4, h * 0.4);
    cairo_line_to(cr, w * 0.6, h * 0.65);
    cairo_line_to(cr, w * 0.75, h * 0.5);
    cairo_line_to(cr, w - 3, h - 5);
    cairo_close_path(cr);
    set_color(cr, kGreen);
    cairo_fill(cr);
    cairo_arc(cr, w * 0.75, h * 0.3, w * 0.08, 0, 2 * M_PI);
    set_color(cr, kOrange);
    cairo_fill(cr);
}

// name becomes the file name name.png; draw is called with width and height, the size of the image
// surface.
struct Icon {
    std::string name;
    int width, height;
    std::function<void(cairo_t*, int, int)> draw;
};

std::vector<Icon> icons() {
    // Each entry's size is the pixel size of its PNG; the void entry draws nothing and so yields a
    // fully transparent image, since a new image surface starts cleared.
    return {
        {"logo", 420, 240, draw_logo},
        {"png", 32, 20, [](cairo_t* cr, int w, int h) { draw_badge(cr, w, h, "PNG", kGreen); }},
        {"pdf", 32, 20, [](cairo_t* cr, int w, int h) { draw_badge(cr, w, h, "PDF", kRed); }},
        {"svg", 32, 20, [](cairo_t* cr, int w, int h) { draw_badge(cr, w, h, "SVG", kOrange); }},
        {"void", 32, 20, [](cairo_t*, int, int) {}},
        {"cedit", 24, 24, draw_edit},
        {"plus", 16, 16, draw_plus},
        {"times", 16, 16, draw_times},
        {"gr", 20, 20, [](cairo_t* cr, int w, int h) { draw_curve_icon(cr, w, h, pair_distribution, kOrange); }},
        {"sq", 20, 20, [](cairo_t* cr, int w, int h) { draw_curve_icon(cr, w, h, structure_factor, kBlue); }},
        {"prop", 16, 16, draw_prop},
        {"settings", 16, 16, draw_settings},
        {"run", 16, 16, draw_run},
        {"logo-vs", 24, 24, draw_program_icon},
        {"img", 24, 24, draw_image},
    };
}

bool write_icon(const Icon& icon, const std::string& dir) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon.width, icon.height);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    icon.draw(cr, icon.width, icon.height);
    // Destroying the context before writing ends all drawing on the surface, which lives on until
    // the PNG is written.
    cairo_destroy(cr);
    const std::string path = dir + "/" + icon.name + ".png";
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    // A failed write is reported with its path and returned, without stopping the caller.
    if (!ok) std::fprintf(stderr, "draw_icons: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 means wrong usage, 1 that some icon could not be written, 0 that all were.
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_icons OUTPUT_DIRECTORY\n");
        return 2;
    }
    bool ok = true;
    // write_icon comes first in the &&, so every icon is still attempted after a failure while ok
    // remembers it.
    for (const Icon& icon : icons()) ok = write_icon(icon, argv[1]) && ok;
    return ok ? 0 : 1;
}
