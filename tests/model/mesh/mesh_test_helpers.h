// Rings for the mesh generators and the check of a generated mesh against its ring.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_ring.h"

namespace quelm::model::test {

// A clockwise ring through the corners, each side split into the given number of segments.
inline BoundaryRing polygon_ring(const std::vector<std::pair<double, double>>& corners,
                                 const std::vector<int>& segments) {
  BoundaryRing ring;
  const std::size_t n = corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto [x0, y0] = corners[i];
    const auto [x1, y1] = corners[(i + 1) % n];
    const int m = segments[i % segments.size()];
    for (int k = 0; k < m; ++k) {
      const double t = static_cast<double>(k) / m;
      ring.push(0, static_cast<float>(x0 + t * (x1 - x0)), static_cast<float>(y0 + t * (y1 - y0)));
    }
  }
  return ring;
}

// Points of the arc about the origin from angle a0 to a1 (radians), `segments` steps,
// without its end point.
inline void push_arc(BoundaryRing& ring, double r, double a0, double a1, int segments) {
  for (int k = 0; k < segments; ++k) {
    const double a = a0 + (a1 - a0) * k / segments;
    ring.push(0, static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
  }
}

// Writes nodes for the ring positions that have none.
inline void make_ring_nodes(BoundaryRing& ring) {
  for (std::size_t i = 0; i < ring.keys.size(); ++i) {
    if (ring.keys[i] != 0) continue;
    int key;
    nxt_nkey(key);
    writ_nod(key, 0, 0, 0, 0, ring.x[i], ring.y[i], 0.0f, 0.0f);
    ring.keys[i] = key;
  }
}

struct MeshReport {
  int elements = 0;
  int triangles = 0;
  int quads = 0;
  int inverted = 0;             // corners not counter-clockwise, or zero area
  int repeated_nodes = 0;       // an element that holds a node twice
  int boundary_misuse = 0;      // ring segments not used once per occurrence, in ring sense
  int interior_misuse = 0;      // other edges not shared by exactly two elements
  double area = 0.0;            // sum of the element areas
  double ring_area = 0.0;       // area enclosed by the ring
  double min_angle = 180.0;     // smallest corner angle, degrees
  double mean_min_angle = 0.0;  // mean of the smallest corner angle of each element

  bool valid() const {
    return elements > 0 && inverted == 0 && repeated_nodes == 0 && boundary_misuse == 0 &&
           interior_misuse == 0 && std::fabs(area - ring_area) <= 1e-4 * ring_area;
  }
};

inline void node_point(int key, double& x, double& y) {
  float fx = 0.0f, fy = 0.0f;
  node_xy(key, fx, fy);
  x = fx;
  y = fy;
}

// Checks the elements of the superelement against the ring it was made from (keys filled in).
inline MeshReport check_mesh(int se, const BoundaryRing& ring) {
  MeshReport r;
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(2, key, elements);
  // Uses of each undirected edge, and of each directed edge (corner order).
  std::map<std::pair<int, int>, int> uses, directed;
  double sum_min = 0.0;
  for (std::int32_t e : elements) {
    int ek = e, type = 0, sekey = 0;
    float r1, r2, m1, m2;
    read_ele(2, ek, type, sekey, r1, r2, m1, m2);
    EleNodes nodes{};
    const int count = read_ele_nd(2, ek, nodes);
    const int stride = type > 2 ? 2 : 1;
    std::vector<int> corners;
    for (int i = 0; i < count; i += stride) corners.push_back(nodes[static_cast<std::size_t>(i)]);
    ++r.elements;
    if (corners.size() == 3) ++r.triangles;
    if (corners.size() == 4) ++r.quads;
    std::vector<int> sorted = corners;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) ++r.repeated_nodes;
    const std::size_t n = corners.size();
    std::vector<double> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) node_point(corners[i], x[i], y[i]);
    double twice = 0.0, element_min = 180.0;
    bool convex = true;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n, k = (i + n - 1) % n;
      twice += x[i] * y[j] - x[j] * y[i];
      const double ax = x[j] - x[i], ay = y[j] - y[i], bx = x[k] - x[i], by = y[k] - y[i];
      if (ax * by - ay * bx <= 0.0) convex = false;
      const double angle =
          std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by) * 180.0 / std::numbers::pi;
      element_min = std::min(element_min, angle);
      const int a = corners[i], b = corners[j];
      ++uses[{std::min(a, b), std::max(a, b)}];
      ++directed[{a, b}];
    }
    if (twice <= 0.0 || !convex) ++r.inverted;
    r.area += twice / 2.0;
    r.min_angle = std::min(r.min_angle, element_min);
    sum_min += element_min;
  }
  if (r.elements > 0) r.mean_min_angle = sum_min / r.elements;

  // Ring segments: used once per occurrence in the ring, by elements running against the
  // clockwise ring (counter-clockwise elements on its right-hand side).
  std::map<std::pair<int, int>, int> ring_edges;
  const std::size_t m = ring.keys.size();
  for (std::size_t i = 0; i < m; ++i) {
    const int a = ring.keys[i], b = ring.keys[(i + 1) % m];
    ++ring_edges[{std::min(a, b), std::max(a, b)}];
    double xa, ya, xb, yb;
    node_point(a, xa, ya);
    node_point(b, xb, yb);
    r.ring_area -= (xa * yb - xb * ya) / 2.0;
    if (directed[{b, a}] != 1) ++r.boundary_misuse;
  }
  for (const auto& [edge, count] : ring_edges) {
    if (uses[edge] != count) ++r.boundary_misuse;
  }
  for (const auto& [edge, count] : uses) {
    if (!ring_edges.contains(edge) && count != 2) ++r.interior_misuse;
  }
  return r;
}

}  // namespace quelm::model::test
