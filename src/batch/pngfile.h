// PNG files of drawn images.
#pragma once

#include <cairo.h>

#include <string>

// The bytes of a PNG file of an RGB24 image surface, compressed for speed
// (fast deflate, no row filters): a drawing of lines on a plain background
// loses little size that way. A `comment` that is not empty is kept in an
// uncompressed iTXt chunk (UTF-8) under the keyword "Comment". Empty when the
// image could not be encoded.
std::string png_bytes(cairo_surface_t* rgb24, const std::string& comment = {});
