/*
 * Takes the flux from the vector potentials stored at two mesh nodes, one near each point, without
 * interpolating inside the element. Each point goes through nearest_node, and the node coordinates
 * are written only after both lookups have succeeded. The potentials come straight from the node
 * table, so the solution must be there before the call.
 */
#include "calc/eval/flux_two_points.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/control_state.h"
#include "base/numbers.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/db/db_access.h"
#include "model/mesh/mesh_order.h"

namespace quelm::calc {

namespace flux_two_points {

// The node of the element at (x, y) nearest to the point; 0 when the point lies outside the
// model.
int nearest_node(float x, float y) {
  int key = 0, status = 0;
  model::find_ele_on_model_xy(x, y, key, status);
  if (status != 0 || key <= 0) return 0;
  model::EleNodes nodes{};
  // The smaller count bounds the scan, so it passes neither the nodes read nor those the element
  // type has.
  const int count =
      std::min(model::read_ele_nd(model::kByKey, key, nodes),
               model::ele_type_nodes(model::db().ele_table.type[static_cast<std::size_t>(key)]));
  const model::NodTable& n = model::db().nod_table;
  double best = 1e30;
  int chosen = 0;
  for (int i = 0; i < count; ++i) {
    const int node = nodes[static_cast<std::size_t>(i)];
    const auto u = static_cast<std::size_t>(node);
    const double d = std::hypot(static_cast<double>(n.x[u]) - x, static_cast<double>(n.y[u]) - y);
    if (d < best) {
      best = d;
      chosen = node;
    }
  }
  return chosen;
}

}  // namespace flux_two_points

bool calc_flux_two_points(const std::array<float, 2>& x, const std::array<float, 2>& y,
                          float& flux, float& x1n, float& y1n, float& x2n, float& y2n) {
  flux = 0.0f;
  const int n1 = flux_two_points::nearest_node(x[0], y[0]);
  if (n1 == 0) return false;
  const int n2 = flux_two_points::nearest_node(x[1], y[1]);
  if (n2 == 0) return false;
  const model::NodTable& n = model::db().nod_table;
  const auto u1 = static_cast<std::size_t>(n1), u2 = static_cast<std::size_t>(n2);
  x1n = n.x[u1];
  y1n = n.y[u1];
  x2n = n.x[u2];
  y2n = n.y[u2];
  const float a1 = n.vp_re[u1], a2 = n.vp_re[u2];
  // Swapping the points changes the sign of the plane result but not of the r-z one. With r A of
  // 0.002 and 0.006 the r-z flux is 2 pi x 0.004 = 0.0251.
  if (control().coord_system == kCoordRz) {
    flux = std::fabs(static_cast<float>(kTwoPiDouble) * (x2n * a2 - x1n * a1));
  } else {
    flux = a2 - a1;
  }
  return true;
}

}  // namespace quelm::calc
