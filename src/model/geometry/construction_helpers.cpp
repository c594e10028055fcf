/*
 * Solves small plane constructions in closed form, except the line-to-circle fillet, which steps
 * its centre along the line until the distance fits. Results go out through reference parameters,
 * and where an int comes back it is a status, 1 for the degenerate cases. The file-local
 * circumcentre and foot work in double, and their callers round to float at the end. The last two
 * functions construct nothing: one counts coincident corners in tables passed in, the other scans
 * the node table of db(). No function relies on an earlier call of another.
 */
#include "model/geometry/construction_helpers.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace {
constexpr float kEps = 1e-6f;

// Circumcentre of three points; false when they are collinear.
bool circumcentre(double x1, double y1, double x2, double y2, double x3, double y3, double& xc,
                  double& yc) {
  const double ax = x2 - x1, ay = y2 - y1, bx = x3 - x2, by = y3 - y2;
  const double cross = ax * by - ay * bx;
  // The cross product over both lengths is the sine of the turn at P2, so the test does not depend
  // on the scale of the drawing. Coincident points make both sides 0, and the <= catches them,
  // which keeps d from being 0 below.
  if (std::fabs(cross) <= 1e-6 * std::hypot(ax, ay) * std::hypot(bx, by)) return false;
  const double d = 2.0 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
  const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
  xc = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d;
  yc = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d;
  return true;
}

// Foot of the perpendicular from C on the line through A and B.
void foot(double ax, double ay, double bx, double by, double cx, double cy, double& fx,
          double& fy) {
  const double ux = bx - ax, uy = by - ay, l2 = ux * ux + uy * uy;
  // With A and B the same point there is no direction, and the foot is A itself.
  const double s = l2 > 0.0 ? ((cx - ax) * ux + (cy - ay) * uy) / l2 : 0.0;
  fx = ax + s * ux;
  fy = ay + s * uy;
}
}  // namespace

int circle_tangent_points(float x1, float y1, float r, float x2, float y2, float& ax, float& ay,
                          float& bx, float& by) {
  const float dx = x1 - x2, dy = y1 - y2;
  if (dy == 0.0f) return 1;
  const float r2 = r * r, dy2 = dy * dy;
  // Relative to P2 a touching point (h, k) satisfies h dx + k dy = r2 and h^2 + k^2 = r2.
  // Eliminating k leaves a quadratic in h, which is why dy must not be 0. For r = 3 about (0, 0)
  // and P1 = (0, 5): g = 2, f = 0, disc = 23.04, root = 4.8, so the points are (2.4, 1.8) and
  // (-2.4, 1.8).
  const float g = 2.0f * dx * dx / dy2 + 2.0f;
  const float f = 2.0f * r2 * dx / dy2;
  const float disc = f * f - 2.0f * g * r2 * (r2 / dy2 - 1.0f);
  if (!(disc > 0.0f)) return 1;
  const float root = std::sqrt(disc);
  float h = (f + root) / g;
  ax = x2 + h;
  ay = y2 + (r2 - h * dx) / dy;
  h = (f - root) / g;
  bx = x2 + h;
  by = y2 + (r2 - h * dx) / dy;
  return 0;
}

int circle_three_pts(float x1, float y1, float x2, float y2, float x3, float y3, float& r,
                     float& xc, float& yc) {
  double cx, cy;
  if (!circumcentre(x1, y1, x2, y2, x3, y3, cx, cy)) {
    xc = x2;
    yc = y2;
    r = 0.0f;
    return 1;
  }
  xc = static_cast<float>(cx);
  yc = static_cast<float>(cy);
  r = static_cast<float>(std::hypot(x2 - cx, y2 - cy));
  return 0;
}

int circle_center_three_pts(float x1, float y1, float x2, float y2, float x3, float y3, float& xc,
                            float& yc) {
  float r;
  return circle_three_pts(x1, y1, x2, y2, x3, y3, r, xc, yc);
}

int circle_two_pts_axis(float x1, float y1, float x2, float y2, float x3, float y3, float& r,
                        float& xc, float& yc) {
  const double ux = static_cast<double>(x3) - x1, uy = static_cast<double>(y3) - y1;
  const double vx = static_cast<double>(x2) - x1, vy = static_cast<double>(y2) - y1;
  const double uv = ux * vx + uy * vy;
  // Compares the cosine of the angle at P1 with 1e-6; P2 or P3 coinciding with P1 ends here as
  // well.
  if (std::fabs(uv) <= 1e-6 * std::hypot(ux, uy) * std::hypot(vx, vy) || uv == 0.0) {
    xc = x1;
    yc = y1;
    r = 0.0f;
    return 1;
  }
  // Equal distance of P1 + t u from P1 and P2 gives t = |v|^2 / (2 u.v). With P1 = (0, 0), P2 =
  // (2, 2), P3 = (1, 0), t = 8 / 4 = 2 and the centre is (2, 0) with radius 2. A negative t puts
  // the centre on the far side of P1, hence the fabs in the radius.
  const double t = (vx * vx + vy * vy) / (2.0 * uv);
  xc = static_cast<float>(x1 + t * ux);
  yc = static_cast<float>(y1 + t * uy);
  r = static_cast<float>(std::fabs(t) * std::hypot(ux, uy));
  return 0;
}

