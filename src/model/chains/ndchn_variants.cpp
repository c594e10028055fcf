/*
 * Lays straight chains whose spacing is halved at the ends, graded or divided into strips, each
 * turned about the origin by an angle. Most routines here collect nodes in double precision and
 * pass them through Nodes::lay, which rounds them and gives them to ndchn_store, or draws a single
 * line when only contours are wanted. The two-sided chain and the divided quadrilateral are put
 * together from other chain routines instead, and the quadrilateral is then meshed strip by strip.
 * Two routines only work out the length of a last interval and store nothing.
 */
#include "model/chains/ndchn_variants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/mesh/mesh_at_point.h"
#include "model/chains/ndchn_graded.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_store.h"
#include "model/draw/sketch_lines.h"

namespace quelm::model {

namespace {
constexpr int kContourColour = 9;
constexpr double kGrowth = 1.2000000476837158;  // 1.2 as a 32-bit real
// Size of the 32-bit buffers, which also bounds the growth loop below.
constexpr int kListNodes = 500;

bool contour_only() { return control().ndchn_with_nodes == 0; }

// A chain being built in double precision and laid, turned about the origin.
struct Nodes {
  std::vector<double> x, y;
  void add(double px, double py) {
    x.push_back(px);
    y.push_back(py);
  }
  int size() const { return static_cast<int>(x.size()); }

  // Turns every node through polar form and rounds to 32-bit reals.
  void turned(double angle, std::array<float, kListNodes>& xs,
              std::array<float, kListNodes>& ys) const {
    for (int i = 0; i < size() && i < kListNodes; ++i) {
      const auto u = static_cast<std::size_t>(i);
      // The angle is in radians. Even an angle of 0 goes through the polar form, so coordinates
      // can change in their last digits.
      const double r = std::hypot(x[u], y[u]), phi = std::atan2(y[u], x[u]) + angle;
      xs[u] = static_cast<float>(r * std::cos(phi));
      ys[u] = static_cast<float>(r * std::sin(phi));
    }
  }

