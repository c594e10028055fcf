// The sides of the press-fit joints and the pre-expansion of the first press-fit method: the
// subregion at the centroid of each joint (the part a closed joint encloses), the inner and
// outer subregions of every joint, the free thermal expansion of all nodes about the origin
// and the rigid alignment of each inner part until its joint nodes sit centred on their twins.
// Joint arrays are indexed from 0 (joint 1 at 0); the node shift is `mech_state().shift_x/y`.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quelm::model {

inline constexpr int kMaxJointSides = 5;

struct JointSides {
  std::array<std::int32_t, 64> centroid_sr{};  // 0: none
  std::array<std::int32_t, 64> inner_count{};
  std::array<std::array<std::int32_t, kMaxJointSides>, 64> inner{};
  std::array<std::int32_t, 64> outer_count{};
  std::array<std::array<std::int32_t, kMaxJointSides>, 64> outer{};
};

// `joint_centroid_sr`: fills `centroid_sr` (0 for a ring, a constrained joint in a
// cartesian model, or no element at the centroid).
void joint_centroid_sr(JointSides& sides);

// Status of `joint_sides` when a joint touches more subregions than the lists hold.
inline constexpr int kJointSidesTooMany = 3;

// `joint_sides`: the inner and outer subregions from the centroid subregions. Returns 0, or
// kJointSidesTooMany with a message naming the joint (nothing resolved then).
int joint_sides(JointSides& sides, std::string& message);

// `thermal_node_expansion`: clears the node shift and moves every node by its free thermal
// expansion (T - 20) alpha about the origin, averaged over all elements that hold it (inactive
// ones count with 0). Returns 1 when the active elements at a node differ in T or alpha,
// else 0.
int thermal_node_expansion();

// `align_joint_parts`: the expansion, then up to 99 passes that translate the inner part of
// every joint by the offset of its joint nodes' centroid from their twins' centroid, until the
// relative offset is at most 1e-6. Returns the status of the expansion (its warning is on the
// message line).
int align_joint_parts(const JointSides& sides);

}  // namespace quelm::model
