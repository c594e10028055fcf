#include "model/templates/hole_shape.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace {

// Points closer than this (m) are one point of a contour.
constexpr float kSamePoint = 1e-7f;
// Sizes below this (m) count as zero.
constexpr float kTiny = 1e-6f;

// A count from a real ratio (nearest integer), bounded so that it stays an integer.
int count_of(float x) { return nint(std::clamp(x, 0.0f, 1.0e6f)); }
// A piece of fewer than three points is laid with two.
int at_least_two(int n) { return n < 3 ? 2 : n; }

void push_point(HoleLine& line, HolePoint p) {
  if (!line.empty() && std::fabs(line.back().x - p.x) < kSamePoint &&
      std::fabs(line.back().y - p.y) < kSamePoint)
    return;
  line.push_back(p);
}

void append(HoleLine& line, const HoleLine& more) {
  for (const HolePoint& p : more) push_point(line, p);
}

// n points evenly from a to b, both end points included.
HoleLine straight(HolePoint a, HolePoint b, int n) {
  n = std::clamp(n, 2, kHoleMaxPoints);
  HoleLine out;
  for (int i = 0; i < n - 1; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    push_point(out, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
  }
  push_point(out, b);
  return out;
}

// Circle 1 from its bottom point to T1 in n steps.
HoleLine arc_1(const HoleShape& s) {
  const HoleDims& d = s.dims;
  const int n = s.n_arc1;
  const float step = (kHalfPi - s.theta) / static_cast<float>(n);
  HoleLine out;
  for (int k = 0; k < n; ++k) {
    const float a = static_cast<float>(k) * step;
    push_point(out, {s.half_b1() + d.r1 * std::sin(a), d.rc - d.r1 * std::cos(a)});
  }
  push_point(out, s.t1);
  return out;
}

// Circle 2 from T2 to its top point in n steps, each arc over its own angle.
HoleLine arc_2(const HoleShape& s) {
  const HoleDims& d = s.dims;
  const int n = s.n_arc2;
  const float step = (kHalfPi + s.theta) / static_cast<float>(n);
  HoleLine out;
  push_point(out, s.t2);
  for (int k = 1; k < n; ++k) {
    const float a = -s.theta + static_cast<float>(k) * step;
    push_point(out, {s.half_b2() + d.r2 * std::cos(a), d.rc + d.d + d.r2 * std::sin(a)});
  }
  push_point(out, {s.half_b2(), s.top_y()});
  return out;
}

HoleLine tangent_line(const HoleShape& s) { return straight(s.t1, s.t2, s.n_tangent); }

// Half of a straight piece of a half hole: from the corner at x = half_width to the centre
// line, in intervals of about 2.5 h.
HoleLine half_piece(const HoleShape& s, float half_width, float y) {
  if (half_width <= kTiny) return {};
  const int m = std::max(1, count_of(half_width / (2.5f * s.h)));
  return straight({half_width, y}, {0.0f, y}, m + 1);
}

// Scales the piece counts down so that no point list of the hole exceeds kHoleMaxPoints.
void fit_counts(HoleShape& s) {
  const int total = s.n_arc1 + s.n_arc2 + s.n_tangent + s.n_top + s.n_bottom;
  constexpr int kRoom = kHoleMaxPoints - 20;
  if (total <= kRoom) return;
  const float k = static_cast<float>(kRoom) / static_cast<float>(total);
  auto scale = [k](int& n) {
    if (n > 0) n = std::max(2, static_cast<int>(static_cast<float>(n) * k));
  };
  scale(s.n_arc1);
  scale(s.n_arc2);
  scale(s.n_tangent);
  scale(s.n_top);
  scale(s.n_bottom);
}

// The tangent angle and tangent points of the right half.
void tangent_points(HoleShape& s) {
  const HoleDims& d = s.dims;
  const float a1 = s.half_b1(), a2 = s.half_b2();
  const float dx = a2 - a1;
  const float centres = std::sqrt(dx * dx + d.d * d.d);
  if (centres < kTiny) {
    s.theta = 0.0f;
    s.t1 = {a1 + d.r1, d.rc};
    s.t2 = {a2 + d.r2, d.rc + d.d};
    return;
  }
  // Direction of the centre line of the two circles from the radial axis; with d = 0 and
  // different widths it is the x axis itself.
  const float along = std::atan2(dx, d.d);
  const float dr = d.r2 - d.r1;
  const float q = centres * centres - dr * dr;
  const float root = q > 0.0f ? std::sqrt(q) : 0.0f;
  const float tilt = root > kTiny ? std::atan2(dr, root) : 0.0f;
  // Beyond a quarter turn the circle arcs would run backwards.
  s.theta = std::clamp(along + tilt, -kHalfPi, kHalfPi);
  const float c = std::cos(s.theta), sn = std::sin(s.theta);
  s.t1 = {a1 + d.r1 * c, d.rc - d.r1 * sn};
  s.t2 = {a2 + d.r2 * c, d.rc + d.d - d.r2 * sn};
}

}  // namespace

