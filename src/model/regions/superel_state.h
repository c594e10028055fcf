// State of the superelement routines: the boundary-condition words, the quadrilateral setting
// of the mesh quality test, and the work lists of the mesh improvement and of the boundary
// node ring. The work lists of the mesh improvement are sized to the model limits by the first
// call that uses them (`size_once`) and kept between calls, so that no later call allocates; a
// run that improves no mesh (most runs, and every new state of the tests) holds none of them.
// The boundary node ring grows to the longest ring asked for and keeps that room.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

struct SuperelState {
  SuperelState();
  // Sizes the work lists of the diagonal swap and the node smoothing (the marks per node and
  // element key all zero, the lists with room for every node or element); once.
  void size_once();

  // 1 after the boundary-chain check has run; read and cleared by the boundary node list.
  std::int32_t bnd_chain_check_flag = 0;
  // Smallest accepted ratio of two neighbouring sides of a quadrilateral (mesh quality test).
  float quad_slim_ratio = 0.12f;
  // `move_outside`: 0 when the moving part lies inside the fixed part, 1 when outside.
  std::int32_t move_outside = 0;

  // Boundary node ring of the boundary-condition requests.
  std::vector<std::int32_t> bnd_list;
  // The boundary-condition requests refused so far and the words of the last refusal
  // (`BcondRefusalWatch`).
  long bcond_refusals = 0;
  std::string last_bcond_refusal;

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

  // The cycles of node chains that walks of the loop search closed, one after another: signed
  // chain keys and start nodes' coordinates in walk order, and where each cycle begins and how
  // long it is. `at` gives per walking state (2 chain + 1 when walked forwards) one more than
  // its position, 0 for none. Valid for the tables they were walked on (`tables`, see
  // se_cycles.cpp); a walk from any chain of a cycle in its direction goes round the same one.
  struct ClosedWalks {
    const void* db = nullptr;
    std::uint64_t tables[6] = {};
    std::vector<std::int32_t> chains, begin, length, owner, at;
    std::vector<float> x, y;
    // Per chain key the midpoint of its chord, for the same tables (when `midpoints`).
    bool midpoints = false;
    std::vector<double> mid_x, mid_y;
  };
  ClosedWalks closed_walks;
};

// The superelement state of this run.
SuperelState& superel_state();

}  // namespace quelm::model
