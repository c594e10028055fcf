// The records of a press-fit run beside the joints: the node held fixed per joint by the
// second method, the nodes at which the extended calculation opened each joint, the node
// counts of the last splits, and the twins the splits made. None of them is saved with the
// model; the twin list tells the split's twins from periodic partners of the field solution.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quelm::model {

struct PressFitRun {
  // `joint_fixed_node`: per joint (from 0) the node held fixed (code 1) during that joint's
  // pass of the second method; 0 none.
  std::array<std::int32_t, 64> fixed_node{};
  // `joint_open_count` / `joint_open_nodes`: per joint the nodes at which it opened, in the
  // order of opening.
  std::array<std::vector<std::int32_t>, 64> open_nodes;
  // Per joint the nodes left under tension by a calculation that opens whole joints only.
  std::array<std::int32_t, 64> tension_nodes{};
  // `split_node_count`: the node counts of the last split of type 1 and of type 2. Not kept in
  // the model file: its layout has no place for them, and no calculation reads them back (the
  // split itself never outlives the run that made it).
  std::array<std::int32_t, 2> split_node_count{};
  // The twins of the splits since the last `clear_twins`: (new node, old node) in the order
  // made.
  struct Twin {
    std::int32_t made = 0;
    std::int32_t old = 0;
  };
  std::vector<Twin> twins;

  void clear_open_nodes();
  void clear_fixed_nodes() { fixed_node.fill(0); }
  void clear_twins() { twins.clear(); }
};

PressFitRun& press_fit_run();

}  // namespace quelm::model
