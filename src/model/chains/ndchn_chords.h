// Node chains taken as the straight chords between their start and end nodes.
#pragma once

namespace quelm::model {

// The chord that the segment (x1, y1)-(x2, y2) crosses (inside both) nearest to its start:
// its start and end node keys. Returns 0 when one was found, 1 when no chord is crossed or the
// model has no node chains.
int collect_ndchn_ends(double x1, double y1, double x2, double y2, int& node1, int& node2);

}  // namespace quelm::model
