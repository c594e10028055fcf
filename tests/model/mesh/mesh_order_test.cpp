/*
 * Checks the lookups of an element type's node count and order, and the scan that sets the model's
 * order flag from the elements in the database.
 */
#include "model/mesh/mesh_order.h"

#include <gtest/gtest.h>

#include "base/control_state.h"
#include "model/db_test_helpers.h"

namespace quelm::model {
namespace {

using test::add_element;
using test::add_node;
using test::add_se;

TEST(ElementTypes, NodesPerTypeAndOrder) {
  // The index is the type; 0 and 6, on either side of the types with nodes, must give 0.
  const int nodes[] = {0, 3, 4, 6, 8, 3, 0};
  for (int type = 0; type <= 6; ++type) EXPECT_EQ(ele_type_nodes(type), nodes[type]) << type;
  EXPECT_FALSE(ele_second_order(kEleTri3));
  EXPECT_FALSE(ele_second_order(kEleQuad4));
  EXPECT_TRUE(ele_second_order(kEleTri6));
  EXPECT_TRUE(ele_second_order(kEleQuad8));
  EXPECT_TRUE(ele_second_order(kEleTri3Edge));
}

TEST(MeshOrderFlag, OnlyElementsOfNoSuperelementCountAsNoElements) {
  int n[3] = {add_node(0, 0), add_node(1, 0), add_node(0, 1)};
  add_element(kEleTri6, 0, {n[0], n[1], n[2]});
  add_element(kEleTri6, -1, {n[0], n[1], n[2]});  // the infinite layer
  control().elem_order_flag = 0;
  get_mesh_order();
  // Both elements so far are of the second-order type kEleTri6, so a first-order result shows that
  // they were skipped.
  EXPECT_EQ(control().elem_order_flag, kOrderFirst);
  add_element(kEleQuad8, add_se(), {n[0], n[1], n[2]});
  get_mesh_order();
  EXPECT_EQ(control().elem_order_flag, kOrderSecond);
}

}  // namespace
}  // namespace quelm::model
