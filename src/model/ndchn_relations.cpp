/*
 * Answers both questions by following index-linked cell lists in the database pools, where a link
 * of 0 or beyond the capacity ends a list. The superelement lookup scans the whole superelement
 * table; the element lookup starts from the lists of the chain's end nodes and then checks node
 * pairs.
 */
#include "model/ndchn_relations.h"

#include <algorithm>
#include <cstdlib>

#include "model/db_elements.h"
#include "model/model_db.h"

namespace quelm::model {

int get_ndchn_se_list(int chain, std::vector<std::int32_t>& superelements) {
  superelements.clear();
  const ModelDb& d = db();
  const SeTable& t = d.se_table;
  const DbPool& pool = d.se_nc_pool;
  chain = std::abs(chain);
  for (int se = 1; se <= t.hwm; ++se) {
    if (t.flag[static_cast<std::size_t>(se)] != 1) continue;
    for (int cell = t.ncpntr[static_cast<std::size_t>(se)]; cell > 0 && cell <= pool.capacity;
         cell = pool.link[static_cast<std::size_t>(cell)]) {
      // The sign is ignored in the comparison, and the break lists a superelement once even if the
      // chain occurs in it twice.
      if (std::abs(pool.value[static_cast<std::size_t>(cell)]) == chain) {
        superelements.push_back(se);
        break;
      }
    }
  }
  return static_cast<int>(superelements.size());
}

namespace {
// The element keys in the list of a node (cells of the node-element pool).
void node_elements(int node, std::vector<std::int32_t>& out) {
  const ModelDb& d = db();
  if (!d.nod_table.in_use(node)) return;
  const DbPool& pool = d.nd_el_pool;
  for (int cell = d.nod_table.el_pntr[static_cast<std::size_t>(node)];
       cell > 0 && cell <= pool.capacity; cell = pool.link[static_cast<std::size_t>(cell)]) {
    // Appends without clearing, so two calls can gather the elements of both end nodes.
    out.push_back(pool.value[static_cast<std::size_t>(cell)]);
  }
}
}  // namespace

int get_ndchn_ele(int chain, std::array<std::int32_t, 2>& elements) {
  elements = {0, 0};
  const ModelDb& d = db();
  const NdchnTable& nt = d.ndchn_table;
  if (!nt.in_use(chain)) return 0;
  const auto c = static_cast<std::size_t>(chain);
  const int chain_nodes[3] = {std::abs(nt.ncnod1[c]), std::abs(nt.ncnod2[c]),
                              std::abs(nt.ncnodmid[c])};
  auto of_chain = [&](int node) {
    // Node 0 is refused because a chain without a middle node has 0 in that place.
    return node != 0 &&
           (node == chain_nodes[0] || node == chain_nodes[1] || node == chain_nodes[2]);
  };
  // Every element with such a side holds the start or the end node.
  std::vector<std::int32_t> candidates;
  node_elements(chain_nodes[0], candidates);
  node_elements(chain_nodes[1], candidates);
  // An element holding both end nodes is gathered twice and would otherwise fill both result
  // slots.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  const EleTable& et = d.ele_table;
  int count = 0;
  for (int ele : candidates) {
    if (!et.in_use(ele) || et.sekey[static_cast<std::size_t>(ele)] <= 0) continue;
    EleNodes nodes{};
    int key = ele;
    int n = read_ele_nd(2, key, nodes);
    for (int i = 0; i < n; ++i) {
      int a = nodes[static_cast<std::size_t>(i)];
      int b = nodes[static_cast<std::size_t>((i + 1) % n)];
      // With chain nodes 5 and 9 and middle node 7, an element listing 5, 7, 9 matches at the pair
      // 5, 7.
      if (a != b && of_chain(a) && of_chain(b)) {
        elements[static_cast<std::size_t>(count++)] = ele;
        break;
      }
    }
    if (count == 2) break;
  }
  return count;
}

}  // namespace quelm::model