  // Stores the turned chain, or draws the line from its first to its last node.
  void lay(double angle, bool store_always = false) const {
    std::array<float, kListNodes> xs{}, ys{};
    turned(angle, xs, ys);
    const int n = std::min(size(), kListNodes);
    // With store_always the whole chain reaches ndchn_store even in contour mode, where the store
    // draws it with its inner points and writes nothing.
    if (contour_only() && !store_always) {
      model::draw_line_dxf(xs[0], ys[0], xs[static_cast<std::size_t>(n - 1)],
                        ys[static_cast<std::size_t>(n - 1)], kContourColour);
      return;
    }
    // This status is not passed on; a caller learns of a full table through ChainRoomWatch.
    int status = 0;
    const auto un = static_cast<std::size_t>(n);
    ndchn_store(n, std::span<float>(xs.data(), un), std::span<float>(ys.data(), un), status, 1);
  }
};

// The nodes of the graded chain (growth 1.2) with n nodes from P1 to P2.
Nodes graded_nodes(double x1, double y1, double x2, double y2, int n) {
  Nodes c;
  const double length = std::hypot(x2 - x1, y2 - y1);
  // n must be at least 2. It sets only the first step, and growth decides the number of nodes:
  // length 10 with n = 6 starts with step 2 and gives 0, 2, 4.4, 7.2, 10, five nodes.
  const double div = static_cast<float>(n - 1);
  double sx = (x2 - x1) / div, sy = (y2 - y1) / div;
  c.add(x1, y1);
  c.add(x1 + sx, y1 + sy);
  if (n == 2) {
    c.x[1] = x2;
    c.y[1] = y2;
    return c;
  }
  double step = std::hypot(sx, sy);
  // Fails for n = 3, where the length is just two steps; the single inner node then goes to the
  // middle.
  if (length - 1.5 * step > std::hypot(c.x[1] - x1, c.y[1] - y1)) {
    // Stops one short of the buffer, as the end point is still to be added.
    while (c.size() < kListNodes - 1) {
      sx *= kGrowth;
      sy *= kGrowth;
      step = std::hypot(sx, sy);
      const double nx = c.x.back() + sx, ny = c.y.back() + sy;
      c.add(nx, ny);
      if (!(length - step > std::hypot(nx - x1, ny - y1))) break;
    }
    const auto last = c.x.size() - 1;
    // The last grown node may lie too near the end or beyond it, so it moves midway between its
    // predecessor and the end: 7.28 becomes (4.4 + 10) / 2 = 7.2, and the last two intervals are
    // equal.
    c.x[last] = 0.5 * (c.x[last - 1] + x2);
    c.y[last] = 0.5 * (c.y[last - 1] + y2);
  } else {
    c.x[1] = 0.5 * (x1 + x2);
    c.y[1] = 0.5 * (y1 + y2);
  }
  c.add(x2, y2);
  return c;
}
}  // namespace

void ndchn_line_half_ends(float x1, float y1, float x2, float y2, int count, float angle) {
  int n = count > kMaxLineNodes ? kMaxLineNodes : (count == 1 ? 2 : count);
  // Tested before the count, so the contour line is drawn even for a count of 0.
  if (contour_only()) {
    n = 2;
  } else if (count <= 0) {
    return;
  }
  if (std::hypot(x2 - x1, y2 - y1) <= 1e-6f) return;
  Nodes c;
  c.add(x1, y1);
  if (n >= 3) {
    const double div = static_cast<float>(n - 1);
    const double dx = (static_cast<double>(x2) - x1) / div,
                 dy = (static_cast<double>(y2) - y1) / div;
    if (n == 3) {
      c.add(x1 + dx, y1 + dy);
    } else {
      c.add(x1 + 0.5 * dx, y1 + 0.5 * dy);
      // The full steps fill what the two half steps leave: length 8 with n = 5 gives 0, 1, 3, 5,
      // 7, 8. From n = 4 on, the chain has one node more than n.
      const double ex = (x2 - c.x[1] - 0.5 * dx) / (n - 2), ey = (y2 - c.y[1] - 0.5 * dy) / (n - 2);
      for (int i = 3; i <= n; ++i) c.add(c.x.back() + ex, c.y.back() + ey);
    }
  }
  c.add(x2, y2);
  c.lay(angle);
}

void ndchn_line_half_first(float x1, float y1, float x2, float y2, int& count, float angle) {
  if (count <= 0) return;
  int n = count > kMaxLineNodes ? kMaxLineNodes : (count == 1 ? 2 : count);
  if (contour_only()) n = 2;
  // The caller gets back the count after limiting, which in contour mode is 2.
  count = n;
  const double div = static_cast<float>(n - 1);
  const double dx = (static_cast<double>(x2) - x1) / div, dy = (static_cast<double>(y2) - y1) / div;
  Nodes c;
  c.add(x1, y1);
  c.add(x1 + 0.5 * dx, y1 + 0.5 * dy);
  if (n >= 4) {
    // The rest after the half step is shared evenly, so later intervals exceed the uniform step:
    // length 8 with n = 5 gives 0, 1, 3.33, 5.67, 8.
    const double ex = (x2 - c.x[1]) / (n - 2), ey = (y2 - c.y[1]) / (n - 2);
    for (int i = 3; i <= n - 1; ++i) c.add(c.x.back() + ex, c.y.back() + ey);
  }
  c.add(x2, y2);
  c.lay(angle);
}

void ndchn_line_half_first_extra(float x1, float y1, float x2, float y2, int count, float angle) {
  if (count == 0) return;
  const int n = count > kMaxLineNodes ? kMaxLineNodes : (count < 3 ? 2 : count);
  Nodes c;
  c.add(x1, y1);
  if (n >= 3) {
    const double div = static_cast<float>(n - 1);
    const double dx = (static_cast<double>(x2) - x1) / div,
                 dy = (static_cast<double>(y2) - y1) / div;
    c.add(x1 + 0.5 * dx, y1 + 0.5 * dy);
    // Dividing by n - 1 rather than n - 2 makes room for one extra node: length 8 with n = 5 gives
    // a first interval of 1 and then four of 1.75.
    const double ex = (x2 - c.x[1]) / (n - 1), ey = (y2 - c.y[1]) / (n - 1);
    for (int i = 3; i <= n; ++i) c.add(c.x.back() + ex, c.y.back() + ey);
  }
  c.add(x2, y2);
  c.lay(angle, true);
}

void ndchn_graded_line(float x1, float y1, float& x2, float& y2, int count, float angle) {
  int n;
  if (contour_only()) {
    n = 2;
  } else if (count == 0) {
    return;
  } else {
    n = count > kMaxLineNodes ? kMaxLineNodes : (count < 3 ? 2 : count);
  }
  // Nothing is laid for so short a line, and the caller's end point is set onto the start so that
  // both agree exactly.
  if (std::hypot(x2 - x1, y2 - y1) < 1e-6f) {
    x2 = x1;
    y2 = y1;
    return;
  }
  graded_nodes(x1, y1, x2, y2, n).lay(angle);
}

void ndchn_graded_last(float x1, float y1, float x2, float y2, int count, float angle,
                       float& last) {
  if (contour_only()) {
    model::draw_line_dxf(x1, y1, x2, y2, kContourColour);
    return;
  }
  if (count == 0) return;
  const int n = count > kMaxLineNodes ? kMaxLineNodes : (count < 3 ? 2 : count);
  const Nodes c = graded_nodes(x1, y1, x2, y2, n);
  std::array<float, kListNodes> xs{}, ys{};
  c.turned(angle, xs, ys);
  const auto k = static_cast<std::size_t>(c.size() - 1);
  // Measured between the rounded, turned nodes. A graded chain has at least two nodes, so k - 1 is
  // a valid index.
  last = std::hypot(xs[k] - xs[k - 1], ys[k] - ys[k - 1]);
}

void graded_last_interval(float x1, float y1, float x2, float y2, int count, float& last) {
  const float length = std::hypot(x2 - x1, y2 - y1);
  // A contour line is one interval, so its whole length is the answer; with a count of 0 outside
  // that mode, `last` keeps the caller's value.
  if (contour_only()) {
    last = length;
    return;
  }
  if (count == 0) return;
  last = length;
  const int n = std::min(count, kMaxLineNodes);
  if (n < 3) return;
  float step = length / static_cast<float>(n - 1);
  float node = step;
  if (!(length > 2.5f * step)) {
    last = 0.5f * length;
    return;
  }
  for (int i = 0; i < kListNodes; ++i) {
    const float previous = step;
    step *= 1.2f;
    const float next = node + step;
    if (!(length - previous > next)) break;
    node = next;
  }
  last = 0.5f * (length - node);
}

void ndchn_graded_two_sided(float x1, float y1, float x2, float y2, float first1, float first2,
                            int count, float angle) {
  const float sum = first1 + first2;
  if (!(sum > 0.0f)) {
    // No ratio to split at: the uniform chain.
    ndchn_line(x1, y1, x2, y2, count, angle);
    return;
  }
  // The side with the smaller first interval gets the larger share: first1 = 1, first2 = 3 and
  // count = 12 give 9 for the first side, which covers 0.75 of the line.
  int k1 = std::max(nint(static_cast<float>(count) * first2 / sum), 2);
  int k2;
  // Each side needs at least 2, so a small count is exceeded: 3 becomes 2 + 2.
  if (count - k1 < 2) {
    k2 = 2;
    k1 = std::max(count - 2, 2);
  } else {
    k2 = count - k1;
  }
  const float f = first2 / sum;
  float sx = x1 + (x2 - x1) * f, sy = y1 + (y2 - y1) * f;
  float ex = sx, ey = sy;
  ndchn_line_graded(x1, y1, ex, ey, first1, k1, angle);
  // The split point is set afresh, so both halves aim at the same place whatever the first call
  // left in ex and ey.
  ex = sx;
  ey = sy;
  // Runs from P2 inwards, so that first2 applies at P2.
  ndchn_line_graded(x2, y2, ex, ey, first2, k2, angle);
}

void ndchn_divided_quad(std::span<const float> xq, std::span<const float> yq, std::span<float> xtab,
                        std::span<float> ytab, int segment, float dist, std::span<int> counts,
                        float angle) {
  // `segment` counts from 1.
  const auto p = static_cast<std::size_t>(segment - 1);
  int n = counts[p];
  if (n > kMaxStrips) {
    n = kMaxStrips;
    counts[p] = n;
  }
  std::array<float, kMaxStrips + 1> ax{}, ay{}, bx{}, by{};
  ax[0] = xq[0];
  ay[0] = yq[0];
  bx[0] = xq[3];
  by[0] = yq[3];
  float d_half = 0.5f * dist;
  int k = 0;
  // The count obtained in k for this side, at half the distance, is used again for every line
  // across, so opposite sides of a strip are divided alike.
  ndchn_line_n(ax[0], ay[0], bx[0], by[0], d_half, k, angle);
  if (n < 1) {
    counts[p] = 0;
    return;
  }
  // Start minus end, hence the subtraction below: a side from 0 to 8 with n = 4 gives -2 and the
  // stations 0, 2, 4, 6, 8.
  const float dax = (xq[0] - xq[1]) / static_cast<float>(n),
              day = (yq[0] - yq[1]) / static_cast<float>(n);
  const float dbx = (xq[3] - xq[2]) / static_cast<float>(n),
              dby = (yq[3] - yq[2]) / static_cast<float>(n);
  for (int i = 1; i <= n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    ax[u] = ax[u - 1] - dax;
    ay[u] = ay[u - 1] - day;
    bx[u] = bx[u - 1] - dbx;
    by[u] = by[u - 1] - dby;
  }
  int k2 = 0;
  for (int i = 1; i <= n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    float ex = bx[u], ey = by[u];
    ndchn_line(ax[u], ay[u], ex, ey, k, angle);
    // The first strip fixes k2 at the full distance; the other strips and the opposite side take
    // it over.
    if (i == 1) {
      float d = dist;
      ndchn_line_n(ax[u], ay[u], ax[u - 1], ay[u - 1], d, k2, angle);
    } else {
      ex = ax[u - 1];
      ey = ay[u - 1];
      ndchn_line(ax[u], ay[u], ex, ey, k2, angle);
    }
    ex = bx[u - 1];
    ey = by[u - 1];
    ndchn_line(bx[u], by[u], ex, ey, k2, angle);
  }
  // Meshing starts only when the chains of all strips are laid, so each region has its borders
  // first.
  for (int i = 1; i <= n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const float cx = (ax[u] + bx[u] + ax[u - 1] + bx[u - 1]) / 4.0f;
    const float cy = (ay[u] + by[u] + ay[u - 1] + by[u - 1]) / 4.0f;
    // The tables run by columns, one per strip: segment 2, strip 3 goes to 1 + 2 x kStripRows.
    const auto cell = p + static_cast<std::size_t>(kStripRows * (i - 1));
    xtab[cell] = cx;
    ytab[cell] = cy;
    // The tables keep the centre unturned, while the chains were laid turned, so the point for the
    // mesher must be turned by the same angle.
    float r, phi, tx, ty;
    cart_to_pol(cx, cy, r, phi);
    pol_to_cart(r, phi + angle, tx, ty);
    // A region the mesher refuses stays unmeshed, and the mesher has said why on the message
    // line; the build goes on with its other regions (the solutions find no elements there).
    (void)mesh_se_at_point(tx, ty);
  }
  counts[p] = n;
}

}  // namespace quelm::model
