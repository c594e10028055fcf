/*
 * Handles superelements through the node chains of their boundaries. def_se_typ turns the chains
 * into a ring of nodes and coordinates and lets the corner analysis pick the mesh type, while
 * se_to_higher_order re-meshes a built model whose chains are of mixed order and then hands over
 * to se_split_mixed_quads. That last step refreshes the mesh order itself, so it can also run
 * alone. All of them work on the model database, and the mesh order setting that
 * se_to_higher_order leaves behind steers which nodes def_se_typ reads later.
 */
#include "model/regions/se_mesh_type.h"

#include <algorithm>
#include <cstdlib>

#include "base/control_state.h"
#include "model/db/db_bookkeeping.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_order.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh/mesh_order.h"
#include "model/db/model_db.h"
#include "model/regions/se_classify.h"

namespace quelm::model {

namespace {
// The count returned by the read rules the length; a negative one is taken as 0, since cast to
// size_t it would ask for a huge vector.
std::vector<std::int32_t> boundary_chains(int se) {
  std::vector<std::int32_t> chains;
  int key = se;
  const int n = read_se_ndchn(kByKey, key, chains);
  chains.resize(static_cast<std::size_t>(std::max(n, 0)));
  return chains;
}

// Splits the 4-node quadrilateral `ele` along its edge a-b into three triangles sharing the
// chain's middle node m. False when the element has no such edge.
bool split_quad(int ele, int a, int b, int m) {
  EleNodes nodes{};
  int k = ele;
  const int n = read_ele_nd(kByKey, k, nodes);
  if (n != 4) return false;
  // The edge is found in either direction. With nodes (1, 2, 3, 4), a = 3, b = 2 and m = 9, i
  // becomes 1, so p = 2, q = 3, s = 4, r = 1 and the triangles are (2, 9, 1), (9, 3, 4) and (1, 9,
  // 4), all in the turning sense of the quadrilateral.
  int i = -1;
  for (int j = 0; j < 4; ++j) {
    const int u = nodes[static_cast<std::size_t>(j)],
              v = nodes[static_cast<std::size_t>((j + 1) % 4)];
    if ((u == a && v == b) || (u == b && v == a)) i = j;
  }
  if (i < 0) return false;
  const int p = nodes[static_cast<std::size_t>(i)],
            q = nodes[static_cast<std::size_t>((i + 1) % 4)];
  const int s = nodes[static_cast<std::size_t>((i + 2) % 4)],
            r = nodes[static_cast<std::size_t>((i + 3) % 4)];
  int type = 0, se = 0;
  float r1, r2, m1, m2;
  // Superelement and values must be read before del_ele, because the three triangles take them
  // over.
  k = ele;
  read_ele_sign(kByKey, k, type, se, r1, r2, m1, m2);
  del_ele(ele);
  for (const std::vector<std::int32_t>& tri :
       {std::vector<std::int32_t>{p, m, r}, std::vector<std::int32_t>{m, q, s},
        std::vector<std::int32_t>{r, m, s}}) {
    int key = 0;
    nxt_ekey(key);
    writ_ele(key, kEleTri3, se, r1, r2, m1, m2);
    writ_ele_nd(key, tri);
    // The element record keeps the sign of se, but the superelement's list is addressed by the
    // absolute key.
    if (se != 0) add_el_to_se(std::abs(se), key);
    for (std::int32_t node : tri) add_el_to_nd(node, key);
  }
  return true;
}
}  // namespace

int def_se_typ(int se, int& mesh_type, SeRing& ring, int& element_count) {
  if (se == 0) return 0;
  const std::vector<std::int32_t> chains = boundary_chains(se);
  const int cls = se_type_from_chains(chains);
  // Setting 2 takes only the chain end nodes, even when the chains carry middle nodes.
  if (cls == kChainsFirstOrder || control().mesh_order_setting == 2) {
    read_spel_nd(se, ring.nodes);
  } else {
    read_spel_nd_all(se, ring.nodes);
  }
  ring.x.clear();
  ring.y.clear();
  for (std::int32_t node : ring.nodes) {
    float x = 0.0f, y = 0.0f;
    if (!node_xy(node, x, y)) db_stop(" Data structure error: subroutine DEF_SE_MESH");
    ring.x.push_back(x);
    ring.y.push_back(y);
  }
  if (mesh_type != kSeFree) {
    mesh_type =
        se_type_from_corners(ring.nodes, ring.x, ring.y, ring.divisions_1, ring.divisions_2);
  }
  element_count = get_numel();
  return 0;
}

void se_to_higher_order() {
  ControlState& c = control();
  // Set before the early returns, so it holds for later meshing even when there is nothing to
  // repair.
  c.mesh_order_setting = 1;
  if (get_numse() < 1) return;
  get_ndchn_order();
  if (!(c.ndchn_order_flag > 2.0f)) return;
  const SeTable& st = db().se_table;
  // Keys are collected first because re-meshing may change the table being scanned; in_use is
  // asked again before each call.
  std::vector<std::int32_t> superelements;
  for (int k = 1; k <= st.hwm; ++k) {
    if (st.in_use(k)) superelements.push_back(k);
  }
  for (std::int32_t se : superelements) {
    int key = se;
    if (st.in_use(key)) remesh_mixed_se(key);
  }
  se_split_mixed_quads();
}

void se_split_mixed_quads() {
  get_mesh_order();
  if (get_numse() < 1 || control().elem_order_flag != kOrderMixed) return;
  const ModelDb& d = db();
  std::vector<std::int32_t> superelements;
  for (int k = 1; k <= d.se_table.hwm; ++k) {
    if (d.se_table.in_use(k)) superelements.push_back(k);
  }
  std::vector<std::int32_t> elements;
  for (std::int32_t se : superelements) {
    std::vector<std::int32_t> chains = boundary_chains(se);
    const int cls = se_type_from_chains(chains);
    if (cls == kChainsFirstOrder || chains.empty()) continue;
    const NdchnTable& nt = d.ndchn_table;
    for (std::int32_t c : chains) {
      const auto u = static_cast<std::size_t>(std::abs(c));
      const int m = nt.ncnodmid[u];
      if (m <= 0) continue;
      const int a = std::abs(nt.ncnod1[u]), b = std::abs(nt.ncnod2[u]);
      // The list is fetched anew for each chain, since a split along the previous one deletes
      // quadrilaterals and adds triangles.
      int key = se;
      get_se_ele(kByKey, key, elements);
      for (std::int32_t ele : elements) {
        if (!d.ele_table.in_use(ele) ||
            d.ele_table.type[static_cast<std::size_t>(ele)] != kEleQuad4) {
          continue;
        }
        if (cls == kChainsSecondOrder) {
          std::vector<std::int32_t> work;
          int nchains = static_cast<int>(chains.size());
          // A raise beyond the node limit changes nothing and has said so on the message line;
          // the element then stays as it is.
          (void)def_higher_order_ele(se, work, nchains);
          continue;
        }
        split_quad(ele, a, b, m);
      }
    }
  }
}

}  // namespace quelm::model
