// The polygons of the circles and arcs of an imported drawing, their point counts following
// the size of each curve against the drawing's smallest and largest radius, and the two
// helpers that hand point sequences to the node-chain store (as geometry lines).
#pragma once

#include <vector>

namespace quelm::model {

struct CadPoints {
  std::vector<float> x, y;
  std::size_t size() const { return x.size(); }
};

// The closed polygon of the circle: K segments (6 to 360, segment length about rmax / 40,
// fixed 6, 9 or 12 for circles small against rmin), starting at the angle -3 * 2pi / K; the
// last point repeats the first. Returns the number of points, K + 1.
int circle_polygon(float x, float y, float r, CadPoints& points, float rmin, float rmax);

// The points of the arc from `start` to `end` (counter-clockwise; negative angles get 2 pi,
// an end below the start gets 2 pi; the adjusted angles are written back). Returns the count.
int arc_polygon(float x, float y, float& start, float& end, float r, CadPoints& points,
                float rmax);

// The first n points (at most 499, at least 2) as geometry lines; nothing when the first two
// points are closer than 1e-7.
void store_point_chain(const CadPoints& points, int n);

// A straight piece of n points from (x1, y1) to (x2, y2), turned by phi about the origin, as
// geometry lines; nothing (and the end point set to the start) when the ends are closer than
// 1e-7.
void store_line_chain(float x1, float y1, float& x2, float& y2, int n, float phi);

}  // namespace quelm::model
