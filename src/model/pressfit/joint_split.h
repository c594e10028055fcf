// The joint mesh split: every node of a press-fit joint gets a twin at its position; the
// elements of the joint's own mechanical subregion entry keep the old nodes, every other
// element at the joint moves to the twins. The twin carries the contact code (8 for type 1,
// 9 for type 2; negative at a node of the model's outer boundary loop) and both nodes name
// each other as partner; the pair is also appended to the run's twin list. The split works on
// the model in memory; the callers keep the unsplit model and put it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quelm::model {

// Statuses of the split (the message names the joint).
inline constexpr int kSplitOk = 0;
inline constexpr int kSplitBadJoint = -1;   // joint number outside 0..joint_count
inline constexpr int kSplitNoLoop = -7;     // "No outer boundary loop for joint <i>"
inline constexpr int kSplitFewNodes = -9;   // "Joint <i> has less than 2 nodes"

// `split_joint_mesh`: joint 0 splits every joint 1..joint_count in turn with type 1 (the type
// is not read); 1 <= joint <= joint_count splits that joint with the type (1 or 2). Joint
// numbers from 1. Returns kSplitOk, or the status of the first joint that could not be split
// (the later joints are still split) with `message` naming it.
int split_joint_mesh(int joint, int type, std::string& message);

// `split_joint_nodes`: the split of joint i (from 1) whose own side is the listed
// superelements. Returns kSplitOk, kSplitNoLoop, kSplitFewNodes (fewer than `min_nodes`,
// or no node; nothing changed then) or kStatusModelLimit (db_room.h) when the node table has
// no room for the twins ("Joint 2 not split: Model limit reached: nodes (80000 at most, 79990
// in use)"; nothing changed). The extended calculation splits single opened nodes.
int split_joint_nodes(std::span<const std::int32_t> superelements, int joint, int type,
                      std::string& message, std::size_t min_nodes = 2);
// The split of one joint with its own mechanical subregion entry (as split_joint_mesh for one
// joint), taking joints of `min_nodes` nodes.
int split_one_joint(int joint, int type, std::string& message, std::size_t min_nodes);

}  // namespace quelm::model