HoleDims hole_dims_mm(float rc, float r1, float r2, float b1, float b2, float d) {
  HoleDims h{rc * 0.001f, r1 * 0.001f, r2 * 0.001f, b1 * 0.001f, b2 * 0.001f, d * 0.001f};
  if (h.r1 < 0.1f * h.b1) h.r1 = 0.0f;
  if (h.r2 < 0.1f * h.b2) h.r2 = 0.0f;
  return h;
}

bool hole_degenerate(const HoleDims& d) {
  return d.d < 0.0f || (d.d < kTiny && d.r1 < kTiny && d.r2 < kTiny);
}

HoleShape hole_shape(const HoleDims& dims, int nodes, float f, HoleCounting counting) {
  HoleShape s;
  s.dims = dims;
  // A whole circle has nodes + 1 points.
  s.nodes = std::clamp(nodes, 4, kHoleMaxPoints - 1);
  f = std::clamp(f, 1.0f, 3.0f);
  tangent_points(s);
  // Both circles present, no straight pieces and the circle centres together.
  s.plain_circle = dims.r1 > kTiny && dims.r2 > kTiny && dims.b1 <= kTiny && dims.b2 <= kTiny &&
                   std::hypot(s.half_b2() - s.half_b1(), dims.d) < kTiny;

  const float fn = f * static_cast<float>(s.nodes);
  s.h = std::max(kTwoPi * dims.r1, kTwoPi * dims.r2) / fn;
  if (s.h < kTiny) s.h = 2.0f * dims.d / fn;
  if (s.h < kTiny) s.h = (dims.r1 + dims.r2 + dims.b1 + dims.b2) / 4.0f;
  s.h = std::max(s.h, 1e-9f);

  const float len1 = (kHalfPi - s.theta) * dims.r1, len2 = (kHalfPi + s.theta) * dims.r2;
  s.tangent_length = std::hypot(s.t2.x - s.t1.x, s.t2.y - s.t1.y);
  const float a1 = s.half_b1(), a2 = s.half_b2();
  const float piece = 1.5f * s.h;
  s.n_tangent = at_least_two(count_of(s.tangent_length / piece) + 1);
  s.n_bottom = a1 > kTiny ? at_least_two(count_of(a1 / piece) + 1) : 0;
  s.n_top = a2 > kTiny ? at_least_two(count_of(a2 / piece) + 1) : 0;
  if (counting == HoleCounting::kHalves) {
    s.n_arc1 = at_least_two(count_of(len1 / s.h) + 1);
    s.n_arc2 = at_least_two(count_of(len2 / s.h) + 1);
  } else {
    s.n_arc1 = at_least_two(count_of(len1 / s.h));
    s.n_arc2 = at_least_two(count_of(len2 / s.h));
    if (s.n_top > 0 && s.n_bottom > 0) s.n_top = s.n_bottom = std::min(s.n_top, s.n_bottom);
    if (counting == HoleCounting::kSingle && dims.r1 > 0.0f && dims.r2 > 0.0f)
      s.n_arc1 = s.n_arc2 = std::max(s.n_arc1, s.n_arc2);
  }
  fit_counts(s);
  return s;
}

HoleLine hole_right_half(const HoleShape& s) {
  HoleLine out = arc_1(s);
  append(out, tangent_line(s));
  append(out, arc_2(s));
  return out;
}

HoleLine hole_lower_quarter(const HoleShape& s) {
  HoleLine out;
  if (s.n_bottom > 0)
    out = straight({0.0f, s.bottom_y()}, {s.half_b1(), s.bottom_y()}, s.n_bottom);
  append(out, arc_1(s));
  append(out, tangent_line(s));
  return out;
}

HoleLine hole_upper_quarter(const HoleShape& s) {
  HoleLine out = arc_2(s);
  if (s.n_top > 0) append(out, straight({s.half_b2(), s.top_y()}, {0.0f, s.top_y()}, s.n_top));
  return out;
}

