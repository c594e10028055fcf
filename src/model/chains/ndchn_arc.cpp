/*
 * Turns arcs given by polar end points, a centre and a turning angle into lists of node
 * coordinates and passes them to ndchn_store. The end nodes are computed straight from the polar
 * input, while the nodes between them step evenly or with a refined start in direction and in
 * distance from the centre. When ndchn_with_nodes is 0 the builders store nothing and draw the
 * contour or hand it to the DXF capture. Several builders write back through their reference
 * arguments, so a caller must expect its end points to change. The last functions compute or draw
 * points without touching the model.
 */
#include "model/chains/ndchn_arc.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/messages.h"
#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/draw/dxf_entities.h"
#include "model/geometry/coord_helpers.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_store.h"
#include "model/geometry/plane_geometry.h"
#include "model/draw/model_drawing.h"
#include "model/draw/sketch_lines.h"
#include "grf/view_state.h"
#include "base/numbers.h"

namespace quelm::model {

namespace {
constexpr int kArcContourColour = 8;
constexpr std::size_t kListSize = 4000;

using PointList = std::array<float, kListSize>;

bool contour_only() { return control().ndchn_with_nodes == 0; }
bool capturing() { return model::dxf_capture().dxf_capture_on != 0; }

// Turns (x, y) about the origin through polar form.
void turn(double x, double y, double angle, float& ox, float& oy) {
  // Only the direction changes and the distance from the origin is kept: (1, 0) turned by pi/2
  // becomes (0, 1).
  const double r = std::sqrt(x * x + y * y);
  const double psi = std::atan2(y, x) + angle;
  ox = static_cast<float>(r * std::cos(psi));
  oy = static_cast<float>(r * std::sin(psi));
}

void store(int n, PointList& xs, PointList& ys) {
  int status = 0;
  // Only the first n entries of the fixed-size lists are handed on; the builders limit their
  // counts with kMaxArcNodes before filling them.
  const auto un = static_cast<std::size_t>(n);
  ndchn_store(n, std::span<float>(xs.data(), un), std::span<float>(ys.data(), un), status, 1);
}

// Contour-only step of the builders about a centre.
void contour_arc(float r1, float phi1, float r2, float phi2, float xc, float yc, float radius,
                 float angle) {
  // The capture receives the arc's own parameters, whereas the screen gets a polyline of 20 points
  // whatever node count the builder was asked for.
  if (capturing()) {
    model::dxfconv_add_arc(r1, phi1, r2, phi2, xc, yc, radius, angle);
  } else {
    draw_arc_nodes(r1, phi1, r2, phi2, xc, yc, radius, 20, angle, kArcContourColour);
  }
}

// The arc about (xc, yc) from P1 to P2 (unturned) with n nodes, the distance from the centre
// stepping to rho_end, turned by angle; node 1 and node n are Q1 and Q2. Returns whether the
// directions coincide (a full turn).
struct ArcFrame {
  // alpha1 and sweep are directions seen from the arc's centre, not from the origin, and do not
  // yet include the turning angle. rho1 and rho2 may differ, in which case the arc spirals from
  // one to the other.
  double alpha1, sweep, rho1, rho2;
  bool full_turn;
};

ArcFrame arc_frame(float p1x, float p1y, float p2x, float p2y, float xc, float yc) {
  ArcFrame f{};
  const double dx1 = static_cast<double>(p1x) - xc, dy1 = static_cast<double>(p1y) - yc;
  const double dx2 = static_cast<double>(p2x) - xc, dy2 = static_cast<double>(p2y) - yc;
  f.alpha1 = std::atan2(dy1, dx1);
  const double alpha2 = std::atan2(dy2, dx2);
  f.rho1 = std::sqrt(dx1 * dx1 + dy1 * dy1);
  f.rho2 = std::sqrt(dx2 * dx2 + dy2 * dy2);
  const double d = alpha2 - f.alpha1;
  f.full_turn = std::fabs(d) < 1e-4;
  // The sweep is made positive, so arcs run counterclockwise. Directions 3.0 and -3.0 differ by
  // -6.0, which becomes 0.283, the short way across the jump of atan2 at pi. When the directions
  // coincide a whole turn is added and the small difference kept.
  f.sweep = f.full_turn ? kTwoPiD + d : (d < 0.0 ? d + kTwoPiD : d);
  return f;
}

void fill_arc(const ArcFrame& f, float xc, float yc, double rho_end, int n, float angle, float q1x,
              float q1y, float q2x, float q2y, PointList& xs, PointList& ys) {
  // n must be at least 2, or the division fails; with n = 2 the loop is skipped and only the two
  // ends are written.
  const double div = static_cast<float>(n - 1);
  const double da = f.sweep / div, dr = (rho_end - f.rho1) / div;
  double alpha = f.alpha1, rho = f.rho1;
  xs[0] = q1x;
  ys[0] = q1y;
  // Only inner nodes are accumulated. The last node is taken from Q2, so the rounding of the steps
  // cannot move the end away from the neighbouring chain. A sweep of pi/2 with n = 4 steps by
  // pi/6.
  for (int i = 1; i < n - 1; ++i) {
    alpha += da;
    rho += dr;
    turn(xc + rho * std::cos(alpha), yc + rho * std::sin(alpha), angle,
         xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]);
  }
  xs[static_cast<std::size_t>(n - 1)] = q2x;
  ys[static_cast<std::size_t>(n - 1)] = q2y;
}

float dist(float x1, float y1, float x2, float y2) { return std::hypot(x2 - x1, y2 - y1); }
}  // namespace

