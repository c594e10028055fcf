// The work record of the transformation core: the lists of one copy operation and the indexes
// that make its first-match look-ups cheap. Every call overwrites it; nothing in it survives a
// call. The lists are sized to the model limits on first use and never grow afterwards.
#pragma once

#include <cstdint>
#include <vector>

#include "model/transform/transf_core.h"

namespace quelm::model {

// The polygon of the region to copy holds at most this many boundary nodes.
inline constexpr int kTransfMaxPolygon = 10000;

struct TransfWork {
  // Sizes every list to its capacity (first call of the core only).
  void size_once();

  std::vector<std::int32_t> bnd;         // the boundary list as passed
  std::vector<float> poly_x, poly_y;     // the region's polygon (boundary node positions)
  // Node map (source, target), 1-based: entries 1..n_pairs are the seam pairs, later entries
  // are appended while a copy is made.
  std::vector<std::int32_t> map_src, map_dst;
  std::vector<std::int32_t> seam_first;  // the first node of every seam pair at entry
  std::vector<SeamPair> pairs;           // the seam pairs, moved forward copy by copy
  std::vector<std::int32_t> sel_chains;  // the chains selected inside the loop, in table order
  // Chain map, 0-based: source chain and the signed key of its copy (negative: runs the other
  // way).
  std::vector<std::int32_t> chn_src, chn_copy;
  std::vector<std::int32_t> sel_nodes;   // loose-node candidates; 0 once used by an element
  std::vector<std::int32_t> ele_list;    // elements of one superelement
  std::vector<std::int32_t> bnd_chains;  // boundary chains of one superelement
  std::vector<std::int32_t> se_src, se_dst;  // superelements: source of this copy, its copies
  std::vector<std::int32_t> cross_work;  // scratch of the crossing test

  // Indexes by node key.
  std::vector<std::int32_t> node_entry;   // first node-map entry with the node as source, 0 none
  std::vector<std::int32_t> sel_node_at;  // position + 1 of the node in sel_nodes, 0 none
  std::vector<std::int8_t> poly_pos;      // polygon test of the node: 0 inside, 1 on, 2 outside
  std::vector<std::uint8_t> in_bnd;       // the node is in the boundary list
  // Indexes by chain key.
  std::vector<std::uint8_t> chain_selected;  // one of the chains selected inside the loop
  std::vector<std::int32_t> chain_entry;     // first chain-map entry with the chain as source + 1
  // Chains by end node: adj_head[node] is the first incidence, an incidence i = 2 * chain + side
  // (side 0 start, 1 end) continues at adj_next[i]; -1 ends a list.
  std::vector<std::int32_t> adj_head, adj_next;
};

TransfWork& transf_work();

}  // namespace quelm::model
