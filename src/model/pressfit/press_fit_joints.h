// Press-fit joints: every node chain that separates two mechanically active superelements of
// different subregions belongs to the joint of that pair of subregions; joints that meet end
// to end along one line are merged. A joint carries the overlap (interference, metres) that
// the press-fit solutions close. The joints live in `mech_node_lists` (count `total`, node
// counts, node lists, overlaps in `values`) and the mechanical subregion list in
// `mech_se_lists` (`count`; `arrays[0]` the subregion keys, `arrays[1]` their numbers of active
// superelements, `arrays[2]` the first subregion of each joint; `lists` the superelements),
// both saved with the model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

inline constexpr int kMaxJoints = 64;
inline constexpr int kMaxMechSubregions = 64;
inline constexpr int kMaxJointNodes = 80000;
inline constexpr int kMaxMechSrSuperelements = 4000;

// Statuses of the joint search and of `set_overlap`.
inline constexpr int kJointsOk = 0;
inline constexpr int kNoJoint = 1;        // "No node chain found"
inline constexpr int kJointsTooMany = 2;  // a capacity of the joint records is exceeded

// Indices of the three arrays of `mech_se_lists`.
inline constexpr int kMechSrKey = 0;
inline constexpr int kMechSrSeCount = 1;
inline constexpr int kJointFirstSr = 2;

// What the search finds, in the order found (joint k and entry k from 0).
struct PressFitJoints {
  std::vector<std::int32_t> sr_keys;                 // mechanical subregion list
  std::vector<std::vector<std::int32_t>> sr_se;      // its active superelements
  std::vector<std::int32_t> first_sr;                // per joint
  std::vector<std::int32_t> pair_sr;                 // per joint: the other subregion
  std::vector<std::vector<std::int32_t>> nodes;      // per joint, without duplicates
};

// `find_press_fit_joints`: the search itself, with no side effect on the records. Returns
// kJointsOk, or kJointsTooMany with `message` naming the capacity.
int find_press_fit_joints(PressFitJoints& found, std::string& message);
// The two end nodes of joint j (0 for a ring, which has none).
void joint_end_nodes(const PressFitJoints& found, int j, std::int32_t& end1, std::int32_t& end2);
// `merge_press_fit_joints`: joint i goes into joint n (its nodes appended, duplicates
// dropped keeping the first occurrence); empty joints are removed, the later ones moving up.
void merge_press_fit_joints(int n, int i, PressFitJoints& found);

// `update_press_fit_joints`: finds the joints anew and stores them; a new joint takes the
// overlap of an old joint that holds all its nodes (the last such one), else 0. On a capacity
// error nothing is stored.
int update_press_fit_joints(std::string& message);

// `lua_set_overlap`: refreshes the joints, then gives the joint of the press-fit node nearest
// to (x, y) (metres; no distance limit, the first of equally near nodes) the overlap (metres)
// and marks its nodes. Status kNoJoint "No node chain found" when there is no joint.
int lua_set_overlap(float x, float y, float overlap, std::string& message);

// The stored joints.
int joint_count();
std::vector<std::int32_t> joint_nodes(int j);  // j from 0
float joint_overlap(int j);

}  // namespace quelm::model
