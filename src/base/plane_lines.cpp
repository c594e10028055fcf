/*
 * Projects a point onto a line, narrowing to 4-byte reals only at the end.
 */
#include "base/plane_lines.h"

namespace quelm {

void dist_pnt_line(const std::array<float, 2>& a, const std::array<float, 2>& b,
                   const std::array<float, 2>& p, float& d2, std::array<float, 2>& f) {
  double ax = a[0], ay = a[1], bx = b[0], by = b[1], px = p[0], py = p[1];
  double ux = bx - ax, uy = by - ay;
  double l2 = ux * ux + uy * uy;
  double fx = ax, fy = ay;
  if (l2 > 1e-25) {
    // t is not clamped, so the foot may lie beyond A or B: A (0, 0), B (2, 0), P (3, 1) give t =
    // 1.5 and F (3, 0).
    double t = ((px - ax) * ux + (py - ay) * uy) / l2;
    fx = ax + t * ux;
    fy = ay + t * uy;
  }
  double dx = px - fx, dy = py - fy;
  d2 = static_cast<float>(dx * dx + dy * dy);
  f = {static_cast<float>(fx), static_cast<float>(fy)};
}

}  // namespace quelm
