// Cutting a segment of a line plot to the frame.
#pragma once

#include "plot/render.h"

// Cuts the segment (x1, y1)-(x2, y2), in pixels, to the part that lies in the
// frame (edges included) and returns true, or returns false when no part of
// it does or a coordinate is not finite. An end inside the frame is kept
// exactly as it is.
bool clip_segment(const frame_geometry& f, double& x1, double& y1, double& x2, double& y2);

// Whether the pixel (x, y) lies in the frame, edges included.
bool in_frame(const frame_geometry& f, double x, double y);
