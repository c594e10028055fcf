// Middle nodes of node chains in second-order models.
#pragma once

namespace quelm::model {

// When the node chains are of second order (`ndchn_order_flag` 2.0 or more): a new node in the
// middle of the two nodes (at the mean radius and mean angle in the polar system or when the
// first key is negative, that is on an arc about the origin), returning its key; otherwise 0.
int make_ndchn_mid_node(int first, int second);

}  // namespace quelm::model