// radius only decides here between arc and straight line: the inner nodes run from the first end's
// distance to the second's. r2 and phi2 are set to the start when the ends coincide or the arc is
// a full turn, so a caller that continues from them starts at the same point.
void ndchn_arc(float r1, float phi1, float& r2, float& phi2, float xc, float yc, float radius,
               int count, float angle) {
  if (contour_only()) {
    contour_arc(r1, phi1, r2, phi2, xc, yc, radius, angle);
    return;
  }
  const int n = count > kMaxArcNodes ? kMaxArcNodes : (count == 1 ? 2 : count);
  float p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y;
  pol_to_cart(r1, phi1, p1x, p1y);
  pol_to_cart(r2, phi2, p2x, p2y);
  // Both tests are needed: the ends of a full circle from 0 to 2 pi coincide as points, but their
  // angles differ, so it is still laid.
  if (dist(p1x, p1y, p2x, p2y) < 1e-6f && std::fabs(phi1 - phi2) < 1e-6f) {
    r2 = r1;
    phi2 = phi1;
    return;
  }
  pol_to_cart(r1, phi1 + angle, q1x, q1y);
  pol_to_cart(r2, phi2 + angle, q2x, q2y);
  if (radius == 0.0f || count <= 2) {
    // The ends passed are already turned, hence the angle 0; the other builders pass unturned ends
    // together with the angle.
    ndchn_line(q1x, q1y, q2x, q2y, 2, 0.0f);
    return;
  }
  const ArcFrame f = arc_frame(p1x, p1y, p2x, p2y, xc, yc);
  if (f.full_turn) {
    r2 = r1;
    phi2 = phi1;
  }
  PointList xs{}, ys{};
  fill_arc(f, xc, yc, f.rho2, n, angle, q1x, q1y, q2x, q2y, xs, ys);
  store(n, xs, ys);
}

