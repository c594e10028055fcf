// The overlap test after nodes were moved: whether any two node chains, taken as the straight
// segments between their end nodes, cross each other.
#pragma once

namespace quelm::model {

// `check_ndchn_crossing`: 1 when no two node chains cross, 0 when two do. Chains that share an
// end node are not compared; a pair whose boxes (each widened by 1 % of its larger coordinate
// extent) do not overlap is skipped. A crossing is a point inside both segments: an end that
// only touches another chain is not one.
int check_ndchn_crossing();

}  // namespace quelm::model
