// Clipping against the current window of the graphics kernel, in world coordinates and single
// precision: a point test, a one-pass line clipper with region codes and a polygon clipper that
// keeps the visible stretches of an outline and puts in the window corners around which it runs
// outside. A point on the border is inside.
#pragma once

#include <array>
#include <span>

namespace quelm::grf {

using Point = std::array<float, 2>;

// Codes of clip_line.
inline constexpr int kClipInside = 0;      // both ends inside
inline constexpr int kClipBoth = 1;        // both ends clipped
inline constexpr int kClipEnd = 2;         // the end clipped
inline constexpr int kClipStart = 3;       // the start clipped
inline constexpr int kClipOutside = 4;     // both ends beyond one side

// 1 when the point lies outside the window, else 0.
int point_outside_window(float x, float y);

// Clips the line p1-p2: c1, c2 the clipped ends (p1, p2 where not clipped), the code above.
// Each end is clipped once, to its x bound first and then, when the y found lies outside, to
// its y bound; a line passing outside near a corner gives ends on the prolonged window edges.
int clip_line(Point p1, Point p2, Point& c1, Point& c2);

// Clips the polygon of n points in place; the result never grows beyond `capacity` points nor
// beyond the arrays. nothing_visible is 1 when nothing of the outline lies in the window (a
// polygon that encloses the whole window gives the window rectangle and 0).
void clip_polygon(int capacity, std::span<float> x, std::span<float> y, int& n,
                  int& nothing_visible);

// 0 inside, 1 on the boundary, 2 outside (crossing count along the horizontal through the
// point, lower ends of the edges counted; an empty polygon gives 2).
int point_in_polygon(int n, std::span<const float> x, std::span<const float> y, float px, float py);

}  // namespace quelm::grf