// Unlike ndchn_arc, the distance from the centre steps towards radius instead of the second end's
// own distance. On return the four polar references no longer hold the ends but nodes a little
// inside the arc.
void ndchn_slot_arc(float& r1, float& phi1, float& r2, float& phi2, float xc, float yc,
                    float radius, int count, float angle) {
  if (contour_only()) {
    contour_arc(r1, phi1, r2, phi2, xc, yc, radius, angle);
    return;
  }
  float p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y;
  pol_to_cart(r1, phi1, p1x, p1y);
  pol_to_cart(r2, phi2, p2x, p2y);
  if (radius == 0.0f || count <= 0) {
    ndchn_line(p1x, p1y, p2x, p2y, 2, angle);
    return;
  }
  int n = count, k;
  if (count > kMaxArcNodes) {
    n = kMaxArcNodes;
    k = 2;
  } else if (count == 1) {
    n = 2;
    k = 0;
  } else {
    // k is how many nodes to step in from each end. Ten nodes give k = 2 and indexes 2 and 7;
    // three nodes give k = 1 and the middle node for both; two nodes give the ends themselves.
    k = count > 6 ? 2 : (count >= 3 ? 1 : 0);
  }
  // Has to come before the write-back below, which overwrites the polar ends these points are made
  // from.
  pol_to_cart(r1, phi1 + angle, q1x, q1y);
  pol_to_cart(r2, phi2 + angle, q2x, q2y);
  const ArcFrame f = arc_frame(p1x, p1y, p2x, p2y, xc, yc);
  PointList xs{}, ys{};
  fill_arc(f, xc, yc, radius, n, angle, q1x, q1y, q2x, q2y, xs, ys);
  // The unturned polar positions of the nodes next to the ends.
  const auto hi = static_cast<std::size_t>(n - 1 - k), lo = static_cast<std::size_t>(k);
  cart_to_pol(xs[hi], ys[hi], r2, phi2);
  // The lists hold turned positions, so the angle is taken off again to match the unturned input.
  phi2 -= angle;
  cart_to_pol(xs[lo], ys[lo], r1, phi1);
  phi1 -= angle;
  store(n, xs, ys);
}

// Lays the arc with its first two steps a third of the nominal step and the third one half of it.
// Returns 1 when the node count had to be raised, else 0.
int ndchn_arc_fine_start(float r1, float phi1, float r2, float phi2, float xc, float yc,
                         float radius, int count, float angle) {
  if (contour_only()) {
    contour_arc(r1, phi1, r2, phi2, xc, yc, radius, angle);
    return 0;
  }
  float p1x, p1y, p2x, p2y, q1x, q1y, q2x, q2y;
  pol_to_cart(r1, phi1, p1x, p1y);
  pol_to_cart(r2, phi2, p2x, p2y);
  if (radius == 0.0f || count <= 0) {
    ndchn_line(p1x, p1y, p2x, p2y, 2, angle);
    return 0;
  }
  int status = 0;
  int n = std::min(count, kMaxArcNodes);
  if (n < 3) {
    // Three refined steps need two nominal steps at least; fewer would fold the chain back.
    write_mess(" Arc with refined start: node count raised to 3 ");
    n = 3;
    status = 1;
  }
  pol_to_cart(r1, phi1 + angle, q1x, q1y);
  pol_to_cart(r2, phi2 + angle, q2x, q2y);
  const float dx1 = p1x - xc, dy1 = p1y - yc, dx2 = p2x - xc, dy2 = p2y - yc;
  const float alpha1 = std::atan2(dy1, dx1);
  const float d = std::atan2(dy2, dx2) - alpha1;
  const float sweep = std::fabs(d) < 1e-4f ? kTwoPi + d : (d < 0.0f ? d + kTwoPi : d);
  const float rho1 = std::sqrt(dx1 * dx1 + dy1 * dy1), rho2 = std::sqrt(dx2 * dx2 + dy2 * dy2);
  const float g = sweep / static_cast<float>(n - 1);
  const float dr = (rho2 - rho1) / static_cast<float>(n - 1);
  // The sweep left after the refined part is shared by the remaining n - 2 steps. With n = 5 and
  // nominal step g the nodes lie at 0, g/3, 2g/3 and 7g/6, then three steps of 17g/18 end at 4g.
  const float rest = (sweep - 7.0f * g / 6.0f) / static_cast<float>(n - 2);
  // The refinement adds two nodes to the nominal count, so the list must have room for
  // kMaxArcNodes + 2.
  const int total = n + 2;
  PointList xs{}, ys{};
  xs[0] = q1x;
  ys[0] = q1y;
  float alpha = alpha1, rho = rho1;
  for (int j = 2; j < total; ++j) {
    if (j == 2) {
      alpha = alpha1 + g / 3.0f;
    } else if (j == 3) {
      alpha = alpha1 + 2.0f * g / 3.0f;
    } else if (j == 4) {
      alpha = alpha1 + 7.0f * g / 6.0f;
    } else {
      alpha += rest;
    }
    rho += dr;
    const float x = xc + rho * std::cos(alpha), y = yc + rho * std::sin(alpha);
    const float r = std::sqrt(x * x + y * y), psi = std::atan2(y, x) + angle;
    xs[static_cast<std::size_t>(j - 1)] = r * std::cos(psi);
    ys[static_cast<std::size_t>(j - 1)] = r * std::sin(psi);
  }
  xs[static_cast<std::size_t>(total - 1)] = q2x;
  ys[static_cast<std::size_t>(total - 1)] = q2y;
  store(total, xs, ys);
  return status;
}

