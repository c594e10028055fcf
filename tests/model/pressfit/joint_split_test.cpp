// The joint mesh split, the sides of the joints and the thermal pre-expansion of the nodes.
#include "model/pressfit/joint_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_room.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "model/materials/mech_model_data.h"
#include "model/materials/mech_therm_data.h"
#include "model/pressfit/joint_sides.h"
#include "model/pressfit/press_fit_joints.h"
#include "model/pressfit/press_fit_run.h"

namespace quelm::model {
namespace joint_split_test {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;

int subregion() {
  int key = 0;
  nxt_srkey(key);
  writ_sr(key, SrFields{});
  return key;
}

int region(int sr, std::vector<std::int32_t> chains, float temperature = 20.0f) {
  int se = add_se();
  db().se_table.e_modul[static_cast<std::size_t>(se)] = 2e11f;
  db().se_table.expansion[static_cast<std::size_t>(se)] = 1e-5f;
  db().se_table.temperature[static_cast<std::size_t>(se)] = temperature;
  writ_se_ndchn(se, chains);
  add_se_to_sr(sr, se);
  SeFields f;
  read_se(kByKey, se, f);
  f.srkey = sr;
  rewr_se(se, f);
  return se;
}

// Two triangles side by side in subregions of their own, joined along (1, 0) - (1, 1): the
// left (0, 0), (1, 0), (1, 1), the right (1, 0), (2, 0), (1, 1). The outer loop holds both
// joint nodes.
struct Blocks {
  int p00, p10, p11, p20;
  int left_se, right_se, left, right;
};

Blocks blocks(float right_temperature = 20.0f) {
  Blocks b{};
  b.p00 = add_node(0, 0);
  b.p10 = add_node(1, 0);
  b.p11 = add_node(1, 1);
  b.p20 = add_node(2, 0);
  const int bottom_left = add_chain(b.p00, b.p10), bottom_right = add_chain(b.p10, b.p20);
  const int slope = add_chain(b.p20, b.p11), top = add_chain(b.p11, b.p00);
  const int shared = add_chain(b.p10, b.p11);
  b.left_se = region(subregion(), {bottom_left, shared, top});
  b.right_se = region(subregion(), {bottom_right, slope, -shared}, right_temperature);
  b.left = add_element(1, b.left_se, {b.p00, b.p10, b.p11});
  b.right = add_element(1, b.right_se, {b.p10, b.p20, b.p11});
  std::string message;
  EXPECT_EQ(update_press_fit_joints(message), kJointsOk) << message;
  return b;
}

TEST(JointSplit, OtherSideMovesToTwinsWhichCarryTheNegativeCodeOnTheOuterBoundary) {
  const Blocks b = blocks();
  ASSERT_EQ(joint_count(), 1);
  const int nodes_before = get_numnd();
  std::string message;
  ASSERT_EQ(split_joint_mesh(1, 1, message), kSplitOk) << message;
  EXPECT_EQ(get_numnd(), nodes_before + 2);
  const NodTable& nt = db().nod_table;
  // The first entry of the subregion list is the left block: it keeps the old nodes.
  EXPECT_EQ(test::element_nodes(b.left), (std::vector<std::int32_t>{b.p00, b.p10, b.p11}));
  const std::vector<std::int32_t> right = test::element_nodes(b.right);
  for (int old : {b.p10, b.p11}) {
    const int twin = nt.per_nd[static_cast<std::size_t>(old)];
    ASSERT_GT(twin, 0);
    EXPECT_EQ(nt.per_nd[static_cast<std::size_t>(twin)], old);
    EXPECT_EQ(nt.bc[static_cast<std::size_t>(twin)], -kJointCodeFirst);  // on the outer loop
    EXPECT_EQ(nt.bc[static_cast<std::size_t>(old)], 0);
    EXPECT_NE(std::find(right.begin(), right.end(), twin), right.end());
  }
  EXPECT_EQ(press_fit_run().twins.size(), 2u);
  EXPECT_EQ(press_fit_run().split_node_count[0], 2);
}

TEST(JointSplit, JointOfOneNodeOrNumberOutsideIsRefusedAndNothingChanges) {
  blocks();
  state().model.mech_nodes->counts[0] = 1;
  const int nodes_before = get_numnd();
  std::string message;
  EXPECT_EQ(split_joint_mesh(1, 1, message), kSplitFewNodes);
  EXPECT_EQ(message, "Joint 1 has less than 2 nodes");
  EXPECT_EQ(split_joint_mesh(2, 1, message), kSplitBadJoint);
  EXPECT_EQ(get_numnd(), nodes_before);
}

// A joint whose twins the node table has no room for is not split, the table named. Before, the
// twins took node keys without asking until the integrity stop of NXT_NKEY ended the program.
TEST(JointSplit, AJointTheNodeTableHasNoRoomForIsRefusedAndNothingChanges) {
  blocks();
  test::fill_nodes(1, -0.5f, -0.9f);
  const test::ModelPrint before = test::model_print();
  std::string message;
  EXPECT_EQ(split_joint_mesh(1, 1, message), kStatusModelLimit);
  EXPECT_EQ(message, "Joint 1 not split: Model limit reached: nodes (80000 at most, 79999 in use)");
  EXPECT_EQ(test::model_print(), before);
  EXPECT_TRUE(press_fit_run().twins.empty());
}

TEST(JointSides, NodeOfOneActiveAndOneInactiveElementGetsHalfTheExpansion) {
  const Blocks b = blocks(120.0f);
  // The left block out of the mechanical model: (1, 0) lies in one active element of two.
  db().se_table.e_modul[static_cast<std::size_t>(b.left_se)] = 0.0f;
  const float x10 = db().nod_table.x[static_cast<std::size_t>(b.p10)];
  EXPECT_EQ(thermal_node_expansion(), 0);
  const MechState& ms = mech_state();
  EXPECT_NEAR(ms.node_shift_x(b.p10), 0.5 * 100.0 * 1e-5 * x10, 1e-9);
  EXPECT_NEAR(ms.node_shift_x(b.p20), 100.0 * 1e-5 * 2.0, 1e-9);
  EXPECT_EQ(ms.node_shift_x(b.p00), 0.0f);
  // Two active elements of different temperatures at one node are reported.
  db().se_table.e_modul[static_cast<std::size_t>(b.left_se)] = 2e11f;
  EXPECT_EQ(thermal_node_expansion(), 1);
}

TEST(JointSides, JointOnTheOuterBoundaryOfACartesianModelHasNoCentroidSubregion) {
  const Blocks b = blocks();
  // The joint's end (1, 0) held: it lies on a symmetry line.
  db().nod_table.bc[static_cast<std::size_t>(b.p10)] = 1;
  JointSides sides;
  joint_centroid_sr(sides);
  EXPECT_EQ(sides.centroid_sr[0], 0);
  std::string message;
  EXPECT_EQ(joint_sides(sides, message), 0);
  EXPECT_EQ(sides.inner_count[0], 0);
}

}  // namespace
}  // namespace joint_split_test
}  // namespace quelm::model
