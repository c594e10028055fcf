/*
 * Turns a path definition into points by walking around a centre in equal steps of angle and
 * radius. The definition first yields a start angle, a sweep and the radii; the size of the model
 * then suggests a point count, which the angular resolution may replace. The end point is set
 * apart from the walk, and the centre and radius in the definition may come back changed.
 */
#include "calc/move_paths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/coord_helpers.h"
#include "model/db_node_chains.h"
#include "model/db_nodes.h"
#include "model/point_search.h"

namespace quelm::calc {

namespace {

constexpr float kCircleStart = -0.004f;
constexpr float kArcShift = 0.021f;
constexpr int kMinPoints = 150;
constexpr int kMaxPoints = 10000;
constexpr int kCappedPoints = 9800;
constexpr float kResolution = model::kPi / 400.0f;

// One hundredth of the diagonal of the box around the start nodes of the node chains; 0
// without node chains.
float model_ref_length() {
  int count = model::get_numnc();
  bool any = false;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (int i = 0; i < count; ++i) {
    int key = 0, start, end, middle;
    model::read_ndchn(i == 0 ? 0 : 1, key, start, end, middle);
    float x, y;
    if (!model::node_xy(std::abs(start), x, y)) continue;
    // The first node found seeds the box, since starting from the zeros would stretch it to the
    // origin.
    if (!any) {
      xmin = xmax = x;
      ymin = ymax = y;
      any = true;
    }
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
  if (!any) return 0.0f;
  return 0.01f * std::sqrt((xmax - xmin) * (xmax - xmin) + (ymax - ymin) * (ymax - ymin));
}

float positive_angle(float a) {
  while (a < 0.0f) a += model::kTwoPi;
  return a;
}

}  // namespace

void def_coil_path(PathSpec& s, std::vector<float>& x, std::vector<float>& y) {
  float tol, w, h;
  model::get_pick_tolerance(tol, w, h);
  // The centre offset is compared as fractions of w and h, so a zero in either would divide by
  // zero and skips the snap.
  if (w != 0.0f && h != 0.0f &&
      tol >= std::sqrt((s.xc / w) * (s.xc / w) + (s.yc / h) * (s.yc / h))) {
    s.xc = 0.0f;
    s.yc = 0.0f;
  }

  float phi0 = 0.0f, span = 0.0f, r1 = 0.0f, dr_total = 0.0f, r2 = 0.0f;
  const float ref = model_ref_length();
  if (s.kind == 2) {
    r1 = s.radius;
    r2 = s.radius;
    phi0 = s.start_angle - kArcShift;
  } else {
    r1 = std::hypot(s.x1 - s.xc, s.y1 - s.yc);
    if (s.mode == 1) {
      float p1 = positive_angle(model::atan2_safe(s.y1 - s.yc, s.x1 - s.xc));
      float p2 = positive_angle(model::atan2_safe(s.y2 - s.yc, s.x2 - s.xc));
      phi0 = p1;
      span = p2 - p1;
      // The sweep runs with rising angle: from 5.0 to 1.0 rad the difference of -4.0 becomes 2.28,
      // across the zero direction.
      if (span < 0.0f) span += model::kTwoPi;
      r2 = std::hypot(s.x2 - s.xc, s.y2 - s.yc);
      dr_total = r2 - r1;
    } else {
      span = model::kTwoPi;
      phi0 = kCircleStart;
    }
  }

  int c0 = ref > 0.0f ? static_cast<int>(std::lround(std::fabs(span) * r1 / ref)) + 2
                      : static_cast<int>(std::fabs(span) * 100.0f) + 4;
  int n = c0 <= kMinPoints - 1 ? kMinPoints : (c0 > kMaxPoints ? kCappedPoints : c0);
  float dphi = span / static_cast<float>(n - 1);
  float dr = dr_total / static_cast<float>(n - 1);
  // Steps finer than the resolution are counted anew: an arc of 0.5 rad gets 64 steps and 65
  // points, fewer than the minimum above. Kind 2 always comes through here, because its span is
  // still zero and its sweep is first taken from the two angles.
  if (dphi < kResolution) {
    float full = s.kind == 2 ? positive_angle(s.end_angle - s.start_angle) : span;
    int k = static_cast<int>(std::lround(full / kResolution));
    if (k + 1 <= 1) {
      n = 2;
      dphi = full;
    } else {
      n = k + 1;
      dphi = full / static_cast<float>(k);
      dr = dr_total / static_cast<float>(k);
    }
  }

  x.assign(static_cast<std::size_t>(n), 0.0f);
  y.assign(static_cast<std::size_t>(n), 0.0f);
  float px, py;
  model::pol_to_cart(r1, phi0, px, py);
  x[0] = s.xc + px;
  y[0] = s.yc + py;
  float radius = r1, angle = phi0;
  for (int i = 1; i < n - 1; ++i) {
    radius += dr;
    angle += dphi;
    model::pol_to_cart(radius, angle, px, py);
    x[static_cast<std::size_t>(i)] = s.xc + px;
    y[static_cast<std::size_t>(i)] = s.yc + py;
  }
  s.radius = radius;
  auto last = static_cast<std::size_t>(n - 1);
  if (s.mode != 0) {
    model::pol_to_cart(r2, angle + dphi, px, py);
    x[last] = s.xc + px;
    y[last] = s.yc + py;
  } else {
    // Copying the first point closes the ring exactly, without the rounding that the summed angles
    // carry.
    x[last] = x[0];
    y[last] = y[0];
  }
}

}  // namespace quelm::calc
