// Measures of a finished part that the slot and stator template tests compare against the
// dimensions: node radii, nodes on a circle and the area of a named subregion.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"

namespace quelm::model::test {

// The largest (or the smallest) node radius of the model.
inline double node_radius(bool largest) {
  const NodTable& t = db().nod_table;
  double r = largest ? 0.0 : 1e9;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const double q = std::hypot(static_cast<double>(t.x[u]), t.y[u]);
    r = largest ? std::max(r, q) : std::min(r, q);
  }
  return r;
}
inline double outer_node_radius() { return node_radius(true); }
inline double inner_node_radius() { return node_radius(false); }

// Nodes on the circle of radius r (within 1e-6 m); with bc >= 0 only those of that boundary code.
inline int nodes_on_circle(double r, int bc = -1) {
  const NodTable& t = db().nod_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    if (std::fabs(std::hypot(static_cast<double>(t.x[u]), t.y[u]) - r) > 1e-6) continue;
    if (bc < 0 || t.bc[u] == bc) ++n;
  }
  return n;
}

// Area of the elements whose subregion carries the name (first four characters).
inline double subregion_area(const char* name) {
  const EleTable& t = db().ele_table;
  double a = 0.0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
    const int sr = db().se_table.srkey[static_cast<std::size_t>(t.sekey[u])];
    if (sr <= 0) continue;
    const Name4& n = db().sr_table.name[static_cast<std::size_t>(sr)];
    if (std::string(n.data(), 4) != std::string(name, 4)) continue;
    int type = 0;
    a += element_area(corners_of(k, type));
  }
  return a;
}

}  // namespace quelm::model::test