int round_corner(float x1, float y1, float x2, float y2, float x3, float y3, float radius,
                 float& t1x, float& t1y, float& t2x, float& t2y, float& cx, float& cy) {
  if (radius < 1e-6f) {
    t1x = t2x = cx = x2;
    t1y = t2y = cy = y2;
    return 0;
  }
  const double d1 = std::atan2(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1);
  const double d2 = std::atan2(static_cast<double>(y3) - y2, static_cast<double>(x3) - x2);
  // Both segments are shifted to their left by the radius, and the fillet centre is where the
  // shifted lines cross. For (0, 0), (10, 0), (10, 10) and radius 2 they are y = 2 and x = 8:
  // centre (8, 2), touching points (8, 0) and (10, 2).
  const double o1x = x1 - radius * std::sin(d1), o1y = y1 + radius * std::cos(d1);
  const double o2x = x2 - radius * std::sin(d2), o2y = y2 + radius * std::cos(d2);
  const double e1x = std::cos(d1), e1y = std::sin(d1), e2x = std::cos(d2), e2y = std::sin(d2);
  const double det = e1x * e2y - e1y * e2x;
  // det is the sine of the turn, so a path that doubles back on itself counts as parallel too.
  if (std::fabs(det) < 1e-9) {
    t1x = t2x = x2;
    t1y = t2y = y2;
    cx = static_cast<float>(o2x);
    cy = static_cast<float>(o2y);
    return 1;
  }
  // O1 + s e1 = O2 + u e2.
  const double s = ((o2x - o1x) * e2y - (o2y - o1y) * e2x) / det;
  const double ccx = o1x + s * e1x, ccy = o1y + s * e1y;
  double fx, fy;
  foot(x1, y1, x2, y2, ccx, ccy, fx, fy);
  t1x = static_cast<float>(fx);
  t1y = static_cast<float>(fy);
  foot(x2, y2, x3, y3, ccx, ccy, fx, fy);
  t2x = static_cast<float>(fx);
  t2y = static_cast<float>(fy);
  cx = static_cast<float>(ccx);
  cy = static_cast<float>(ccy);
  return 0;
}

int fillet_line_circle(float x1, float y1, float x2, float y2, float big_r, float cx, float cy,
                       float& rf, float& ux, float& uy, float& vx, float& vy, float& fx, float& fy,
                       int side) {
  int status = 0;
  rf = std::min(0.6f * std::hypot(x2 - x1, y2 - y1), rf);
  const float t = std::atan2(y2 - y1, x2 - x1);
  const float sign = side != 0 ? 1.0f : -1.0f;
  fx = x1 - sign * rf * std::sin(t);
  fy = y1 + sign * rf * std::cos(t);
  // A circle of radius rf touching the big one from inside has its centre at this distance from
  // the big centre. It must be taken after rf is cut above.
  const float q = big_r - rf;
  if (x2 != x1) {
    // The step is signed along P1 to P2, and the march ends on the first step that reaches q, so
    // the distance can be off by up to about big_r / 1000.
    const float sx = big_r / 1000.0f * std::cos(t), sy = big_r / 1000.0f * std::sin(t);
    auto dist = [&] { return std::hypot(fx - cx, fy - cy); };
    float d = dist();
    if (q > d) {
      // Forward while still inside: the distance grows without bound, so this ends.
      while (q > d) {
        fx += sx;
        fy += sy;
        d = dist();
      }
    } else if (q < d) {
      // Backward while still outside; it ends when the distance stops falling.
      while (q < d) {
        fx -= sx;
        fy -= sy;
        const float next = dist();
        if (!(next < d)) {
          // The line has passed its closest point without reaching q. The outputs are still filled
          // below from the last position, so the caller has to look at the status.
          status = 1;
          break;
        }
        d = next;
      }
    }
  } else if (q * q >= fx * fx) {
    fy = std::sqrt(q * q - fx * fx);
  } else {
    status = 1;
  }
  const float c = std::atan2(fy, fx);
  const float qx = big_r * std::cos(c), qy = big_r * std::sin(c);
  double px, py;
  foot(x1, y1, x2, y2, fx, fy, px, py);
  if (side != 0) {
    ux = static_cast<float>(px);
    uy = static_cast<float>(py);
    vx = qx;
    vy = qy;
  } else {
    ux = qx;
    uy = qy;
    vx = static_cast<float>(px);
    vy = static_cast<float>(py);
  }
  return status;
}

