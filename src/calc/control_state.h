// The control state of the program: the words that steer picking and the kind of problem.
#pragma once

namespace quelm::calc {

struct ControlState {
  // The pick distance: the search radius for a node or an element at a point.
  float max_dist = 0.012f;
  // The problem type: 0 magnetostatic, 1 electrostatic, 2 time-harmonic, 3 transient,
  // 4 mechanical, 5 thermal.
  int problem_type = 0;
};

}  // namespace quelm::calc
