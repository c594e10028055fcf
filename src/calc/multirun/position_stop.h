// The stop test of the position loop of a multi-position run: a rotation ends after the
// position placed exactly at the end of its range, a linear movement after the position that
// follows the one that reached it, a run without a step after its first position.
#pragma once

namespace quelm::calc {

struct PositionStop {
  bool rotation = false, linear = false;
  int positions = 1;                   // planned positions
  double step = 0.0, step2 = 0.0;      // rad, or m along the two displacements
  double range = 0.0;                  // end of the range E (rad or m)
  bool reached = false;                // the end of the range was met
  bool after_next = false;             // linear: one more position, then stop
};

// At the end of a position: `next` is the angle (or position) of the next one and becomes E
// when a rotation reaches the end; `coordinate` is the distance of this position of a linear
// movement from its start; `placed_at_end` whether this position was placed at E. Returns true
// when the loop ends after this position.
bool position_stop_test(PositionStop& t, bool placed_at_end, double coordinate, double& next);

}  // namespace quelm::calc