void offset_corner_point(float x1, float y1, float x2, float y2, float x3, float y3, float dist,
                         float& x, float& y, float factor) {
  // The corners and, at the end, the result are also handed to draw_symbol, so a call does more
  // than fill x and y.
  model::draw_symbol(x1, y1, 2, 3);
  model::draw_symbol(x2, y2, 2, 3);
  model::draw_symbol(x3, y3, 2, 3);
  const float e = dist * factor;
  const bool y12 = std::fabs(x2 - x1) < kEps, x12 = std::fabs(y2 - y1) < kEps;  // parallel to y, x
  const bool y23 = std::fabs(x3 - x2) < kEps, x23 = std::fabs(y3 - y2) < kEps;
  const float n1 = std::atan2(y2 - y1, x2 - x1) + kHalfPi;
  const float n2 = std::atan2(y3 - y2, x3 - x2) + kHalfPi;
  const float o1x = x2 + e * std::cos(n1), o1y = y2 + e * std::sin(n1);
  const float o2x = x2 + e * std::cos(n2), o2y = y2 + e * std::sin(n2);
  // Slopes of the two segments where they are not parallel to y.
  const float s1 = y12 ? 0.0f : (y2 - y1) / (x2 - x1);
  const float s2 = y23 ? 0.0f : (y3 - y2) / (x3 - x2);
  if (std::fabs(e) < kEps) {
    x = x2;
    y = y2;
  } else if (y12 && y23) {
    x = x2;
    y = y2 + e;
  } else if (x12 && x23) {
    x = x2 - e;
    y = y2;
  } else if (x12 && !y12 && y23) {
    x = x2 - e;
    y = y2 + e;
  } else if (y12 && x23 && x3 - x2 < kEps) {
    x = x2 - e;
    y = y2 - e;
  } else if (y12 && x23 && x3 - x2 > kEps) {
    x = x2 + e;
    y = y2 + e;
  } else if (x12 && !y23) {
    // s2 can not be 0 in this division: two segments parallel to x were already taken by an
    // earlier case. The order of the cases matters for this, and likewise for s1 in the next one.
    y = y2 + e;
    x = o2x + (y - o2y) / s2;
  } else if (x23 && !y12) {
    y = y2 - e;
    x = o1x + (y - o1y) / s1;
  } else if (y23 && !y12) {
    x = x2 - e;
    y = o1y + s1 * (x - o1x);
  } else if (y12 && !x12) {
    x = x2;
    y = o2y + s2 * (x - o2x);
  } else {
    // The gap is 2 e sin(turn / 2), so for positive e the first test means a turn below about 0.1
    // radian, where the crossing of the offset lines is poorly determined.
    const float gap = std::hypot(o1x - o2x, o1y - o2y);
    if (e > 10.0f * gap || std::fabs(s1 - s2) < 1e-12f) {
      x = 0.5f * (o1x + o2x);
      y = 0.5f * (o1y + o2y);
    } else {
      // For (0, 0), (1, 1), (2, 0) and e = sqrt(2) the offset points are (0, 2) and (2, 2), the
      // slopes 1 and -1, and the lines cross at (1, 3).
      x = (o2y - o1y + s1 * o1x - s2 * o2x) / (s1 - s2);
      y = o1y + s1 * (x - o1x);
    }
  }
  model::draw_symbol(x, y, 6, 3);
}

bool chk_zero_links(std::span<const int> links, std::span<const float> lengths, int ld, int i1,
                    int i2, int i3, int i4) {
  if (ld < 0) ld = 0;
  const int corners[4] = {i1, i2, i3, i4};
  int counted = 0;
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      const int p = corners[a], q = corners[b];
      // Column-major, from 1: with ld = 4, row 2 and column 3 give cell 1 + 4 * 2 = 9. Only the
      // cell (earlier corner, later corner) is read, not its mirror, and a cell outside either
      // table leaves the pair uncounted.
      const long cell = static_cast<long>(p - 1) + static_cast<long>(ld) * (q - 1);
      if (cell < 0 || cell >= static_cast<long>(links.size()) ||
          cell >= static_cast<long>(lengths.size())) {
        continue;
      }
      const auto u = static_cast<std::size_t>(cell);
      if ((links[u] != 0 || p == q) && lengths[u] < 1e-6f) ++counted;
    }
  }
  return counted < 2;
}

float vpot_spread_in_radius(float diameter) {
  const NodTable& t = db().nod_table;
  const float limit = 1.05f * diameter / 2.0f;
  // Starting at 0 keeps smallest from ever being positive. Values 0.2 and 0.5 thus leave it at 0
  // and give 2 * 0.5 = 1, while -0.3 and 0.5 give 0.8.
  float largest = -1e-20f, smallest = 0.0f;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    if (std::hypot(t.x[u], t.y[u]) > limit) continue;
    largest = std::max(largest, t.vp_re[u]);
    smallest = std::min(smallest, t.vp_re[u]);
  }
  return std::fabs(smallest) > 1e-8f ? largest - smallest : 2.0f * largest;
}

}  // namespace quelm::model
