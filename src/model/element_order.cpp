// Stand-in of the element-order conversion of the mesh generation: the raise of one
// superelement to second order.
#include "model/element_order.h"

#include <algorithm>
#include <cstdlib>

#include "model/db_elements.h"
#include "model/db_nodes.h"
#include "model/db_superelements.h"
#include "model/mesh_order.h"
#include "model/model_db.h"

namespace quelm::model {

namespace {
// The middle node already standing on the edge a-b: a chain's, or a second-order neighbour's.
int existing_middle(int a, int b) {
  const NdchnTable& nt = db().ndchn_table;
  // Chains come first, so a chain's middle node wins over an element's. The chain's direction and
  // the signs of its end nodes do not matter.
  for (int k = 1; k <= nt.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (nt.flag[u] != 1 || nt.ncnodmid[u] <= 0) continue;
    const int s = std::abs(nt.ncnod1[u]), e = std::abs(nt.ncnod2[u]);
    if ((s == a && e == b) || (s == b && e == a)) return nt.ncnodmid[u];
  }
  std::vector<std::int32_t> around;
  // Looking around one corner is enough, because an element that has the edge a-b also has the
  // node a.
  int key = a;
  read_nd_ele(2, key, 50, around);
  for (std::int32_t e : around) {
    if (!ele_second_order(db().ele_table.type[static_cast<std::size_t>(e)])) continue;
    EleNodes nodes{};
    int k = e;
    const int n = read_ele_nd(2, k, nodes);
    // Corners stand at even positions with the middle node after each; the wrap closes the
    // outline, so with six nodes i = 4 pairs the third corner with the first.
    for (int i = 0; i + 1 < n; i += 2) {
      const int p = nodes[static_cast<std::size_t>(i)];
      const int q = nodes[static_cast<std::size_t>((i + 2) % n)];
      if ((p == a && q == b) || (p == b && q == a)) return nodes[static_cast<std::size_t>(i + 1)];
    }
  }
  return 0;
}

// Puts the node halfway along the straight edge. Two corners of code 2 with potentials 0.002 and
// 0.004 give code 2 and 0.003; codes 1 and 2, or 3 and 3, give code 0 and zero potentials.
int new_middle(int a, int b) {
  int ba, pa, sa, bb, pb, sb;
  float xa, ya, ra, ia, xb, yb, rb, ib;
  int ka = a, kb = b;
  read_nod_raw(2, ka, ba, pa, sa, xa, ya, ra, ia);
  read_nod_raw(2, kb, bb, pb, sb, xb, yb, rb, ib);
  const bool same = ba == bb && ba <= 2;
  int key = 0;
  nxt_nkey(key);
  writ_nod(key, 0, same ? ba : 0, 0, 0, 0.5f * (xa + xb), 0.5f * (ya + yb),
           same ? 0.5f * (ra + rb) : 0.0f, same ? 0.5f * (ia + ib) : 0.0f);
  return key;
}
}  // namespace

int def_higher_order_ele(int se, std::vector<std::int32_t>& chains, int& nchains) {
  if (nchains == 0 || get_numnd() == 0) return 0;
  int key = se;
  nchains = std::max(read_se_ndchn(2, key, chains), 0);
  std::vector<std::int32_t> elements;
  key = se;
  // Four edges per element is an upper bound that counts shared edges twice: 1000 elements ask for
  // room for 4000 nodes.
  get_se_ele(2, key, elements);
  // Every edge may need a node of its own: refuse before anything changes.
  if (get_numnd() + 4 * static_cast<int>(elements.size()) >= kMaxNodes) return 3;
  EleTable& et = db().ele_table;
  for (std::int32_t ele : elements) {
    const auto u = static_cast<std::size_t>(ele);
    const int type = et.type[u];
    if (type != kEleTri3 && type != kEleQuad4) {
      if (ele_second_order(type)) return 0;
      continue;
    }
    EleNodes nodes{};
    int k = ele;
    const int n = read_ele_nd(2, k, nodes);
    std::vector<std::int32_t> list;
    for (int i = 0; i < n; ++i) {
      const int a = nodes[static_cast<std::size_t>(i)], b = nodes[static_cast<std::size_t>((i + 1) % n)];
      int m = existing_middle(a, b);
      if (m == 0) m = new_middle(a, b);
      list.push_back(a);
      list.push_back(m);
    }
    writ_ele_nd(ele, list);
    // Entering the element at its nodes and then raising its type lets existing_middle find these
    // middle nodes when the next element shares an edge; otherwise that edge would get a second
    // node.
    for (std::int32_t node : list) add_el_to_nd(node, ele);
    et.type[u] = static_cast<std::int16_t>(type + 2);
  }
  get_mesh_order();
  return 0;
}

}  // namespace quelm::model
