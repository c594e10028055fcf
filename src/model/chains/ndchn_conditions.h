// Conditions on nodes: along the node chains between two points, on the boundary between two
// boundary nodes, on a list of nodes and on the nodes inside a polygon; the node path along node
// chains between two nodes.
//
// Condition kinds: 0 and 1 value zero, 2 given value (real and imaginary part; divided by r in
// the r-z system), 3 negative and 4 positive periodic (paired nodes); the mechanical commands
// store their own kinds (1 both displacements zero, 5 x or r, 6 y or phi) unchanged.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quelm::model {

struct BoundaryStretch;

// Chains that start or end at the node, in key order.
int ndchns_at_nod(int node, std::vector<std::int32_t>& chains);

// The chain end nodes on the way from `first` to `last` along node chains, taking at every node
// the chain that points best towards `last` (each step is marked). At most 10000 steps; a dead
// end repeats its node once and ends the path.
int ndchn_nodes_ordered(int first, int last, std::vector<std::int32_t>& nodes);

// The script back ends: the condition `kind` on the chain path between the chain nodes nearest
// to the two points (def_nccond), or on the boundary loop stretch between them (def_bcond_mech).
// Status 0; 1 "Invalid condition" (negative kind); 2 "Node not found"; 3 "Node not node chain
// node" (def_nccond) or "This node is not a boundary node" (def_bcond_mech); 4 "Node not node
// chain node" (def_bcond_mech); kPointOffChains "Point on no node chain" (a point farther than
// the store distance from every node chain). The model is unchanged on a non-zero status.
inline constexpr int kPointOffChains = 5;
int def_nccond(float x1, float y1, float x2, float y2, float re, float im, int kind,
               std::string& message);
// `stretch`, when given, receives the boundary stretch def_bcond_mech set.
int def_bcond_mech(float x1, float y1, float x2, float y2, float re, float im, int kind,
                   std::string& message, BoundaryStretch* stretch = nullptr);

// Writes the condition into the listed nodes. Old pairings and slim-element couplings of a node
// are undone first. For kinds 3 and 4 node i is paired with partners[i] (a node listed as its
// own partner gets no condition); afterwards the first `partner_count` partners are reset to
// code 0. In a transient problem the imaginary value is the real one.
void set_nccond_nodes(int kind, std::span<const std::int32_t> nodes,
                      std::span<const std::int32_t> partners, int partner_count, float re,
                      float im);

// The boundary-condition menu's variant: partners are unlinked whatever their code, pairs are
// written without the self-pairing rule, every listed node's condition value becomes its second
// given value; kinds 5 (code 2, values kept), 6 (code 2, re cos a and re sin a with
// a = periods 2 pi s + phase) and 7 (code 2, first value from re to im) use the position s of the
// node between the first and the last listed node (by distance).
void set_bcond_path_nodes(int kind, std::span<const std::int32_t> nodes,
                          std::span<const std::int32_t> partners, int partner_count, float re,
                          float im, float periods, float phase);

// The condition on every node strictly inside the polygon that belongs to an element of a
// superelement whose winding word is not 3; the periodic partners of the other nodes inside lose
// code and partner.
void set_bcond_interval_nodes(int kind, float re, float im, std::span<const float> px,
                              std::span<const float> py);

// 0 when the node belongs to an element of a superelement whose winding word is not 3, else 1.
int nod_on_plain_se(int node);

}  // namespace quelm::model
