// Element order: first-order elements (three-node triangles, four-node quadrilaterals) raised
// to second order (six-node triangles, eight-node quadrilaterals, corner and middle nodes
// alternating).
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

// Raises the elements of the superelement to second order. `chains` receives the signed chain
// list of the superelement and `nchains` its length; with `nchains` 0 on entry, or without
// nodes in the model, nothing is done. An edge along a chain with a middle node takes that
// node, an edge shared with a second-order neighbour takes the neighbour's, any other edge a
// new node in its middle (with the code and mean potentials of its corners when both carry the
// same code of 2 or less). Status 3 when the nodes would pass the limit, else 0.
int def_higher_order_ele(int se, std::vector<std::int32_t>& chains, int& nchains);

}  // namespace quelm::model
