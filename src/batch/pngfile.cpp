/*
 * Encodes cairo drawings as PNG in memory with libpng and writes them to files. write_drawing
 * paints a white surface, runs the caller's drawing on it and passes the surface to png_bytes.
 * png_bytes repacks the pixels into 3-byte rows and has encode run libpng, with append writing
 * into a std::string. The finished bytes go to replace_file in one piece.
 */
#include "pngfile.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "model/savefile.h"

namespace {

void append(png_structp png, png_bytep data, png_size_t n) {
    bool stored = true;
    try {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    // The jump is made only after the catch block has ended, so it leaves no exception object
    // behind.
    if (!stored) png_error(png, "out of memory");  // jumps back to encode()
}

// libpng's custom writer takes a flush function too, and a string has nothing to flush.
void no_flush(png_structp) {}

// libpng reports errors by jumping back here: nothing between the jump and
// its target may need destroying.
bool encode(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
            png_bytepp rows, png_textp text) {
    // setjmp returns nonzero when png_error jumps back, and then the write is abandoned.
    if (setjmp(png_jmpbuf(png))) return false;
    if (text) png_set_text(png, info, text, 1);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

// The surface's pixels as rows of red, green and blue bytes.
std::vector<png_byte> rgb_rows(cairo_surface_t* image, int width, int height) {
    // Flushing first puts cairo's pending drawing into the data read below.
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    std::vector<png_byte> rgb(static_cast<std::size_t>(width) * height * 3);
    png_byte* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        // RGB24 keeps each pixel as a native-endian 32-bit word with red in bits 16 to 23, so
        // reading words rather than bytes works on any byte order. Rows are stride bytes apart,
        // which may be more than 4 × width.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<png_byte>(row[x] >> 16);
            *out++ = static_cast<png_byte>(row[x] >> 8);
            *out++ = static_cast<png_byte>(row[x]);
        }
    }
    return rgb;
}

}  // namespace

std::string png_bytes(cairo_surface_t* rgb24, const std::string& comment) {
    if (cairo_surface_status(rgb24) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(rgb24) != CAIRO_FORMAT_RGB24)
        return {};
    const int width = cairo_image_surface_get_width(rgb24);
    const int height = cairo_image_surface_get_height(rgb24);
    if (width <= 0 || height <= 0) return {};
    std::vector<png_byte> rgb = rgb_rows(rgb24, width, height);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = rgb.data() + static_cast<std::size_t>(y) * width * 3;

    // png_text needs a writable char pointer, hence a copy of the comment.
    std::string text_bytes = comment;
    png_text text{};
    text.compression = PNG_ITXT_COMPRESSION_NONE;
    text.key = const_cast<png_charp>("Comment");
    text.text = text_bytes.data();
    text.itxt_length = text_bytes.size();

    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    if (ok) {
        png_set_write_fn(png, &bytes, append, no_flush);
        ok = encode(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                    rows.data(), comment.empty() ? nullptr : &text);
    }
    png_destroy_write_struct(&png, &info);
    return ok ? bytes : std::string();
}

int write_drawing(const std::string& path, int w, int h, const std::function<void(cairo_t*)>& draw,
                  const std::string& comment) {
    // On failure cairo gives a surface in an error state rather than null. png_bytes then sees
    // that status and returns nothing, and the result is EIO.
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                                 cairo_destroy);
    // A new image surface is all zeros, which is black in RGB24.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    draw(cr.get());
    const std::string png = png_bytes(surface.get(), comment);
    if (png.empty()) return EIO;
    return model::replace_file(path, png);
}