// Works about the origin, so the polar input gives direction and distance directly and no centre
// has to be subtracted.
void ndchn_arc_center(float& r1, float& phi1, float& r2, float& phi2, int count, float angle) {
  if (contour_only()) {
    if (capturing()) {
      model::dxfconv_add_arc(r1, phi1, r2, phi2, 0.0f, 0.0f, 0.0f, angle);
    } else {
      const int m = static_cast<int>((phi2 - phi1) * 400.0f / kTwoPiCutF);
      draw_arc_polar(r1, phi1, r2, phi2, m, angle, kArcContourColour);
    }
    return;
  }
  float p1x, p1y, p2x, p2y;
  pol_to_cart(r1, phi1, p1x, p1y);
  pol_to_cart(r2, phi2, p2x, p2y);
  if (dist(p1x, p1y, p2x, p2y) < 1e-5f && std::fabs(phi2 - phi1) < 1e-5f) {
    r2 = r1;
    phi2 = phi1;
    return;
  }
  if (count <= 2) {
    ndchn_line(p1x, p1y, p2x, p2y, 2, angle);
    return;
  }
  const int n = std::min(count, kMaxArcNodes);
  double a1 = phi1, a2 = phi2;
  // A negative end angle is lifted by a full turn, and the start with it only when it is negative
  // too. From 3.0 to -3.0 the end becomes 3.283 and the sweep 0.283; from -0.5 to 0.5 nothing
  // moves and the sweep is 1.
  if (phi2 < 0.0f) {
    a2 += kTwoPiD;
    if (phi1 < 0.0f) a1 += kTwoPiD;
  }
  double dphi = a2 - a1;
  const double dr = static_cast<double>(r2) - r1;
  // Catches ends that agree only after the lift, such as pi and -pi, which the earlier test lets
  // through because their raw angles differ by a full turn.
  if (std::fabs(dphi) < 1e-6 && std::fabs(dr) < 1e-6) {
    r1 = r2;
    phi1 = phi2;
    return;
  }
  // Keeps the direction counterclockwise: from 2 to 1 the sweep is 5.283, not -1.
  if (dphi < 0.0) dphi += kTwoPiD;
  PointList xs{}, ys{};
  pol_to_cart(r1, phi1 + angle, xs[0], ys[0]);
  const double div = static_cast<float>(n - 1);
  double phi = a1 + angle, r = r1;
  for (int i = 1; i < n - 1; ++i) {
    phi += dphi / div;
    r += dr / div;
    xs[static_cast<std::size_t>(i)] = static_cast<float>(r * std::cos(phi));
    ys[static_cast<std::size_t>(i)] = static_cast<float>(r * std::sin(phi));
  }
  pol_to_cart(r2, phi2 + angle, xs[static_cast<std::size_t>(n - 1)],
              ys[static_cast<std::size_t>(n - 1)]);
  store(n, xs, ys);
}

