/*
 * Places a new node at the chord midpoint or, for arcs, at the mean radius and angle converted
 * back to cartesian, and returns its key.
 */
#include "model/ndchn_mid_node.h"

#include <cstdlib>

#include "calc/control_state.h"
#include "model/coord_helpers.h"
#include "model/db_nodes.h"

namespace quelm::model {

int make_ndchn_mid_node(int first, int second) {
  calc::ControlState& control = calc::control();
  if (control.ndchn_order_flag < 2.0f) return 0;
  float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
  node_xy(std::abs(first), xa, ya);
  node_xy(std::abs(second), xb, yb);
  float x = (xa + xb) / 2.0f, y = (ya + yb) / 2.0f;
  if (control.coord_system == calc::kCoordPolar || first < 0) {
    float ra, rb;
    std::array<float, 2> phi{};
    cart_to_pol(xa, ya, ra, phi[0]);
    cart_to_pol(xb, yb, rb, phi[1]);
    // Ends at 350 and 10 degrees would average to 180, across the origin; taken as 350 and 370
    // they give 360.
    unwrap_angles(phi);
    pol_to_cart((ra + rb) / 2.0f, (phi[0] + phi[1]) / 2.0f, x, y);
  }
  int key;
  nxt_nkey(key);
  writ_nod(key, calc::kCoordCartesian, 0, 0, 0, x, y, 0.0f, 0.0f);
  return key;
}

}  // namespace quelm::model
