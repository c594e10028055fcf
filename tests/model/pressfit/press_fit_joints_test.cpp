// The press-fit joints found from the mesh, their merge, the carry-over of their overlaps and
// the overlap set at a point.
#include "model/pressfit/press_fit_joints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/materials/mech_model_data.h"
#include "model/materials/mech_therm_data.h"

namespace quelm::model {
namespace press_fit_joints_test {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;

// A superelement of modulus `e` in subregion `sr` (0: none), bounded by the chains.
int region(int sr, float e, std::vector<std::int32_t> chains) {
  int se = add_se();
  db().se_table.e_modul[static_cast<std::size_t>(se)] = e;
  writ_se_ndchn(se, chains);
  if (sr > 0) {
    add_se_to_sr(sr, se);
    SeFields f;
    read_se(kByKey, se, f);
    f.srkey = sr;
    rewr_se(se, f);
  }
  return se;
}

int subregion() {
  int key = 0;
  nxt_srkey(key);
  writ_sr(key, SrFields{});
  return key;
}

// A triangle of the superelement over the nodes, so that the nodes see each other.
void triangle(int se, int a, int b, int c) { add_element(1, se, {a, b, c}); }

std::vector<std::int32_t> sorted(std::vector<std::int32_t> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Two blocks side by side along x, [0, 1] and [1, 2] (metres), sharing the chain from (1, 0)
// to (1, 1); the left in subregion `left_sr`, the right in `right_sr`.
struct TwoBlocks {
  int p00, p10, p11, p01, p20, p21;
  int shared, left_outer, right_outer;
  int left, right;
};

TwoBlocks two_blocks(int left_sr, int right_sr, float left_e = 2e11f, float right_e = 2e11f) {
  TwoBlocks b{};
  b.p00 = add_node(0, 0);
  b.p10 = add_node(1, 0);
  b.p11 = add_node(1, 1);
  b.p01 = add_node(0, 1);
  b.p20 = add_node(2, 0);
  b.p21 = add_node(2, 1);
  b.shared = add_chain(b.p10, b.p11);
  b.left_outer = add_chain(b.p11, b.p00);
  b.right_outer = add_chain(b.p21, b.p10);
  b.left = region(left_sr, left_e, {b.shared, b.left_outer});
  b.right = region(right_sr, right_e, {-b.shared, b.right_outer});
  triangle(b.left, b.p00, b.p10, b.p11);
  triangle(b.right, b.p10, b.p20, b.p11);
  return b;
}

TEST(PressFitJoints, OnlyAChainBetweenActiveRegionsOfTwoSubregionsMakesAJoint) {
  struct Case {
    const char* name;
    bool same_subregion;
    float right_e;
    int joints;
  };
  const Case cases[] = {
      {"two active subregions", false, 2e11f, 1},
      {"one subregion", true, 2e11f, 0},
      {"beside a region of modulus 0", false, 0.0f, 0},
  };
  for (const Case& c : cases) {
    reset_state();
    const int a = subregion(), b = c.same_subregion ? a : subregion();
    const TwoBlocks blocks = two_blocks(a, b, 2e11f, c.right_e);
    PressFitJoints found;
    std::string message;
    ASSERT_EQ(find_press_fit_joints(found, message), kJointsOk) << c.name;
    ASSERT_EQ(static_cast<int>(found.nodes.size()), c.joints) << c.name;
    if (c.joints == 1) {
      // The outer chains (one superelement each) add nothing; the shared chain its ends.
      EXPECT_EQ(found.nodes[0], (std::vector<std::int32_t>{blocks.p10, blocks.p11})) << c.name;
      EXPECT_EQ(found.first_sr[0], a) << c.name;
    }
    // Every subregion with an active superelement is listed, whatever the joints.
    EXPECT_EQ(found.sr_keys.front(), a) << c.name;
  }
}

TEST(PressFitJoints, AllChainsBetweenTwoSubregionsFormOneJointWhicheverSideComesFirst) {
  const int a = subregion(), b = subregion();
  const TwoBlocks blocks = two_blocks(a, b);
  // A second shared chain above, (1, 1) to (1, 2), whose superelements come in the other order.
  const int p12 = add_node(1, 2), p02 = add_node(0, 2), p22 = add_node(2, 2);
  const int upper = add_chain(blocks.p11, p12);
  const int right = region(b, 2e11f, {upper, add_chain(p12, p22)});
  const int left = region(a, 2e11f, {-upper, add_chain(p02, p12)});
  triangle(right, blocks.p11, p22, p12);
  triangle(left, blocks.p11, p12, p02);
  PressFitJoints found;
  std::string message;
  ASSERT_EQ(find_press_fit_joints(found, message), kJointsOk);
  ASSERT_EQ(found.nodes.size(), 1u);
  EXPECT_EQ(found.nodes[0], (std::vector<std::int32_t>{blocks.p10, blocks.p11, p12}));
}

// Joint 1 from P = (1.5, 1) to Q = (1, 0) between subregions a and b; joint 2 from P to
// R = (2, 0) between c and b: they share P, and Q and R lie on one radial line when `aligned`.
struct TwoJoints {
  int p, q, r;
};

TwoJoints two_joints(bool aligned) {
  const int a = subregion(), b = subregion(), c = subregion();
  TwoJoints j{};
  j.p = add_node(1.5f, 1.0f);
  j.q = add_node(1.0f, 0.0f);
  j.r = aligned ? add_node(2.0f, 0.0f) : add_node(2.0f, 0.5f);
  const int first = add_chain(j.p, j.q), second = add_chain(j.p, j.r);
  const int left = region(a, 2e11f, {first});
  const int middle = region(b, 2e11f, {-first, -second});
  const int right = region(c, 2e11f, {second});
  const int apex = add_node(1.5f, 3.0f);
  triangle(left, j.q, j.p, add_node(0.5f, 1.0f));
  triangle(middle, j.q, j.r, j.p);
  triangle(right, j.r, apex, j.p);
  return j;
}

TEST(PressFitJoints, JointsMeetingEndToEndOnOneRadialLineBecomeTheLowerJoint) {
  for (bool aligned : {true, false}) {
    reset_state();
    const TwoJoints j = two_joints(aligned);
    PressFitJoints found;
    std::string message;
    ASSERT_EQ(find_press_fit_joints(found, message), kJointsOk);
    if (aligned) {
      ASSERT_EQ(found.nodes.size(), 1u);
      EXPECT_EQ(sorted(found.nodes[0]), sorted({j.p, j.q, j.r}));
    } else {
      ASSERT_EQ(found.nodes.size(), 2u);
    }
  }
}

TEST(PressFitJoints, ARingHasNoEndNodesAndIsNeverMerged) {
  // A triangle region inside a ring of three regions of one subregion: the inner boundary is
  // one closed joint.
  const int inner = subregion(), outer = subregion();
  const int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1);
  const int ab = add_chain(a, b), bc = add_chain(b, c), ca = add_chain(c, a);
  const int core = region(inner, 2e11f, {ab, bc, ca});
  triangle(core, a, b, c);
  const int ring = region(outer, 2e11f, {-ab, -bc, -ca});
  const int far = add_node(5, 5);
  triangle(ring, a, far, b);
  PressFitJoints found;
  std::string message;
  ASSERT_EQ(find_press_fit_joints(found, message), kJointsOk);
  ASSERT_EQ(found.nodes.size(), 1u);
  std::int32_t end1 = -1, end2 = -1;
  joint_end_nodes(found, 0, end1, end2);
  EXPECT_EQ(end1, 0);
  EXPECT_EQ(end2, 0);
}

TEST(PressFitJoints, TooManyMechanicalSubregionsAreAnOrderlyError) {
  for (int k = 0; k <= kMaxMechSubregions; ++k) region(subregion(), 2e11f, {});
  PressFitJoints found;
  std::string message;
  EXPECT_EQ(find_press_fit_joints(found, message), kJointsTooMany);
  EXPECT_EQ(message, "More than 64 mechanical subregions");
  std::string set_message;
  EXPECT_EQ(lua_set_overlap(0, 0, 1e-4f, set_message), kJointsTooMany);
  EXPECT_EQ(joint_count(), 0);
}

TEST(SetOverlap, WithoutAJointNothingIsStoredAndTheResultsAreInvalid) {
  const int a = subregion();
  two_blocks(a, a);
  mech_state().results_valid = 1;
  std::string message;
  EXPECT_EQ(lua_set_overlap(0, 0, 1e-4f, message), kNoJoint);
  EXPECT_EQ(message, "No node chain found");
  EXPECT_EQ(joint_count(), 0);
  EXPECT_EQ(mech_state().results_valid, 0);
}

TEST(SetOverlap, TheJointOfTheNearestNodeTakesItTheFirstOfEquallyNearOnes) {
  const TwoJoints j = two_joints(false);  // two joints sharing P
  std::string message;
  // P belongs to both: the first joint wins.
  ASSERT_EQ(lua_set_overlap(1.5f, 1.0f, 1e-4f, message), kJointsOk);
  ASSERT_EQ(joint_count(), 2);
  EXPECT_EQ(joint_overlap(0), 1e-4f);
  EXPECT_EQ(joint_overlap(1), 0.0f);
  // Far away beyond R: no distance limit.
  ASSERT_EQ(lua_set_overlap(200.0f, 50.0f, 2e-4f, message), kJointsOk);
  EXPECT_EQ(joint_overlap(0), 1e-4f);
  EXPECT_EQ(joint_overlap(1), 2e-4f);
  (void)j;
}

TEST(SetOverlap, AJointKeepsItsOverlapUnlessItGainedNodes) {
  const int a = subregion(), b = subregion();
  const TwoBlocks blocks = two_blocks(a, b);
  std::string message;
  ASSERT_EQ(lua_set_overlap(1.0f, 0.5f, 1e-4f, message), kJointsOk);
  // Found again unchanged: kept.
  ASSERT_EQ(update_press_fit_joints(message), kJointsOk);
  EXPECT_EQ(joint_overlap(0), 1e-4f);
  // The joint gains a node: it starts again at 0.
  const int p12 = add_node(1, 2), p22 = add_node(2, 2);
  const int upper = add_chain(blocks.p11, p12);
  triangle(region(a, 2e11f, {upper}), blocks.p11, p12, add_node(0, 2));
  triangle(region(b, 2e11f, {-upper}), blocks.p11, p22, p12);
  ASSERT_EQ(update_press_fit_joints(message), kJointsOk);
  ASSERT_EQ(joint_count(), 1);
  EXPECT_EQ(joint_overlap(0), 0.0f);
  // Give it an overlap, then let it lose that node again: kept.
  ASSERT_EQ(lua_set_overlap(1.0f, 1.5f, 3e-4f, message), kJointsOk);
  db().se_table.e_modul[static_cast<std::size_t>(db().se_table.hwm)] = 0.0f;
  ASSERT_EQ(update_press_fit_joints(message), kJointsOk);
  EXPECT_EQ(joint_nodes(0), (std::vector<std::int32_t>{blocks.p10, blocks.p11}));
  EXPECT_EQ(joint_overlap(0), 3e-4f);
}

TEST(SetOverlap, TheJointsAndTheMechanicalSubregionsAreStoredInTheSavedLists) {
  const int a = subregion(), b = subregion();
  const TwoBlocks blocks = two_blocks(a, b);
  std::string message;
  ASSERT_EQ(lua_set_overlap(1.0f, 0.5f, 1e-4f, message), kJointsOk);
  const MechNodeLists& joints = *state().model.mech_nodes;
  EXPECT_EQ(joints.total, 1);
  EXPECT_EQ(joints.counts[0], 2);
  EXPECT_EQ(joints.entry(0, 0), blocks.p10);
  EXPECT_EQ(joints.entry(0, 1), blocks.p11);
  EXPECT_EQ(joints.values[0], 1e-4f);
  const MechSeLists& lists = *state().model.mech_se;
  EXPECT_EQ(lists.count, 2);
  EXPECT_EQ(lists.arrays[kMechSrKey][0], a);
  EXPECT_EQ(lists.arrays[kMechSrKey][1], b);
  EXPECT_EQ(lists.arrays[kMechSrSeCount][0], 1);
  EXPECT_EQ(lists.lists[1][0], blocks.right);
  EXPECT_EQ(lists.arrays[kJointFirstSr][0], a);
}

}  // namespace
}  // namespace press_fit_joints_test
}  // namespace quelm::model