int arc_nodes_points(float r1, float phi1, float r2, float phi2, float xc, float yc, float radius,
                     int count, float angle, std::array<float, kMaxArcDrawPoints>& xs,
                     std::array<float, kMaxArcDrawPoints>& ys) {
  // A return of 0 means that no points were written, and draw_arc_nodes then draws no line.
  if (count < 2 || radius == 0.0f) return 0;
  const int n = std::min(count, kMaxArcDrawPoints);
  float p1x, p1y, p2x, p2y;
  pol_to_cart(r1, phi1, p1x, p1y);
  pol_to_cart(r2, phi2, p2x, p2y);
  const double dx1 = static_cast<double>(p1x) - xc, dy1 = static_cast<double>(p1y) - yc;
  const double dx2 = static_cast<double>(p2x) - xc, dy2 = static_cast<double>(p2y) - yc;
  double a1 = std::atan2(dy1, dx1), a2 = std::atan2(dy2, dx2);
  // Both directions are brought into 0 to 2 pi before the difference is taken; a negative
  // difference then gets one more turn.
  if (a1 < 0.0) a1 += kTwoPiD;
  if (a2 < 0.0) a2 += kTwoPiD;
  double sweep = a2 - a1;
  if (sweep < 0.0) sweep += kTwoPiD;
  const double rho1 = std::sqrt(dx1 * dx1 + dy1 * dy1), rho2 = std::sqrt(dx2 * dx2 + dy2 * dy2);
  const double div = static_cast<float>(n - 1);
  double alpha = a1, rho = rho1;
  xs[0] = static_cast<float>(r1 * std::cos(static_cast<double>(phi1) + angle));
  ys[0] = static_cast<float>(r1 * std::sin(static_cast<double>(phi1) + angle));
  for (int i = 1; i < n - 1; ++i) {
    alpha += sweep / div;
    rho += (rho2 - rho1) / div;
    turn(xc + rho * std::cos(alpha), yc + rho * std::sin(alpha), angle,
         xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]);
  }
  xs[static_cast<std::size_t>(n - 1)] =
      static_cast<float>(r2 * std::cos(static_cast<double>(phi2) + angle));
  ys[static_cast<std::size_t>(n - 1)] =
      static_cast<float>(r2 * std::sin(static_cast<double>(phi2) + angle));
  return n;
}

void draw_arc_nodes(float r1, float phi1, float r2, float phi2, float xc, float yc, float radius,
                    int count, float angle, int colour) {
  if (grf::view().graphics_on == 0) return;
  std::array<float, kMaxArcDrawPoints> xs{}, ys{};
  const int n = arc_nodes_points(r1, phi1, r2, phi2, xc, yc, radius, count, angle, xs, ys);
  // Starts at 1 because each line joins a point to the one before it: n points give n - 1 lines.
  for (int i = 1; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    model::draw_line_col(xs[u - 1], ys[u - 1], xs[u], ys[u], colour);
  }
  grf::g_flush();
}

// Gives the node one step after the start, on the circle of the given radius about the centre. x
// and y stay 0 when there are fewer than two nodes or the directions coincide.
void arc_first_node(float r1, float phi1, float r2, float phi2, float xc, float yc, float radius,
                    float& x, float& y, int count) {
  x = 0.0f;
  y = 0.0f;
  if (count < 2) return;
  float p1x, p1y, p2x, p2y;
  pol_to_cart(r1, phi1, p1x, p1y);
  pol_to_cart(r2, phi2, p2x, p2y);
  const double a1 = std::atan2(static_cast<double>(p1y) - yc, static_cast<double>(p1x) - xc);
  const double a2 = std::atan2(static_cast<double>(p2y) - yc, static_cast<double>(p2x) - xc);
  // The difference keeps its sign, so the step can run clockwise. Directions 0 and 1.2 with five
  // nodes give a step of 0.3.
  const double step = (a2 - a1) / static_cast<float>(count - 1);
  if (step == 0.0) return;
  const double px = xc + radius * std::cos(a1 + step), py = yc + radius * std::sin(a1 + step);
  // With the angle 0 this only passes the point through polar form and narrows it to float.
  turn(px, py, 0.0, x, y);
}

}  // namespace quelm::model
