// Angle pairs (start and end angles of arcs or sectors, radians) brought into one turn.
#pragma once

#include <span>

namespace quelm::model {

// In place, for the pairs (values[0], values[1]), (values[2], values[3]), ...: when the values
// span 2 pi or more, each pair whose smaller angle lies 2 pi or more below the largest value
// is raised by whole turns (both angles) until it does not; then all values are shifted by
// whole turns until the reference angle (the smallest value after raising, else the largest)
// lies within [-2 pi, 2 pi].
void unwrap_angle_pairs(std::span<float> values);

}  // namespace quelm::model
