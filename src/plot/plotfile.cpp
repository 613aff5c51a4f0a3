/*
 * Writes a plot to a PNG, PDF or SVG file: picks a surface for the format, draws with show_curve,
 * then writes or finishes the surface and returns cairo's status.
 */
#include "plot/render.h"
#include "plot/ref.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

namespace {

enum target { to_png = 1, to_pdf = 2, to_svg = 3 };

// PNG draws into memory and is written afterwards; PDF and SVG surfaces write to the file
// themselves.
SurfaceRef file_surface(int format, const int resol[2], const std::string& file) {
    switch (format) {
    case to_png:
        return SurfaceRef(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, resol[0], resol[1]));
    case to_pdf:
        return SurfaceRef(cairo_pdf_surface_create(file.c_str(), resol[0], resol[1]));
    default:
        return SurfaceRef(cairo_svg_surface_create(file.c_str(), resol[0], resol[1]));
    }
}

}  // namespace

cairo_status_t show_curve_file(curve& c, const plot_sources& src, const int resol[2],
                               double alpha, const std::string& file) {
    const int format = c.draw_to;
    // The request is consumed before it is checked, so even a rejected format leaves draw_to at 0.
    c.draw_to = 0;
    if (format != to_png && format != to_pdf && format != to_svg)
        return CAIRO_STATUS_INVALID_FORMAT;
    if (resol[0] <= 0 || resol[1] <= 0) return CAIRO_STATUS_INVALID_SIZE;
    SurfaceRef surface = file_surface(format, resol, file);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return cairo_surface_status(surface);
    {
        // The context is destroyed at the end of this block, before the surface is written or
        // finished.
        CairoRef cr(cairo_create(surface));
        show_curve(cr, resol, format == to_pdf ? 1.0 : alpha, c, src);
        if (format == to_pdf) cairo_show_page(cr);
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return cairo_status(cr);
    }
    if (format == to_png) return cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_finish(surface);
    return cairo_surface_status(surface);
}
