#include "model/airgap/airgap_magnet_probe.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "base/control_state.h"
#include "base/numbers.h"
#include "model/chains/ndchn_relations.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/geometry/coord_helpers.h"
#include "model/mesh/element_geometry.h"
#include "model/regions/boundary_conditions.h"

namespace quelm::model {

namespace {

// atan2 taken in [0, 2 pi).
float angle_0_2pi(float y, float x) {
  const float a = std::atan2(y, x);
  return a < 0.0f ? a + kTwoPi : a;
}

// Radius of a node (0 for a key not in use).
float node_radius(int node) {
  float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
  if (!node_xy(node, x, y)) return 0.0f;
  cart_to_pol(x, y, r, phi);
  return r;
}

// Zero potential along the boundary stretch of one chain, from its end to its start node and
// from its start to its end node.
bool zero_along_chain(int chain) {
  int key = chain, start = 0, end = 0, mid = 0;
  read_ndchn(kByKey, key, start, end, mid);
  float xs = 0.0f, ys = 0.0f, xe = 0.0f, ye = 0.0f;
  node_xy(start, xs, ys);
  node_xy(end, xe, ye);
  float x1 = xe, y1 = ye, x2 = xs, y2 = ys;
  if (def_bcond_vpo_line(x1, y1, x2, y2, 1) != 0) return false;
  x1 = xs, y1 = ys, x2 = xe, y2 = ye;
  return def_bcond_vpo_line(x1, y1, x2, y2, 1) == 0;
}

}  // namespace

void find_first_magnet(int& found) {
  CtrlWordBlock& w = control().ctrl_word_block;
  found = 0;
  w.set_integer(kWordMagnetCurves, 1);
  w.set_integer(kWordMagnets, 0);
  w.set_real(kWordMinMag, 1e20f);
  w.set_real(kWordMaxMag, 0.0f);
  const int count = get_numel();
  for (int i = 0; i < count; ++i) {
    int ele = 0, type = 0, se = 0;
    float r1 = 0.0f, r2 = 0.0f, mx = 0.0f, my = 0.0f;
    read_ele(i == 0 ? kFirstRecord : kNextRecord, ele, type, se, r1, r2, mx, my);
    if (ele <= 0) break;
    if (!(std::fabs(mx) > 1e-5f || std::fabs(my) > 1e-5f)) continue;
    const SeTable& st = db().se_table;
    const int sek = std::abs(se);
    if (st.in_use(sek) && st.mcv_typ[static_cast<std::size_t>(sek)] != 0)
      w.set_integer(kWordMagnetCurves, 2);
    int centre_type = 0;
    float cx = 0.0f, cy = 0.0f;
    get_ele_centre(ele, centre_type, cx, cy);
    w.set_integer(kWordMagnets, 1);
    const float d = angle_0_2pi(my, mx) - angle_0_2pi(cy, cx);
    const float m2 = mx * mx + my * my;
    // A word that is not a number is replaced too.
    if (!(m2 <= w.real(kWordMaxMag))) w.set_real(kWordMaxMag, m2);
    if (!(m2 >= w.real(kWordMinMag))) w.set_real(kWordMinMag, m2);
    found = 1;
    // The spread of the one element examined: the larger of 0 and d against the smaller of
    // 1e20 and d.
    const float spread = std::max(0.0f, d) - std::min(1e20f, d);
    if (spread > kMagnetSpreadLimit) w.set_integer(kWordMagnets, 2);
    break;
  }
}

bool set_vpo_outer_inner() {
  const NdchnTable& t = db().ndchn_table;
  int outer = 0, inner = 0;
  float r_max = 0.0f, r_min = 1e32f;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    std::array<std::int32_t, 2> elements{};
    if (get_ndchn_ele(k, elements) != 1) continue;
    int key = k, start = 0, end = 0, mid = 0;
    read_ndchn(kByKey, key, start, end, mid);
    for (int node : {start, end}) {
      const float r = node_radius(node);
      if (r > r_max) {
        r_max = r;
        outer = k;
      }
      if (r < r_min) {
        r_min = r;
        inner = k;
      }
    }
  }
  if (outer != 0 && !zero_along_chain(outer)) return false;
  return inner == 0 || zero_along_chain(inner);
}

}  // namespace quelm::model
