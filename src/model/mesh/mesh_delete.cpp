/*
 * Removes the mesh of a superelement while leaving its boundary chains and their nodes for a new
 * meshing. Nodes to keep are marked first, then the elements go, then the nodes they leave behind,
 * and the record last, because the boundary and element lists are read by its key. The infinite
 * layer is recognised by negative superelement links and goes through the same deletion after a
 * question to the user.
 */
#include "model/mesh/mesh_delete.h"

#include <cstdlib>
#include <vector>

#include "base/messages.h"
#include "base/control_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"

namespace quelm::model {

void del_se_mesh(int se) {
  if (se == 0) return;
  ModelDb& d = db();
  // A key no superelement holds has no mesh to delete; the mesh is not complete any more all
  // the same, as after every deletion.
  if (!d.se_table.in_use(se)) {
    control().ctrl_word_block.set_integer(kWordMeshComplete, 0);
    return;
  }
  // Nodes to keep: the end nodes and the middle nodes of the boundary chains.
  std::vector<char> marked(static_cast<std::size_t>(kMaxNodes) + 1, 0);
  std::vector<std::int32_t> kept;
  read_spel_nd(se, kept);
  std::vector<std::int32_t> mids;
  get_se_mid_nodes(se, mids);
  kept.insert(kept.end(), mids.begin(), mids.end());
  for (std::int32_t node : kept) {
    const int n = std::abs(node);
    if (n > 0 && n <= kMaxNodes) marked[static_cast<std::size_t>(n)] = 1;
  }
  std::vector<std::int32_t> elements, candidates;
  int key = se;
  get_se_ele(kByKey, key, elements);
  for (std::int32_t ele : elements) {
    EleNodes nodes{};
    int e = ele;
    const int n = read_ele_nd(kByKey, e, nodes);
    for (int i = 0; i < n && i < 9; ++i) {
      const int node = nodes[static_cast<std::size_t>(i)];
      // The mark also serves as a seen flag: an inner node shared by six triangles becomes a
      // candidate once.
      if (node > 0 && node <= kMaxNodes && marked[static_cast<std::size_t>(node)] == 0) {
        marked[static_cast<std::size_t>(node)] = 1;
        candidates.push_back(node);
      }
    }
    // The element's nodes have to be read before this call.
    del_ele(ele);
  }
  del_nod_list(candidates);
  del_se_record(se);
  control().ctrl_word_block.set_integer(kWordMeshComplete, 0);
}

int get_se_mid_nodes(int se, std::vector<std::int32_t>& nodes) {
  nodes.clear();
  std::vector<std::int32_t> chains;
  int key = se;
  read_se_ndchn(kByKey, key, chains);
  for (std::int32_t c : chains) {
    int chain = std::abs(c), start, end, mid;
    read_ndchn(kByKey, chain, start, end, mid);
    // Zero means that the chain has no middle node, so the result can be shorter than the boundary
    // list.
    if (mid != 0) nodes.push_back(std::abs(mid));
  }
  return static_cast<int>(nodes.size());
}

void del_se_record(int se) {
  if (!db().se_table.in_use(se)) return;
  del_se(se);
}

bool find_inf_layer_se(int& se) {
  se = 0;
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    // Free rows below the high-water mark can hold old links, hence the test of the flag first.
    if (t.flag[u] == 1 && t.sekey[u] < 0) {
      se = -t.sekey[u];
      return true;
    }
  }
  return false;
}

void del_infinite_bcond() {
  int se;
  if (!find_inf_layer_se(se)) return;
  // Answer 1 is No and 2 is Yes; starting at 1 means that nothing is deleted without an explicit
  // Yes.
  int answer = 1;
  choice_dialog("Delete infinite boundary conditions? ( No/Yes )", 1, answer);
  if (answer != 2) return;
  del_se_mesh(se);
}

}  // namespace quelm::model
