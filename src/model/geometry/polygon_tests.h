// Plane-geometry predicates: point in polygon, segment intersection, circumcircle and kernel
// tests, polygon area. Polygons are an x and a y array of n vertices (n = the shorter array),
// closed implicitly. Pure functions: no model access, no state, no messages.
#pragma once

#include <algorithm>

#include <array>
#include <cstddef>
#include <span>

#include "model/geometry/polygon_strips.h"

namespace quelm::model {

// Where the edge (xi, yi)-(xj, yj) meets the horizontal through (px, py), the lower end of the
// edge counted and the upper not: -1 left of the point, +1 right of it, 0 through the point,
// and 2 when the edge does not span the horizontal. The crossing counts of the strip and front
// inside tests add these up.
inline int edge_crossing_side(double xi, double yi, double xj, double yj, double px, double py) {
  if (!(std::min(yi, yj) <= py && py < std::max(yi, yj))) return 2;
  const double xc = xi + (xj - xi) * (py - yi) / (yj - yi);
  if (px > xc) return -1;
  if (xc > px) return 1;
  return 0;
}

// -2 fewer than 3 vertices, 0 inside, 1 on the boundary, 2 outside (crossing count of the
// horizontal through the point; horizontal edges are not tested).
int pnt_in_poly(std::span<const float> xs, std::span<const float> ys, float px, float py);

// A closed path of n points whose last point repeats the first, as the polygon of its first
// n - 1 points (no more than the arrays hold) for pnt_in_poly. A long path is cut into strips
// once (same answers), since its callers test every node of the mesh against it.
struct ClosedPath {
  static constexpr std::size_t kStripsFrom = 16;
  std::span<const float> xs, ys;
  PolygonStrips strips;
  ClosedPath(int n, std::span<const float> x, std::span<const float> y) {
    const std::size_t m =
        std::min({static_cast<std::size_t>(std::max(n - 1, 0)), x.size(), y.size()});
    xs = x.first(m);
    ys = y.first(m);
    if (m >= kStripsFrom) strips.build(xs, ys);
  }
  int vertices() const { return static_cast<int>(xs.size()); }
  // 0 inside, 1 on the outline, 2 outside, -2 for fewer than 3 vertices.
  int test(float px, float py) const {
    return xs.size() >= kStripsFrom ? strips.locate(px, py) : pnt_in_poly(xs, ys, px, py);
  }
};
// The same in double precision; a horizontal edge through the point counts as boundary.
int pnt_in_poly_dbl(std::span<const double> xs, std::span<const double> ys, double px, double py);
// As pnt_in_poly_dbl for single-precision arrays; on the boundary (1) it gives the edge's
// vertex numbers (1-based, the last edge ends at 1); outside is -2.
int pnt_in_poly_edge(std::span<const float> xs, std::span<const float> ys, float px, float py,
                     int& edge_start, int& edge_end);

// Intersection of segment (X0,Y0)-(X1,Y1) with (X2,Y2)-(X3,Y3): 1 when they meet within both
// (bounds included), with the point P (also set when the lines meet outside). Mode 2: X holds
// radii and Y angles; the segments are intersected in the plane of radius and angle and Y is
// left holding the angles brought onto one branch.
int seg_intersect(std::array<float, 4>& x, std::array<float, 4>& y, int mode,
                  std::array<float, 2>& p);

// Relation of point list 2 to polygon (or segment) 1: 0 wholly inside, 1 crossing or
// touching, 2 (partly) outside.
int pnt_list_in_region(std::span<const float> xs1, std::span<const float> ys1,
                       std::span<const float> xs2, std::span<const float> ys2);

// Whether P lies clearly inside the circumcircle of the counter-clockwise triangle A, B, C:
// flag 1 inside, 0 not; a clockwise or degenerate triangle leaves the flag unchanged.
void in_circumcircle(const std::array<float, 2>& a, const std::array<float, 2>& b,
                     const std::array<float, 2>& c, const std::array<float, 2>& p, int& flag);

// 1 when P lies inside the polygon and sees every vertex, else 0.
int pnt_in_kernel(std::span<const float> xs, std::span<const float> ys,
                  const std::array<float, 2>& p);

// Signed area, positive for counter-clockwise vertices; 0 for fewer than 3.
float calc_poly_area(std::span<const float> xs, std::span<const float> ys);

}  // namespace quelm::model
