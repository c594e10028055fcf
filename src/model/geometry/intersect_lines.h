// Intersection of two straight segments in double precision.
#pragma once

namespace quelm::model {

// Segment 1 from (x1, y1) to (x2, y2), segment 2 from (x3, y3) to (x4, y4) (both x values of
// a segment before its y values). Returns 0 when there is no usable intersection (segment 1
// shorter than 1e-100, parallel lines, or the point outside the box of segment 2), 1 when the
// point lies on segment 2 only, 2 when it lies on both. (xs, ys) is the intersection of the
// carrier lines; it is 0 for parallel lines and left unchanged for a degenerate segment 1.
// Lines within 1e-10 of the axes are treated as exactly horizontal or vertical, so that a cut
// with such an edge lies exactly on it.
int intersect_lines_d(double x1, double x2, double y1, double y2, double x3, double x4, double y3,
                      double y4, double& xs, double& ys);

}  // namespace quelm::model
