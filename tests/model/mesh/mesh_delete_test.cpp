/*
 * These tests delete the mesh of single superelements from a square inside a square and check what
 * is left standing. del_se_mesh hands back no status, so the outcome is read from the model: the
 * node and element counts, the point search through se_at, and the control word that marks the
 * mesh as complete. Keys are looked up by a point before the deletion, because afterwards the
 * point finds nothing. The last test covers the infinite layer, which is recognised by a negated
 * superelement link and deleted only after a question.
 */
#include "model/mesh/mesh_delete.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh_model_helpers.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"

namespace quelm::model {
namespace {

using test::se_at;

TEST(MeshDeletion, KeyZeroDoesNothing) {
  test::square_in_square();
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  const int elements = get_numel();
  del_se_mesh(0);
  EXPECT_EQ(get_numel(), elements);
}

TEST(MeshDeletion, SecondOrderMeshKeepsTheChainMiddleNodesAndLosesTheInnerOnes) {
  control().coord_system = kCoordCartesian;
  test::square_in_square();
  int status = 0;
  status = mesh_se_short(0.05f, 0.05f).code;
  ASSERT_EQ(status, 0);
  std::string message;
  ASSERT_EQ(se_to_second_order_at(0.05f, 0.05f, message), 0);
  const int se = se_at(0.05f, 0.05f);
  std::vector<std::int32_t> mids;
  ASSERT_EQ(get_se_mid_nodes(se, mids), 16);
  const int chain_nodes = 16 + 16;  // corners and middle nodes of the 16 boundary chains
  // The outer chains have no middle nodes yet, as only the inner region was meshed and raised to
  // second order. That leaves 32 + 40 = 72 nodes after the deletion.
  const int frame_nodes = 40;       // the outer square's chain nodes
  // Without inner nodes beforehand, the equal count after the deletion would prove nothing.
  EXPECT_GT(get_numnd(), chain_nodes + frame_nodes);
  // Set by hand, so that the 0 found later can only come from the deletion.
  control().ctrl_word_block.set_integer(kWordMeshComplete, 1);
  del_se_mesh(se);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(get_numse(), 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numnd(), chain_nodes + frame_nodes);
  for (std::int32_t m : mids) EXPECT_TRUE(db().nod_table.in_use(m));
  EXPECT_EQ(control().ctrl_word_block.integer(kWordMeshComplete), 0);
}

TEST(MeshDeletion, EveryDeletionWithAKeyLeavesTheMeshIncomplete) {
  struct Case {
    const char* name;
    int key;           // 0, a superelement in use, or a key no superelement holds
    int complete_after;
  };
  test::square_in_square();
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  const int inner = se_at(0.05f, 0.05f);
  ASSERT_NE(inner, 0);
  const Case cases[] = {
      {"key 0", 0, 1},
      {"key without superelement", inner + 100, 0},
      {"superelement in use", inner, 0},
  };
  // All cases share one mesh, so the key in use comes last. A key that no superelement holds
  // removes no element, yet still clears the flag; key 0 leaves both alone.
  for (const Case& c : cases) {
    control().ctrl_word_block.set_integer(kWordMeshComplete, 1);
    const int elements = get_numel();
    del_se_mesh(c.key);
    EXPECT_EQ(control().ctrl_word_block.integer(kWordMeshComplete), c.complete_after) << c.name;
    if (c.key != inner) {
      EXPECT_EQ(get_numel(), elements) << c.name;
    }
  }
  EXPECT_EQ(se_at(0.05f, 0.05f), 0);
}

TEST(MeshDeletion, RegionDefinedAgainGetsTheFreedKey) {
  test::square_in_square();
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  const int inner = se_at(0.05f, 0.05f);
  const int other = se_at(0.01f, 0.01f);
  int status;
  del_se_mesh(inner);
  EXPECT_EQ(se_at(0.05f, 0.05f), 0);
  EXPECT_EQ(se_at(0.01f, 0.01f), other);
  status = 0;
  status = mesh_se_short(0.05f, 0.05f).code;
  ASSERT_EQ(status, 0);
  EXPECT_EQ(se_at(0.05f, 0.05f), inner);
  const test::MeshCheck m = test::check_whole_mesh();
  EXPECT_EQ(m.overused, 0);
  EXPECT_EQ(m.open_inside, 0);
  // The whole square of 0.1 by 0.1 is covered again: 0.0084 for the frame and 0.0016 for the inner
  // square.
  EXPECT_NEAR(m.area, 0.01, 1e-8);
}

TEST(InfiniteLayerDeletion, NothingIsAskedWithoutALayerAndNoKeepsIt) {
  test::square_in_square();
  testing::internal::CaptureStderr();
  del_infinite_bcond();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  int se;
  EXPECT_FALSE(find_inf_layer_se(se));
  EXPECT_EQ(se, 0);

  // A layer element: the superelement link negated.
  const int layer = test::add_se();
  const int a = test::add_node(0, 0), b = test::add_node(1, 0), c = test::add_node(0, 1);
  test::add_element(1, layer, {a, b, c});
  // The element just added is the only one, so its key equals the element count.
  db().ele_table.sekey[static_cast<std::size_t>(get_numel())] = static_cast<std::int16_t>(-layer);
  ASSERT_TRUE(find_inf_layer_se(se));
  EXPECT_EQ(se, layer);
  del_infinite_bcond();  // the unattended answer is No
  EXPECT_TRUE(find_inf_layer_se(se));
}

}  // namespace
}  // namespace quelm::model
