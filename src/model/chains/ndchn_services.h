// Node-chain services for other subsystems: the chain a segment crosses first, a run of short
// chains between two nodes, the box of the chain ends and the outer-boundary test as a yes/no
// answer.
#pragma once

namespace quelm::model {

// The chain whose chord S-E the segment from (x1, y1) to (x2, y2) crosses nearest to (x1, y1)
// (a touch at an end counts): node_a := S, node_b := E, none := 0; none := 1 when no chord is
// crossed. Without node chains all three stay as they were.
void find_ndchn_crossing(float x1, float y1, float x2, float y2, int& node_a, int& node_b,
                         int& none);

// Joins the nodes node_a at (x1, y1) and node_b at (x2, y2) by a straight run of chains: with
// mode < 2 and dist > 0, NINT(L / dist + 0.1) nodes clamped to 2..5 (the inner ones new, at
// equal steps), else one chain and mode := 2. Each piece gets its middle node when the model's
// chains carry them. A run the node or node-chain table has no room for is not laid: the
// refusal is counted for ChainRoomWatch, and the caller puts the model back.
void add_short_ndchn(float x1, float y1, float x2, float y2, int node_a, int node_b, float dist,
                     int& mode);

// Box of the start and end nodes of all chains; all 0 without chains.
void ndchn_extent(float& xmin, float& ymin, float& xmax, float& ymax);

// Runs the outer-boundary check (check only) with the mesh-defined word as its status and
// answers flag 1 when it reports a fault (status 0) or fewer than two chains, else 0. With a
// flag of 0 or more on entry the mesh-defined word is set back to 1 after a fault; with a
// negative flag it keeps the check's status.
void test_boundary_chains(int& flag);

// `real_to_node_count`: the node count of a chain of x steps: 1 when |x| <= 0.5, else the
// nearest integer of |x|, one more when |x| lies at or above the half step beyond it.
int real_to_node_count(float x);

// `min_node_distance`: the smallest distance between the two end nodes of a chain record over
// all node chains, into `min_node_distance` of the node-chain state (1e20 without chains).
void min_node_distance();

// `ndchn_order_fixup`: after single superelements changed their element order, the chain order
// flag is brought up to date and the chains of the loop around the node farthest from the
// origin are drawn again.
void ndchn_order_fixup();

}  // namespace quelm::model
