/*
 * Scales by trial on the live model: a full copy is taken, the nodes are rewritten in place, and
 * the mesh checks then decide whether the result stays or the copy replaces it. The nodes are
 * selected before the first one moves, so the polar reference angle comes from unscaled positions.
 */
#include "model/transform/range_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/chains/ndchn_cross_check.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/geometry/plane_geometry.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/mesh_shape.h"
#include "model/transform/ndchn_mid_nodes.h"

namespace quelm::model {

void scale_ndchn_mesh(int n_range, std::span<const float> range_x, std::span<const float> range_y,
                      float factor1, float factor2, float& result, int& status) {
  status = 0;
  if (n_range <= 0) return;
  const std::size_t m =
      std::min({static_cast<std::size_t>(n_range), range_x.size(), range_y.size()});
  const std::span<const float> xs = range_x.first(m), ys = range_y.first(m);
  std::unique_ptr<ModelDb> at_call = db().clone();

  NodTable& t = db().nod_table;
  std::vector<std::int32_t> inside;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.in_use(k) && pnt_in_poly(xs, ys, t.x[u], t.y[u]) == 0) inside.push_back(k);
  }
  const bool polar = control().coord_system == kCoordPolar;
  // The reference angle of a polar scaling: the lowest angle of a range that reaches below 0.
  double phi_ref = 0.0;
  if (polar && !inside.empty()) {
    double lowest = 1e30;
    for (const std::int32_t k : inside) {
      const auto u = static_cast<std::size_t>(k);
      lowest = std::min(lowest, polar_angle_dbl(t.x[u], t.y[u]));
    }
    phi_ref = lowest < -1e-20 ? lowest : -1e-20;
  }
  for (const std::int32_t k : inside) {
    const auto u = static_cast<std::size_t>(k);
    const double x = t.x[u], y = t.y[u];
    if (polar) {
      const double r = std::hypot(x, y) * factor1;
      // With reference -0.2 and factor2 2, a node at 0.1 goes to -0.2 + 0.3 * 2 = 0.4, while the
      // node at -0.2 keeps its angle.
      const double phi = phi_ref + (polar_angle_dbl(x, y) - phi_ref) * factor2;
      t.x[u] = static_cast<float>(r * std::cos(phi));
      t.y[u] = static_cast<float>(r * std::sin(phi));
    } else {
      t.x[u] = static_cast<float>(x * factor1);
      t.y[u] = static_cast<float>(y * factor2);
    }
  }
  if (!inside.empty()) mesh_index_node_changed();
  // Must precede the checks, which would otherwise judge mid-side nodes that have not followed
  // their scaled ends.
  update_ndchn_coords();

  // The crossing test runs only when the element shapes pass.
  const bool sound = check_mesh_shapes() == 1 && check_ndchn_crossing() == 1;
  if (sound) return;
  // This replaces the whole model, so references into the old one, such as t, must not be used
  // from here on.
  state().model.db = std::move(at_call);
  mesh_index_stale();
  result = 0.0f;
  status = kScaleRefused;
}

}  // namespace quelm::model
