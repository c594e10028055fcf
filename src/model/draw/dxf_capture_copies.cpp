// Mirror and rotate-copy of the captured DXF entities: the part of the drawing hanging on a
// segment (the entities with an end on it, what is connected to them through shared nodes, and
// what lies in the polar window they span) copied under a plane map.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "model/draw/dxf_capture.h"
#include "model/draw/dxf_entities.h"

namespace quelm::model {

namespace {

constexpr double kOnSegment = 5e-6;
constexpr double kCrossTolerance = 1e-5;
constexpr double kWindowStart = 1e9;

struct Segment {
  double x1, y1, x2, y2;
  bool holds(const DxfPoint& v) const {
    return std::min(x1, x2) <= v.x + kOnSegment && v.x - kOnSegment <= std::max(x1, x2) &&
           std::min(y1, y2) <= v.y + kOnSegment && v.y - kOnSegment <= std::max(y1, y2) &&
           std::fabs((v.y - y1) * (x2 - x1) - (v.x - x1) * (y2 - y1)) < kCrossTolerance;
  }
};

// Depth-first walk over shared nodes from `seed`, with an explicit stack: the entities reached,
// in the order a recursive walk visits them.
void collect_chain(int seed, std::vector<int>& walk) {
  const std::vector<DxfEntity>& list = dxf_capture().entities;
  std::vector<char> in_walk(list.size(), 0);
  struct Frame {
    int node;
    std::size_t next;
  };
  std::vector<Frame> stack{{seed, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    bool descended = false;
    for (; f.next < list.size(); ++f.next) {
      const DxfEntity& e = list[f.next];
      if (in_walk[f.next] || (e.nodes[0] != f.node && e.nodes[1] != f.node)) continue;
      in_walk[f.next] = 1;
      walk.push_back(static_cast<int>(f.next));
      const int other = e.nodes[0] == f.node ? e.nodes[1] : e.nodes[0];
      ++f.next;
      stack.push_back({other, 0});
      descended = true;
      break;
    }
    if (!descended) stack.pop_back();
  }
}

// The entities attached to the segment, in selection order.
std::vector<DxfEntity> select_attached(const Segment& s) {
  const std::vector<DxfEntity>& list = dxf_capture().entities;
  std::vector<char> marked(list.size(), 0);
  std::vector<int> chosen;
  const auto take = [&](int k) {
    if (marked[static_cast<std::size_t>(k)]) return;
    marked[static_cast<std::size_t>(k)] = 1;
    chosen.push_back(k);
  };
  bool added = true;
  while (added) {
    added = false;
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (marked[k]) continue;
      DxfPoint p, q;
      dxfconv_end_points(list[k], p, q);
      int seed = 0;
      if (s.holds(p)) seed = dxfconv_find_node(q);
      else if (s.holds(q)) seed = dxfconv_find_node(p);
      else continue;
      take(static_cast<int>(k));
      added = true;
      if (seed == 0) continue;
      std::vector<int> walk;
      collect_chain(seed, walk);
      for (int w : walk) take(w);
    }
  }
  // The polar window of the selection.
  double rmin = kWindowStart, phimin = kWindowStart, rmax = -kWindowStart, phimax = -kWindowStart;
  for (int k : chosen) {
    DxfPoint p, q;
    dxfconv_end_points(list[static_cast<std::size_t>(k)], p, q);
    for (const DxfPoint& v : {p, q}) {
      const double r = std::hypot(v.x, v.y), phi = std::atan2(v.y, v.x);
      rmin = std::min(rmin, r);
      rmax = std::max(rmax, r);
      phimin = std::min(phimin, phi);
      phimax = std::max(phimax, phi);
    }
  }
  const auto inside = [&](const DxfPoint& v) {
    const double r = std::hypot(v.x, v.y), phi = std::atan2(v.y, v.x);
    return rmin <= r && r <= rmax && phimin <= phi && phi <= phimax;
  };
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (marked[k]) continue;
    DxfPoint p, q;
    dxfconv_end_points(list[k], p, q);
    if (inside(p) && inside(q)) take(static_cast<int>(k));
  }
  std::vector<DxfEntity> selection;
  selection.reserve(chosen.size());
  for (int k : chosen) selection.push_back(list[static_cast<std::size_t>(k)]);
  return selection;
}

// x' = m1 x + m2 y + m3, y' = m4 x + m5 y + m6.
using PlaneMap = std::array<double, 6>;

DxfPoint mapped(const PlaneMap& m, const DxfPoint& v) {
  return {m[0] * v.x + m[1] * v.y + m[2], m[3] * v.x + m[4] * v.y + m[5]};
}

double angle_deg(const DxfPoint& v, const DxfPoint& c) { return std::atan2(v.y - c.y, v.x - c.x) * kRadToDeg; }

void append_transformed(const std::vector<DxfEntity>& selection, const PlaneMap& m, bool swap) {
  for (const DxfEntity& e : selection) {
    DxfEntity copy{e.kind, {}, {}};
    if (e.kind == 'A') {
      DxfPoint p, q;
      dxfconv_end_points(e, p, q);
      const DxfPoint c = mapped(m, {e.v[0], e.v[1]});
      const DxfPoint p2 = mapped(m, p), q2 = mapped(m, q);
      const double a1 = angle_deg(p2, c), a2 = angle_deg(q2, c);
      copy.v = {c.x, c.y, e.v[2], swap ? a2 : a1, swap ? a1 : a2};
    } else {
      const DxfPoint p = mapped(m, {e.v[0], e.v[1]}), q = mapped(m, {e.v[2], e.v[3]});
      copy.v = {p.x, p.y, q.x, q.y, 0.0};
    }
    dxfconv_append(copy);
  }
}

}  // namespace

void dxfconv_mirror(float x1_f, float y1_f, float x2_f, float y2_f) {
  DxfCaptureState& c = dxf_capture();
  if (static_cast<int>(c.entities.size()) >= c.capacity / 2) return;
  const double x1 = decimal_double(x1_f), y1 = decimal_double(y1_f);
  const double x2 = decimal_double(x2_f), y2 = decimal_double(y2_f);
  const std::vector<DxfEntity> selection = select_attached({x1, y1, x2, y2});
  // The foot of the perpendicular from the origin on the mirror line.
  const double dx = x2 - x1, dy = y2 - y1, length2 = dx * dx + dy * dy;
  const double t = length2 > 1e-25 ? -(x1 * dx + y1 * dy) / length2 : 0.0;
  double fx = x1 + t * dx, fy = y1 + t * dy;
  // A mirror line through the origin (the middle of a slot or a pole, drawn in 4-byte reals)
  // keeps the origin where it is: arcs about it stay about it.
  if (std::hypot(fx, fy) < kDxfNodeTolerance) fx = fy = 0.0;
  const double theta = std::atan2(dy, dx);
  const double cs = std::cos(2.0 * theta), sn = std::sin(2.0 * theta);
  append_transformed(selection, {cs, sn, fx - cs * fx - sn * fy, sn, -cs, fy - sn * fx + cs * fy}, true);
}

void dxfconv_rotate_copy(float x1, float y1, float x2, float y2, double alpha, int n) {
  const std::vector<DxfEntity> selection =
      select_attached({decimal_double(x1), decimal_double(y1), decimal_double(x2), decimal_double(y2)});
  for (int k = 1; k <= n; ++k) {
    const double beta = static_cast<double>(k) * alpha;
    const double cs = std::cos(beta), sn = std::sin(beta);
    append_transformed(selection, {cs, sn, 0.0, -sn, cs, 0.0}, false);
  }
}

}  // namespace quelm::model
