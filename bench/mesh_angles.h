// Element quality of the mesh benchmarks: the smallest corner angle of a stored element.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"

namespace quelm::bench {

// Smallest corner angle of element `key`, degrees (180 for an element without nodes).
inline double element_min_angle(int key) {
  model::EleNodes nodes{};
  const int n = model::read_ele_nd(2, key, nodes);
  double smallest = 180.0;
  for (int i = 0; i < n; ++i) {
    float x0, y0, x1, y1, x2, y2;
    model::node_xy(nodes[static_cast<std::size_t>(i)], x0, y0);
    model::node_xy(nodes[static_cast<std::size_t>((i + 1) % n)], x1, y1);
    model::node_xy(nodes[static_cast<std::size_t>((i + n - 1) % n)], x2, y2);
    const double ax = x1 - x0, ay = y1 - y0, bx = x2 - x0, by = y2 - y0;
    const double angle = std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by);
    smallest = std::min(smallest, angle * 180.0 / std::numbers::pi);
  }
  return smallest;
}

}  // namespace quelm::bench
