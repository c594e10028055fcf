// Reading the holes back: the chains of a hole plan in cartesian form, and the area enclosed by
// a set of segments that form one closed loop.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "model/chains/ndchn_line.h"
#include "model/templates/hole_shape.h"

namespace quelm::model::hole_test {

struct Pt {
  double x = 0.0, y = 0.0;
};
using Segment = std::pair<Pt, Pt>;

// The slotted part that HOLE_TEETH puts its holes into, as far as it looks at it: the model's
// nodes from r_in to r_out (mm), here a radial chain at 180 degrees, away from the holes.
inline void lay_part_mm(float r_in, float r_out) {
  float x2 = -0.001f * r_out, y2 = 0.0f;
  ndchn_line(-0.001f * r_in, 0.0f, x2, y2, 5, 0.0f);
}

inline std::vector<Pt> cartesian(const PolarLine& line) {
  std::vector<Pt> out;
  for (std::size_t i = 0; i < line.r.size(); ++i)
    out.push_back({line.r[i] * std::cos(static_cast<double>(line.phi[i])),
                   line.r[i] * std::sin(static_cast<double>(line.phi[i]))});
  return out;
}

// The segments between consecutive points of the chains.
inline std::vector<Segment> segments_of(const std::vector<PolarLine>& chains) {
  std::vector<Segment> out;
  for (const PolarLine& c : chains) {
    const std::vector<Pt> p = cartesian(c);
    for (std::size_t i = 1; i < p.size(); ++i) out.emplace_back(p[i - 1], p[i]);
  }
  return out;
}

// The area enclosed by the segments when they form exactly one closed loop (every end shared
// by two segments within `tol`, all segments reached from the first); -1 otherwise.
inline double loop_area(const std::vector<Segment>& segs, double tol = 1e-7) {
  std::vector<Pt> nodes;
  auto node_of = [&](const Pt& p) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (std::hypot(nodes[i].x - p.x, nodes[i].y - p.y) < tol) return i;
    nodes.push_back(p);
    return nodes.size() - 1;
  };
  std::vector<std::pair<std::size_t, std::size_t>> edges;
  for (const Segment& s : segs) {
    const std::size_t a = node_of(s.first), b = node_of(s.second);
    if (a != b) edges.emplace_back(a, b);
  }
  if (edges.size() < 3) return -1.0;
  std::vector<std::vector<std::size_t>> touching(nodes.size());
  for (std::size_t e = 0; e < edges.size(); ++e) {
    touching[edges[e].first].push_back(e);
    touching[edges[e].second].push_back(e);
  }
  for (const auto& t : touching)
    if (t.size() != 2) return -1.0;
  std::vector<bool> used(edges.size(), false);
  std::size_t at = edges[0].first, e = 0;
  double twice = 0.0;
  for (std::size_t step = 0; step < edges.size(); ++step) {
    used[e] = true;
    const std::size_t next = edges[e].first == at ? edges[e].second : edges[e].first;
    twice += nodes[at].x * nodes[next].y - nodes[next].x * nodes[at].y;
    at = next;
    const auto& t = touching[at];
    e = used[t[0]] ? t[1] : t[0];
  }
  for (bool u : used)
    if (!u) return -1.0;
  return std::fabs(0.5 * twice);
}

}  // namespace quelm::model::hole_test