HoleLine hole_top_piece(const HoleShape& s) {
  if (s.n_top == 0) return {};
  return straight({s.half_b2(), s.top_y()}, {-s.half_b2(), s.top_y()}, s.n_top);
}

HoleLine hole_bottom_piece(const HoleShape& s) {
  if (s.n_bottom == 0) return {};
  return straight({s.half_b1(), s.bottom_y()}, {-s.half_b1(), s.bottom_y()}, s.n_bottom);
}

HoleLine hole_top_half_piece(const HoleShape& s) { return half_piece(s, s.half_b2(), s.top_y()); }

HoleLine hole_bottom_half_piece(const HoleShape& s) {
  return half_piece(s, s.half_b1(), s.bottom_y());
}

HoleLine hole_circle(const HoleShape& s, CirclePart part) {
  const float r = s.dims.r1, rc = s.dims.rc;
  const float step = kTwoPi / static_cast<float>(s.nodes);
  auto at = [r, rc](float a) { return HolePoint{r * std::sin(a), rc - r * std::cos(a)}; };
  HoleLine out;
  if (part == CirclePart::kWhole) {
    for (int k = 0; k < s.nodes; ++k) out.push_back(at(static_cast<float>(k) * step));
    out.push_back(out.front());
    return out;
  }
  // A half runs in the same steps from its start and ends exactly on its end point.
  const float start = part == CirclePart::kRightHalf ? 0.0f : kPi;
  const HolePoint end = part == CirclePart::kRightHalf ? HolePoint{0.0f, rc + r}
                                                       : HolePoint{0.0f, rc - r};
  out.push_back(part == CirclePart::kRightHalf ? HolePoint{0.0f, rc - r} : HolePoint{0.0f, rc + r});
  for (int k = 1; static_cast<float>(k) * step < kPi - 1e-3f * step; ++k)
    out.push_back(at(start + static_cast<float>(k) * step));
  out.push_back(end);
  return out;
}

HolePoint hole_connecting_point(const HoleShape& s, bool up) {
  if (!s.plain_circle) return up ? s.t2 : s.t1;
  // The widest sample on the right side: a sample takes over when it lies at least 1 % further
  // out across the hole and further from the origin.
  HolePoint best{0.0f, 0.0f};
  float best_r = 0.0f;
  for (const HolePoint& p : hole_circle(s, CirclePart::kRightHalf)) {
    const float r = std::hypot(p.x, p.y);
    if (p.x > 0.0f && p.x >= 1.01f * best.x && r > best_r) {
      best = p;
      best_r = r;
    }
  }
  return best;
}

HoleLine mirror_hole_line(const HoleLine& line) {
  HoleLine out = line;
  for (HolePoint& p : out) p.x = -p.x;
  return out;
}

PolarLine hole_line_polar(const HoleLine& line, float alpha) {
  PolarLine out;
  out.r.reserve(line.size());
  out.phi.reserve(line.size());
  for (const HolePoint& p : line) {
    out.r.push_back(std::sqrt(p.x * p.x + p.y * p.y));
    out.phi.push_back(alpha + std::atan2(p.x, p.y));
  }
  return out;
}

PolarLine hole_connecting_arc(const HoleShape& s, HolePoint p, float alpha_a, float alpha_b,
                              float c) {
  const float r = std::sqrt(p.x * p.x + p.y * p.y);
  const float side = std::atan2(p.x, p.y);
  const float from = alpha_a + side, to = alpha_b - side;
  const float span = to - from;
  if (span <= kTiny || r <= kTiny) return {};
  int n = 2;
  if (s.has_tangent()) {
    const float spacing = s.tangent_length / static_cast<float>(s.n_tangent - 1);
    n = count_of(0.9f * r * span / spacing) + 1;
  } else {
    const float m = std::max({s.dims.r1, s.half_b1(), s.half_b2()});
    if (m > kTiny) n = count_of(c * r * span / m);
  }
  n = std::clamp(n, 2, kHoleMaxPoints);
  PolarLine out;
  for (int i = 0; i < n - 1; ++i) {
    out.r.push_back(r);
    out.phi.push_back(from + span * static_cast<float>(i) / static_cast<float>(n - 1));
  }
  out.r.push_back(r);
  out.phi.push_back(to);
  return out;
}

}  // namespace quelm::model
