// PNG files of drawn images.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

// The bytes of a PNG file of an RGB24 image surface, compressed for speed
// (fast deflate, no row filters): a drawing of lines on a plain background
// loses little size that way. A `comment` that is not empty is kept in an
// uncompressed iTXt chunk (UTF-8) under the keyword "Comment". Empty when the
// image could not be encoded.
std::string png_bytes(cairo_surface_t* rgb24, const std::string& comment = {});

// Draws a picture of w x h pixels on a white background with `draw` and
// writes it as PNG to `path` (with `comment`, as png_bytes), replaced whole.
// Returns 0 or an errno; a drawing that cairo refuses gives EIO.
int write_drawing(const std::string& path, int w, int h, const std::function<void(cairo_t*)>& draw,
                  const std::string& comment = {});
