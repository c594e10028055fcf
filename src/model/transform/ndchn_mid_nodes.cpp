/*
 * Makes one pass over the node chains, reading end nodes and writing mid-side nodes in the same
 * table, so end nodes must already stand at their new places; the mesh index is notified at most
 * once, after the loop.
 */
#include "model/transform/ndchn_mid_nodes.h"

#include <array>
#include <cstddef>
#include <cstdlib>

#include "base/control_state.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

void update_ndchn_coords() {
  NdchnTable& chains = db().ndchn_table;
  NodTable& nodes = db().nod_table;
  const bool polar = control().coord_system == kCoordPolar;
  bool moved = false;
  for (int k = 1; k <= chains.hwm; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (chains.flag[i] != 1) continue;
    // Keys may carry a sign, so the magnitude is the table index; 0 means the chain has no
    // mid-side node.
    const int mid = std::abs(chains.ncnodmid[i]);
    if (mid == 0) continue;
    const auto s = static_cast<std::size_t>(std::abs(chains.ncnod1[i]));
    const auto e = static_cast<std::size_t>(std::abs(chains.ncnod2[i]));
    float xm = 0.0f, ym = 0.0f;
    if (polar || chains.ncnod1[i] < 0) {
      float rs = 0.0f, re = 0.0f;
      std::array<float, 2> phi{};
      cart_to_pol(nodes.x[s], nodes.y[s], rs, phi[0]);
      cart_to_pol(nodes.x[e], nodes.y[e], re, phi[1]);
      // Ends at 179 and -179 degrees would average to 0, the opposite side, if their angles were
      // not made continuous first.
      unwrap_angles(phi);
      float phi_m = 0.5f * (phi[0] + phi[1]);
      // A chain from the origin runs along the angle of its other end.
      if (rs < 1e-6f) phi_m = phi[1];
      if (re < 1e-6f) phi_m = phi[0];
      pol_to_cart(0.5f * (rs + re), phi_m, xm, ym);
    } else {
      xm = 0.5f * (nodes.x[s] + nodes.x[e]);
      ym = 0.5f * (nodes.y[s] + nodes.y[e]);
    }
    const auto m = static_cast<std::size_t>(mid);
    // Exact comparison: a pass that changes no coordinate leaves the mesh index alone.
    if (nodes.x[m] != xm || nodes.y[m] != ym) moved = true;
    nodes.x[m] = xm;
    nodes.y[m] = ym;
  }
  if (moved) mesh_index_node_changed();
}

}  // namespace quelm::model
