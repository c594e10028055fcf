// The records of the mechanical solution: the local direction of every node, the equation
// numbering and element list of the last mechanical numbering, the press-fit contact pairs,
// and the results (global x/y displacements and joint forces per node key). Arrays indexed by
// node key are sized for every key (0 unused); they take their memory on first use.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::calc {

struct MechRecords {
  // `mech_node_dir`: the unit vector (cos, sin) of each node's first degree of freedom; the
  // second acts along (-sin, cos).
  std::vector<double> dir_cos, dir_sin;
  // `eq_node_list`: the node of each equation (index = equation number from 1).
  std::vector<std::int32_t> eq_node;
  int ndof = 0;
  // `active_ele_list`: the elements of the mechanical model with their areas (m^2).
  std::vector<std::int32_t> ele_keys;
  std::vector<float> ele_areas;
  // `contact_pair_list`: press-fit node, partner, prescribed closure along the normal (m).
  struct ContactPair {
    std::int32_t node = 0;
    std::int32_t partner = 0;
    float closure = 0.0f;
  };
  std::vector<ContactPair> pairs;
  // `mech_displacement` (m) and `joint_force` (N/m), x and y per node key.
  std::vector<float> displ_x, displ_y;
  std::vector<float> joint_x, joint_y;
  // What the last contact iteration did: passes, final error, converged.
  int contact_passes = 0;
  double contact_error = 0.0;
  bool contact_converged = true;

  // Sizes the per-node arrays for every node key (kept values stay).
  void size_node_arrays();
};

MechRecords& mech_records();

}  // namespace quelm::calc
