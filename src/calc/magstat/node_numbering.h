// Numbering of the unknowns of a real-valued field solution and the axis check of the r-z
// models.
//
// Node constraint codes are taken modulo 5 (except the test of code 0): 0 free (potential
// cleared), a nonzero multiple of 5 free (potential kept), 1 zero potential, 2 given potential,
// 3 anti-periodic and 4 periodic to the partner node.
#pragma once

namespace quelm::calc {

// Status of `set_bc_nodes` when the periodic pair list (35000 pairs) is full.
inline constexpr int kPairListFull = 1;
// Status of `set_bc_nodes` when an element of a superelement runs clockwise round its area
// (turned inside out): left out of the list it would leave a hole in the field, so every such
// element is shown red and the solution refuses the model as it refuses a distorted element
// (the lists are complete otherwise).
inline constexpr int kTurnedElement = 2;

// `set_bc_nodes`: numbers the free nodes in node-table order (equation number in the node
// record, node key per equation in `static_field().eq_node`), clears the potentials of the
// nodes with code 0, gives every periodic node with a partner the partner's equation and lists
// it as a pair (signed negative for code 3), and lists every element of area above 1e-18 that
// has a superelement, with its area, in the element list of the solution. Returns 0, or
// kPairListFull (then `ele_count` and `nn` are not written and the element list is unchanged),
// or kTurnedElement.
[[nodiscard]] int set_bc_nodes(int& ele_count, int& nn);

// `check_node_rco`: in an r-z model, nodes with a radius at or left of the axis. Nodes on the
// axis are moved to 0.000999 times the smallest positive radius; nodes with a negative radius
// only when the user agrees to "Nodes have neg. R-Co, shift to 0" (the unattended answer is
// No; the refused nodes are marked). Returns 0 to go on, 1 when negative radii were left in
// place. Outside r-z models returns `status` unchanged.
[[nodiscard]] int check_node_rco(int status);

}  // namespace quelm::calc
