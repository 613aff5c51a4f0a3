// PNG files of drawn images: what is written reads back pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "png_text.h"
#include "pngfile.h"

namespace {

// Holds the encoded bytes by reference with a read position that advances as cairo pulls them, so
// it must not outlive the string it was made from.
struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
};

// Read callback for cairo's PNG decoder: a request for more bytes than remain is refused instead
// of being answered short, so a truncated encoding makes the read fail with
// CAIRO_STATUS_READ_ERROR.
cairo_status_t read_from(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    r->bytes.copy(reinterpret_cast<char*>(data), length, r->at);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// In RGB24 the top byte of each 32-bit pixel is unused, so only the low 24 bits are compared and
// that byte cannot count as a difference.
std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffff;
}

}  // namespace

TEST(PngFile, AnImageReadsBackPixelForPixel) {
    // Odd sizes: rows that do not fill whole words of the surface's stride.
    for (const auto& [w, h] : {std::pair{1, 1}, {37, 5}, {300, 201}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto* row = cairo_image_surface_get_data(image) +
                            y * cairo_image_surface_get_stride(image);
                // Each channel comes from the coordinates so that misplaced rows or columns show
                // up; for example, x = 2, y = 3 gives red 14, green 39, blue 5, or 0x0E2705.
                reinterpret_cast<std::uint32_t*>(row)[x] =
                    static_cast<std::uint32_t>(x * 7 % 256) << 16 |
                    static_cast<std::uint32_t>(y * 13 % 256) << 8 | static_cast<std::uint32_t>((x + y) % 256);
            }
        // The pixels were written straight into the surface's memory, so cairo must be told before
        // it reads them for encoding.
        cairo_surface_mark_dirty(image);
        const std::string bytes = png_bytes(image);
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
        Reader reader{bytes};
        // Decoded by cairo's own reader through read_from, so the check does not depend on how
        // png_bytes wrote the file.
        cairo_surface_t* back = cairo_image_surface_create_from_png_stream(read_from, &reader);
        ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(back), w);
        ASSERT_EQ(cairo_image_surface_get_height(back), h);
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) differing += pixel(back, x, y) != pixel(image, x, y);
        EXPECT_EQ(differing, 0);
        cairo_surface_destroy(back);
        cairo_surface_destroy(image);
    }
}

// A surface with alpha and a surface created with a negative width both give an empty string
// instead of an encoding.
TEST(PngFile, OnlyOpaqueImagesAreEncoded) {
    cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    EXPECT_EQ(png_bytes(alpha), "");
    cairo_surface_destroy(alpha);
    cairo_surface_t* broken = cairo_image_surface_create(CAIRO_FORMAT_RGB24, -1, 4);
    EXPECT_EQ(png_bytes(broken), "");
    cairo_surface_destroy(broken);
}

// A comment (the provenance of an overview) is kept as UTF-8 text that a
// reader of the file finds under "Comment"; the image still reads back.
TEST(PngFile, ACommentIsKeptAsText) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 2);
    // The non-ASCII characters check that the UTF-8 bytes come back unchanged, not just ASCII
    // text.
    const std::string comment = "# quol-batch (QUOL 2.0)\n# input: 'Å 2θ.xy' sha256 0a1b\n";
    const std::string bytes = png_bytes(image, comment);
    EXPECT_EQ(png_itxt(bytes, "Comment"), comment);
    // Without a comment argument, no Comment text chunk is written at all.
    EXPECT_EQ(png_itxt(png_bytes(image), "Comment"), std::nullopt);
    Reader reader{bytes};
    cairo_surface_t* back = cairo_image_surface_create_from_png_stream(read_from, &reader);
    EXPECT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), 3);
    cairo_surface_destroy(back);
    cairo_surface_destroy(image);
}
