#include "model/chains/mesh_boundary_lists.h"

#include <array>
#include <cstdlib>

#include "base/control_state.h"
#include "model/chains/ndchn_loops.h"
#include "model/chains/ndchn_relations.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"

namespace quelm::model {

namespace {

constexpr int kNoUsableMesh = 41;
constexpr int kNotOnBoundary = 42;

// A chain as stored: start and end with their signs (an arc has both negated), the middle node
// as a positive key (0 when none).
struct Chain {
  int key = 0;
  int signed_start = 0;
  int start = 0;
  int end = 0;
  int mid = 0;
};

Chain chain_of(int key) {
  const NdchnTable& t = db().ndchn_table;
  const auto u = static_cast<std::size_t>(key);
  return {key, t.ncnod1[u], std::abs(t.ncnod1[u]), std::abs(t.ncnod2[u]), std::abs(t.ncnodmid[u])};
}

int elements_along(int key, std::array<std::int32_t, 2>& elements) {
  elements = {};
  return get_ndchn_ele(key, elements);
}

// The sense of the chain's edge in the element's node list: from -> to. With a middle node the
// corner followed by the middle node gives the sense; the last matching pair of the list
// decides. Both stay 0 when the chain is no side of the element.
void edge_sense(const Chain& c, int element, int& from, int& to) {
  from = 0;
  to = 0;
  if (element <= 0) return;
  EleNodes nodes{};
  int key = element;
  const int n = read_ele_nd(2, key, nodes);
  for (int i = 0; i < n; ++i) {
    const int a = nodes[static_cast<std::size_t>(i)];
    const int b = nodes[static_cast<std::size_t>((i + 1) % n)];
    const int next_s = c.mid != 0 ? c.mid : c.end;
    const int next_e = c.mid != 0 ? c.mid : c.start;
    if (a == c.start && b == next_s) {
      from = c.start;
      to = c.end;
    } else if (a == c.end && b == next_e) {
      from = c.end;
      to = c.start;
    }
  }
}

// The status when no boundary chain touches the node: `last_count` is the element count of the
// last touching chain examined (1 when none touched it). Chains without a one-sided mesh beside
// them mean that the mesh cannot be used, and the mesh-made word is cleared.
int no_start_status(int last_count) {
  CtrlWordBlock& w = control().ctrl_word_block;
  if (last_count == 1) return w.integer(kWordMeshComplete) != 0 ? kNotOnBoundary : kNoUsableMesh;
  w.set_integer(kWordMeshComplete, 0);
  return kNoUsableMesh;
}

void push_edge(std::vector<std::int32_t>& list, int mid, int to, bool with_mid) {
  if (with_mid && mid != 0) list.push_back(mid);
  list.push_back(to);
}

// The boundary loop through `node`; `with_mid` puts the middle node of each second-order chain
// between its corners and lets a chain touch the node by its middle node as well.
int boundary_loop(int node, std::vector<std::int32_t>& list, bool with_mid) {
  list.clear();
  const NdchnTable& t = db().ndchn_table;
  if (with_mid && get_numnc() < 1) return 0;

  // Starting chain: the first chain at the node (ascending key) with elements on one side only.
  Chain first_edge;
  int reference = 0;
  int last_count = 1;
  for (int k = 1; k <= t.hwm && reference == 0; ++k) {
    if (!t.in_use(k)) continue;
    const Chain c = chain_of(k);
    if (c.start != node && c.end != node && !(with_mid && c.mid == node)) continue;
    std::array<std::int32_t, 2> elements;
    last_count = elements_along(k, elements);
    if (last_count == 1) {
      first_edge = c;
      reference = elements[0];
    }
  }
  if (reference == 0) return no_start_status(last_count);

  int from = 0, to = 0;
  edge_sense(first_edge, reference, from, to);
  int loop_first = 0;
  if (from == node) {
    list.push_back(node);
    push_edge(list, first_edge.mid, to, with_mid);
    loop_first = first_edge.key;
  }

  // Second edge: a one-sided chain at the far end of the first edge, other than that edge.
  Chain current = first_edge;
  std::array<std::int32_t, 2> current_elements{};
  current_elements[0] = reference;
  for (const int k : chains_at_node(to)) {
    if (!t.in_use(k)) continue;
    const Chain c = chain_of(k);
    const bool qualifies = (c.start == to && c.end != from) || (c.end == to && c.start != from);
    if (!qualifies || k == first_edge.key) continue;
    current = c;
    if (elements_along(k, current_elements) == 1) break;
  }
  int prev = 0, cur = 0;
  edge_sense(current, current_elements[0], prev, cur);
  // A chain that is no side of its element gives no edge to walk on: the loop stays open.
  if (prev == 0) return kLoopNone;
  if (prev == node) {
    list.assign(1, node);
    push_edge(list, current.mid, cur, with_mid);
    loop_first = current.key;
  } else {
    push_edge(list, current.mid, cur, with_mid);
  }
  if (loop_first == 0) return 0;

  const int dir = current.signed_start == prev ? 1 : -1;
  LoopStep step;
  int status = next_ndchn_in_loop(current.key, prev, cur, step);
  if (status == kLoopFound && step.next == loop_first && step.dir == dir) {
    // A loop of two chains: the second edge led back to the node.
    while (list.size() > 1 && list.back() == node) list.pop_back();
    return 0;
  }
  // A walk can use every chain at most once before it must meet the first chain again.
  for (int steps = 0; status == kLoopFound; ++steps) {
    if (steps > get_numnc()) return kLoopNone;
    push_edge(list, step.mid, step.far, with_mid);
    prev = cur;
    cur = step.far;
    status = next_ndchn_in_loop(step.next, prev, cur, step);
    if (status == kLoopFound && step.next == loop_first) {
      list.pop_back();
      return 0;
    }
  }
  return status;
}

}  // namespace

int mesh_boundary_node_list(int node, std::vector<std::int32_t>& list) {
  return boundary_loop(node, list, false);
}

int mesh_boundary_node_list_mid(int node, std::vector<std::int32_t>& list) {
  return boundary_loop(node, list, true);
}

}  // namespace quelm::model
