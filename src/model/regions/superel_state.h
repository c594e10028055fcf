// State of the superelement routines: the boundary-condition words, the quadrilateral setting
// of the mesh quality test, and the work lists of the mesh improvement and of the boundary
// node ring. The work lists are sized once, to the model limits, and kept between calls so
// that no call allocates.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

struct SuperelState {
  SuperelState();

  // 1 after the boundary-chain check has run; read and cleared by the boundary node list.
  std::int32_t bnd_chain_check_flag = 0;
  // Smallest accepted ratio of two neighbouring sides of a quadrilateral (mesh quality test).
  float quad_slim_ratio = 0.12f;
  // `move_outside`: 0 when the moving part lies inside the fixed part, 1 when outside.
  std::int32_t move_outside = 0;

  // Boundary node ring of the boundary-condition requests.
  std::vector<std::int32_t> bnd_list;

  // Diagonal swap: fixed mark per node key, active mark per element key, the element list of
  // the current pass and the queue of the next.
  std::vector<std::uint8_t> swap_fixed;
  std::vector<std::uint8_t> swap_active;
  std::vector<std::int32_t> swap_pass;
  std::vector<std::int32_t> swap_queue;

  // Node smoothing: node mark of the collection, state word per node key (-1 fixed, 1 movable
  // not yet moved, 0 moved), the movable nodes, the superelement outline.
  std::vector<std::uint8_t> smooth_mark;
  std::vector<std::int8_t> smooth_state;
  std::vector<std::int32_t> smooth_nodes;
  std::vector<std::int32_t> smooth_movable;
  std::vector<float> outline_x, outline_y;
};

// The superelement state of this run.
SuperelState& superel_state();

}  // namespace quelm::model
