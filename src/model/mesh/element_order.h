// Element order: first-order elements (three-node triangles, four-node quadrilaterals) raised
// to second order (six-node triangles, eight-node quadrilaterals, corner and middle nodes
// alternating) and back, per superelement and for the whole mesh.
//
// A node chain is one boundary segment; in a second-order mesh the middle node of an element
// edge on a chain is the chain's middle node.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace quelm::model {

// The middle nodes to delete after a lowering, each once, at most one per node of the model.
class NodeRemovalList {
 public:
  // Adds the node unless it is listed; false when the list is full.
  bool add(std::int32_t node);
  const std::vector<std::int32_t>& nodes() const { return nodes_; }
  int size() const { return static_cast<int>(nodes_.size()); }

 private:
  std::vector<std::int32_t> nodes_;
  std::unordered_set<std::int32_t> listed_;
};

// Raises the elements of the superelement to second order. `chains` receives the signed chain
// list of the superelement and `nchains` its length; with `nchains` 0 on entry, or without
// nodes in the model, nothing is done. New middle nodes lie in the middle of their edge (on the
// arc about the origin for an edge along an arc); they take the boundary code and the mean
// potentials of the two corners when both carry the same code of 2 or less. Status 3, with
// the message on the message line and nothing changed, when the nodes would pass the limit;
// otherwise 0 (also when the superelement holds second-order elements already: they stop the
// conversion).
[[nodiscard]] int def_higher_order_ele(int se, std::vector<std::int32_t>& chains, int& nchains);

// Lowers the elements of the superelement to first order: each is written again, under a new
// key, with its corners only; the middle nodes of its elements and chains go to the removal
// list and the chains lose them. Status 3 when the removal list is full, else 0.
[[nodiscard]] int def_lower_order_ele(int se, std::vector<std::int32_t>& chains, int& nchains,
                                      NodeRemovalList& removed);

// The mesh menu's change of the element order of the whole mesh: every superelement is raised
// or lowered, the node chains get or lose their middle nodes, the middle nodes no longer used
// are deleted, and after a raise the middle nodes of the outer boundary get their codes.
void change_ele_order();

// Boundary codes for the middle nodes of the chains of the model's outer boundary: the code of
// the chain's start node when it is 2 or less; for periodic codes (3 and above) the middle
// node is paired with the middle node of the chain whose end nodes are the periodic partners
// of its own (the first of the two gets the code and the partner link, the second the link
// back and code 0).
void set_mid_node_bcond();

}  // namespace quelm::model
