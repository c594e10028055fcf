#include "model/chains/mesh_boundary_lists.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_at_point.h"

namespace quelm::model {
namespace boundary_lists_test {

using Keys = std::vector<std::int32_t>;

// A meshed rectangle 0.04 x 0.02 m, every side cut into two chains. `corners` are its eight
// outline nodes counter-clockwise from (0, 0); `mids` the middle node of the chain that leaves
// corners[k] (second order only).
struct Rectangle {
  Keys corners, mids;
};

// `reversed` stores every chain against the counter-clockwise sense and in falling key order
// along the outline, so that the chain that leaves a node is found before the one that enters
// it; `arcs` stores the end keys negated.
Rectangle meshed_rectangle(bool second_order, bool reversed, bool arcs = false) {
  control().coord_system = kCoordCartesian;
  const std::array<std::array<float, 2>, 8> pts = {{{0.0f, 0.0f},
                                                     {0.02f, 0.0f},
                                                     {0.04f, 0.0f},
                                                     {0.04f, 0.01f},
                                                     {0.04f, 0.02f},
                                                     {0.02f, 0.02f},
                                                     {0.0f, 0.02f},
                                                     {0.0f, 0.01f}}};
  Rectangle r;
  for (const auto& p : pts) r.corners.push_back(test::add_node(p[0], p[1]));
  r.mids.assign(8, 0);
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t k = reversed ? 7 - i : i;
    const std::size_t next = (k + 1) % 8;
    if (second_order) {
      r.mids[k] = test::add_node(0.5f * (pts[k][0] + pts[next][0]),
                                 0.5f * (pts[k][1] + pts[next][1]));
    }
    int a = r.corners[k], b = r.corners[next];
    if (reversed) std::swap(a, b);
    const int sign = arcs ? -1 : 1;
    test::add_chain(sign * a, sign * b, r.mids[k]);
  }
  control().mesh_order_setting = second_order ? 2 : 1;
  int status = 0;
  status = mesh_se_at_point(0.02f, 0.01f).code;
  EXPECT_EQ(status, 0);
  return r;
}

// The outline from position `first` on, corners only or with each middle node after its
// corner.
Keys outline_from(const Rectangle& r, std::size_t first, bool with_mids) {
  Keys out;
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t k = (first + i) % 8;
    out.push_back(r.corners[k]);
    if (with_mids && r.mids[k] != 0) out.push_back(r.mids[k]);
  }
  return out;
}

int mesh_word() { return control().ctrl_word_block.integer(kWordMeshComplete); }

TEST(MeshBoundaryLists, ListRunsOnceRoundTheRectangleInTheElementSenseFromTheNode) {
  struct Case {
    const char* name;
    bool second_order, reversed, arcs;
    std::size_t start;  // outline position of the given node
  };
  const Case cases[] = {
      {"first order, middle of the bottom side", false, false, false, 1},
      {"first order, chains leaving the node found first", false, true, false, 1},
      {"first order, at a corner", false, false, false, 4},
      {"first order, arc chains with negated keys", false, true, true, 5},
      {"second order", true, false, false, 1},
      {"second order, chains leaving the node found first", true, true, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const Rectangle r = meshed_rectangle(c.second_order, c.reversed, c.arcs);
    const int node = r.corners[c.start];
    Keys mid_list, corner_list;
    EXPECT_EQ(mesh_boundary_node_list_mid(node, mid_list), 0);
    EXPECT_EQ(mid_list, outline_from(r, c.start, true));
    EXPECT_EQ(mesh_boundary_node_list(node, corner_list), 0);
    EXPECT_EQ(corner_list, outline_from(r, c.start, false));
  }
}

TEST(MeshBoundaryLists, MiddleNodeGivenYieldsOnlyTheNextEdge) {
  const Rectangle r = meshed_rectangle(true, false);
  // The middle node of the chain from corner 2 to corner 3: no edge starts at it.
  Keys list{99};
  EXPECT_EQ(mesh_boundary_node_list_mid(r.mids[2], list), 0);
  EXPECT_EQ(list, (Keys{r.mids[3], r.corners[4]}));
}

TEST(MeshBoundaryLists, NodeOffTheBoundaryIsRefused) {
  struct Case {
    const char* name;
    int setup;  // 0 free node in a meshed model, 1 chains without mesh, 2 interior node
    int expected_status;
    int expected_word;
  };
  const Case cases[] = {
      {"no chain at the node, mesh defined", 0, 42, 1},
      {"chains without mesh", 1, 41, 0},
      {"all chains at the node interior", 2, 41, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    int node = 0;
    if (c.setup == 0) {
      meshed_rectangle(false, false);
      node = test::add_node(0.1f, 0.1f);
    } else if (c.setup == 1) {
      const Rectangle r = meshed_rectangle(false, false);
      // A second rectangle of chains beside it, not meshed.
      const int a = r.corners[2], b = r.corners[4];
      const int c1 = test::add_node(0.06f, 0.0f), c2 = test::add_node(0.06f, 0.02f);
      test::add_chain(a, c1);
      test::add_chain(c1, c2);
      test::add_chain(c2, b);
      node = c1;
    } else {
      // Two meshed rectangles sharing the side x = 0.04: its middle node is inside the mesh.
      const Rectangle r = meshed_rectangle(false, false);
      const int c1 = test::add_node(0.06f, 0.0f), c2 = test::add_node(0.06f, 0.02f);
      test::add_chain(r.corners[2], c1);
      test::add_chain(c1, c2);
      test::add_chain(c2, r.corners[4]);
      int status = 0;
      status = mesh_se_at_point(0.05f, 0.01f).code;
      ASSERT_EQ(status, 0);
      node = r.corners[3];
    }
    control().ctrl_word_block.set_integer(kWordMeshComplete, 1);
    Keys list{7, 8};
    EXPECT_EQ(mesh_boundary_node_list_mid(node, list), c.expected_status);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(mesh_word(), c.expected_word);
    control().ctrl_word_block.set_integer(kWordMeshComplete, 1);
    EXPECT_EQ(mesh_boundary_node_list(node, list), c.expected_status);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(mesh_word(), c.expected_word);
  }
}

TEST(MeshBoundaryLists, ModelWithoutChainsGivesAnEmptyList) {
  Keys list{3};
  EXPECT_EQ(mesh_boundary_node_list_mid(1, list), 0);
  EXPECT_TRUE(list.empty());
}

}  // namespace boundary_lists_test
}  // namespace quelm::model
