// The gaps of node chains built from imported geometry: a chain end that no other chain uses
// is joined to the nearest end node of another chain within a tolerance from the model's
// extent and the pick distance; short dangling chains that cannot be joined go, and then the
// duplicate chains and those whose two end nodes nearly coincide.
#pragma once

namespace quelm::model {

// `close_ndchn_gaps` (`tidy_cad_ndchn`): the caller passes 1 (the node chains). Nothing with
// fewer than two chains or without an open chain end. A re-linked chain keeps its
// orientation (the sign of its end keys).
void close_ndchn_gaps(int which);

}  // namespace quelm::model
