// The rasteriser of the canvas: lines with a pen width, closed outlines, polygons filled by the
// even-odd rule, circles for markers. Coordinates are pixels, y downward; what falls outside
// the canvas is cut off.
#pragma once

#include <span>

#include "platform/rgba_canvas.h"

namespace quelm::platform {

struct PixelPoint {
  int x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// Width 0 and 1 draw one-pixel lines; a wider pen draws round ends and joins.
struct Pen {
  Rgba colour;
  int width = 0;
};

// The line from a to b, both ends included.
void draw_line(Canvas& canvas, PixelPoint a, PixelPoint b, const Pen& pen);
// The closed outline through the points (the last joined to the first).
void draw_outline(Canvas& canvas, std::span<const PixelPoint> points, const Pen& pen);
// Fills the polygon by the even-odd rule: a pixel is inside when its centre lies left of an odd
// number of edge crossings on its row (right and bottom borders are left to the outline).
void fill_polygon(Canvas& canvas, std::span<const PixelPoint> points, Rgba colour);
// The circle of the radius about the centre, its inside filled with `fill` when given.
void draw_circle(Canvas& canvas, PixelPoint centre, int radius, const Pen& pen, const Rgba* fill);

}  // namespace quelm::platform
