/*
 * Removes the mesh of a superelement in a fixed order: the nodes of its boundary chains are marked
 * first, then each element is read for its unmarked nodes and deleted, then those nodes are
 * deleted. The superelement record goes last, after the chain and element lists have been read by
 * its key. The infinite layer is found by its negative superelement link and, once the user
 * agrees, deleted the same way.
 */
#include "model/mesh_delete.h"

#include <cstdlib>
#include <vector>

#include "app/mask_front.h"
#include "calc/control_state.h"
#include "model/db_elements.h"
#include "model/db_nodes.h"
#include "model/db_superelements.h"
#include "model/model_db.h"
#include "model/model_scans.h"

namespace quelm::model {

void del_se_mesh(int se, int& status) {
  status = 0;
  if (se == 0) return;
  ModelDb& d = db();
  if (!d.se_table.in_use(se)) return;
  std::vector<char> marked(static_cast<std::size_t>(kMaxNodes) + 1, 0);
  std::vector<std::int32_t> chains;
  int key = se;
  read_se_ndchn(2, key, chains);
  const NdchnTable& nt = d.ndchn_table;
  for (std::int32_t c : chains) {
    int k = std::abs(c);
    if (!nt.in_use(k)) continue;
    auto u = static_cast<std::size_t>(k);
    for (int node : {nt.ncnod1[u], nt.ncnod2[u], nt.ncnodmid[u]}) {
      if (node != 0) marked[static_cast<std::size_t>(std::abs(node))] = 1;
    }
  }
  std::vector<std::int32_t> elements, candidates;
  key = se;
  get_se_ele(2, key, elements);
  for (std::int32_t ele : elements) {
    EleNodes nodes{};
    int e = ele;
    int n = read_ele_nd(2, e, nodes);
    for (int i = 0; i < n && i < 9; ++i) {
      int node = nodes[static_cast<std::size_t>(i)];
      // Marking a node when it is collected keeps one shared by several elements from entering the
      // list twice.
      if (node > 0 && node <= kMaxNodes && marked[static_cast<std::size_t>(node)] == 0) {
        marked[static_cast<std::size_t>(node)] = 1;
        candidates.push_back(node);
      }
    }
    del_ele(ele);
  }
  for (std::int32_t node : candidates) {
    if (d.nod_table.in_use(node)) del_nod(node);
  }
  del_se(se);
  calc::control().ctrl_word_block.set_integer(kWordMeshComplete, 0);
}

bool find_inf_layer_se(int& se) {
  se = 0;
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || t.sekey[u] >= 0) continue;
    // A link of -7 gives superelement 7.
    se = -t.sekey[u];
    return true;
  }
  return false;
}

void del_infinite_bcond() {
  int se = 0;
  if (!find_inf_layer_se(se)) return;
  int answer = 1;
  choice_dialog("Delete infinite boundary conditions? ( No/Yes )", 1, answer);
  // The answer starts at 1, which is No; anything but 2 leaves the layer as it is.
  if (answer != 2) return;
  int status = 0;
  del_se_mesh(se, status);
}

}  // namespace quelm::model
