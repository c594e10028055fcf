#include "model/regions/boundary_conditions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "model/grid_mesh.h"
#include "model/db/db_nodes.h"
#include "model/mesh/mesh_at_point.h"
#include "model/db/model_db.h"
#include "model/regions/superel_state.h"
#include "model/templates/template_bounds.h"

namespace quelm::model {
namespace {

using test::GridMesh;
using test::make_grid;

struct NodeBc {
  int code, partner;
  float re, im;
};

NodeBc bc_of(int key) {
  const NodTable& t = db().nod_table;
  const auto u = static_cast<std::size_t>(key);
  return {t.bc[u], t.per_nd[u], t.vp_re[u], t.vp_im[u]};
}

// Codes of all grid nodes, row by row from the bottom.
std::vector<int> codes(const GridMesh& g) {
  std::vector<int> out;
  for (int key : g.nodes) out.push_back(bc_of(key).code);
  return out;
}

class BoundaryConditions : public testing::Test {
 public:
  // 5 x 4 nodes on 40 mm x 30 mm: the ring has 14 nodes.
  GridMesh g = make_grid(5, 4, 0.04f, 0.03f);

  void line(int i1, int j1, int i2, int j2) { static_cast<void>(line_status(i1, j1, i2, j2)); }
  int line_status(int i1, int j1, int i2, int j2) {
    float x1 = g.x(i1), y1 = g.y(j1), x2 = g.x(i2), y2 = g.y(j2);
    return def_bcond_line(x1, y1, x2, y2);
  }
  // The four points of a pairing request, by grid node (i, j).
  std::array<float, 4> xs{}, ys{};
  void set_points(std::initializer_list<std::array<int, 2>> nodes) {
    std::size_t k = 0;
    for (const std::array<int, 2>& n : nodes) {
      xs.at(k) = g.x(n[0]);
      ys.at(k) = g.y(n[1]);
      ++k;
    }
  }
};

TEST_F(BoundaryConditions, RingRunsCounterClockwiseFromTheNode) {
  std::vector<std::int32_t> list;
  ASSERT_EQ(boundary_node_list(g.node(0, 0), list), 0);
  std::vector<std::int32_t> expected;
  for (int i = 0; i < 5; ++i) expected.push_back(g.node(i, 0));
  for (int j = 1; j < 4; ++j) expected.push_back(g.node(4, j));
  for (int i = 3; i >= 0; --i) expected.push_back(g.node(i, 3));
  for (int j = 2; j >= 1; --j) expected.push_back(g.node(0, j));
  EXPECT_EQ(list, expected);
}

TEST_F(BoundaryConditions, RingIncludesChainMiddleNodes) {
  // The bottom chain from (0,0) to (1,0) gets a middle node.
  const int mid = test::add_node(0.005f, 0.0f);
  NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.ncnod1[u] == g.node(0, 0) && t.ncnod2[u] == g.node(1, 0)) t.ncnodmid[u] = mid;
  }
  // The triangle along it holds the middle node between the two corners.
  std::vector<std::int32_t> nodes{g.node(0, 0), mid, g.node(1, 0), g.node(1, 1)};
  writ_ele_nd(g.elements[0], nodes);
  std::vector<std::int32_t> list;
  ASSERT_EQ(boundary_node_list(g.node(0, 0), list), 0);
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0], g.node(0, 0));
  EXPECT_EQ(list[1], mid);
  EXPECT_EQ(list[2], g.node(1, 0));
  EXPECT_EQ(list.size(), 15u);
}

TEST_F(BoundaryConditions, ChainMiddleNodeOfAFirstOrderMeshStillStartsTheRing) {
  const int mid = test::add_node(0.005f, 0.0f);
  db().ndchn_table.ncnodmid[1] = mid;  // the chain (0,0)-(1,0); the triangle keeps 3 nodes
  std::vector<std::int32_t> list;
  ASSERT_EQ(boundary_node_list(g.node(0, 0), list), 0);
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0], g.node(0, 0));
  EXPECT_EQ(list[1], mid);
  EXPECT_EQ(list[2], g.node(1, 0));
}

TEST_F(BoundaryConditions, ValueZeroOnTheStretchBetweenThePoints) {
  line(0, 0, 4, 0);
  std::vector<int> expected(20, 0);
  for (int i = 0; i < 5; ++i) expected[static_cast<std::size_t>(i)] = kBcZero;
  EXPECT_EQ(codes(g), expected);
}

TEST_F(BoundaryConditions, SwappedPointsSetTheComplementaryPartOfTheLoop) {
  line(4, 0, 0, 0);
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 5; ++i) {
      const bool bottom_inner = j == 0 && i > 0 && i < 4;
      const bool on_ring = j == 0 || j == 3 || i == 0 || i == 4;
      EXPECT_EQ(bc_of(g.node(i, j)).code, on_ring && !bottom_inner ? kBcZero : kBcNone)
          << i << "," << j;
    }
  }
}

TEST_F(BoundaryConditions, PointsSnapToTheNearestChainNode) {
  float x1 = 0.001f, y1 = -0.002f, x2 = 0.0395f, y2 = 0.0004f;
  static_cast<void>(def_bcond_line(x1, y1, x2, y2));
  EXPECT_FLOAT_EQ(x1, 0.0f);
  EXPECT_FLOAT_EQ(y1, 0.0f);
  EXPECT_FLOAT_EQ(x2, 0.04f);
  EXPECT_FLOAT_EQ(y2, 0.0f);
  EXPECT_EQ(bc_of(g.node(2, 0)).code, kBcZero);
}

TEST_F(BoundaryConditions, CoincidingPointsSetOnlyTheCodeOfOneNode) {
  NodTable& t = db().nod_table;
  const auto u = static_cast<std::size_t>(g.node(2, 0));
  t.vp_re[u] = 5.0f;
  t.per_nd[u] = g.node(2, 3);
  line(2, 0, 2, 0);
  EXPECT_EQ(bc_of(g.node(2, 0)).code, kBcZero);
  EXPECT_EQ(bc_of(g.node(2, 0)).partner, g.node(2, 3));
  EXPECT_EQ(bc_of(g.node(2, 0)).re, 5.0f);
  EXPECT_EQ(bc_of(g.node(1, 0)).code, kBcNone);
}

TEST_F(BoundaryConditions, PointsApartOnOneNodeSetThatNode) {
  float x1 = g.x(2) - 0.0002f, y1 = 0.0f, x2 = g.x(2) + 0.0002f, y2 = 0.0f;
  static_cast<void>(def_bcond_line(x1, y1, x2, y2));
  std::vector<int> expected(20, 0);
  expected[2] = kBcZero;
  EXPECT_EQ(codes(g), expected);
}

TEST_F(BoundaryConditions, GivenValueStoredOnTheStretch) {
  struct Case {
    const char* name;
    int coord, problem;
    float re, im;
    float expected_re, expected_im;  // at the node (2, 3), x = 20 mm
    float axis_re;                   // at the node (0, 3), x = 0
  };
  const std::vector<Case> cases{
      {"plane", kCoordCartesian, kProblemMagnetostatic, 2.0f, 3.0f, 2.0f, 3.0f, 2.0f},
      {"r-z divides by r", kCoordRz, kProblemMagnetostatic, 2.0f, 3.0f, 100.0f, 150.0f,
       0.0f},
      {"transient takes im = re", kCoordCartesian, kProblemTransient, 2.0f, 3.0f, 2.0f,
       2.0f, 2.0f},
  };
  for (const Case& c : cases) {
    reset_state();
    GridMesh m = make_grid(5, 4, 0.04f, 0.03f);
    control().coord_system = c.coord;
    control().problem_type = c.problem;
    float x1 = m.x(4), y1 = m.y(3), x2 = m.x(0), y2 = m.y(3);
    static_cast<void>(def_bcond_value_line(x1, y1, x2, y2, c.re, c.im, 0));
    EXPECT_EQ(bc_of(m.node(2, 3)).code, kBcValue) << c.name;
    EXPECT_FLOAT_EQ(bc_of(m.node(2, 3)).re, c.expected_re) << c.name;
    EXPECT_FLOAT_EQ(bc_of(m.node(2, 3)).im, c.expected_im) << c.name;
    EXPECT_FLOAT_EQ(bc_of(m.node(0, 3)).re, c.axis_re) << c.name;
  }
}

TEST_F(BoundaryConditions, ZeroValuesGiveCodeOneAndNegativeFlagOnlyTheSingleNode) {
  float x1 = g.x(4), y1 = g.y(3), x2 = g.x(0), y2 = g.y(3);
  static_cast<void>(def_bcond_vpo_line(x1, y1, x2, y2, -1));
  EXPECT_EQ(codes(g), std::vector<int>(20, 0));
  static_cast<void>(def_bcond_vpo_line(x1, y1, x2, y2, 0));
  EXPECT_EQ(bc_of(g.node(2, 3)).code, kBcZero);
  // Coinciding points serve the single node whatever the flag, with its values.
  float x = g.x(2), y = g.y(0);
  float xs = x, ys = y;
  static_cast<void>(def_bcond_value_line(x, y, xs, ys, 4.0f, 0.0f, -1));
  EXPECT_EQ(bc_of(g.node(2, 0)).code, kBcValue);
  EXPECT_FLOAT_EQ(bc_of(g.node(2, 0)).re, 4.0f);
}

TEST_F(BoundaryConditions, NodeOffTheBoundaryIsRefused) {
  reset_state();
  GridMesh m = make_grid(5, 4, 0.04f, 0.03f, 2);
  float x1 = m.x(2), y1 = m.y(1), x2 = m.x(4), y2 = m.y(0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(def_bcond_line(x1, y1, x2, y2), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("This node is not a boundary node!"),
            std::string::npos);
  EXPECT_EQ(codes(m), std::vector<int>(20, 0));
}

TEST_F(BoundaryConditions, RingWalksAroundASplitMeshOnItsOuterBoundary) {
  reset_state();
  GridMesh m = make_grid(5, 4, 0.04f, 0.03f, 2);
  std::vector<std::int32_t> list;
  EXPECT_EQ(boundary_node_list(m.node(2, 0), list), 0);
  EXPECT_EQ(list.size(), 14u);
  SuperelState& s = superel_state();
  s.bnd_chain_check_flag = 1;
  // A node of the inner chains only: no boundary chain, and the check flag goes.
  EXPECT_EQ(boundary_node_list(m.node(2, 1), list), kBndNoChain);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(s.bnd_chain_check_flag, 0);
  // After a boundary check a node on no chain at all is told apart.
  s.bnd_chain_check_flag = 1;
  EXPECT_EQ(boundary_node_list(m.node(1, 1), list), kBndOffChains);
  EXPECT_EQ(s.bnd_chain_check_flag, 1);
  s.bnd_chain_check_flag = 0;
  EXPECT_EQ(boundary_node_list(m.node(1, 1), list), kBndNoChain);
}

TEST_F(BoundaryConditions, RingOfAnOpenLoopStopsWithTheWalkStatus) {
  // Take the chain (4,1)-(4,2) away: the walk from (0,0) stops at (4,1).
  NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.ncnod1[u] == g.node(4, 1) && t.ncnod2[u] == g.node(4, 2)) {
      t.flag[u] = 0;
      db().db_counters[NUMNC] -= 1;
    }
  }
  std::vector<std::int32_t> list;
  EXPECT_EQ(boundary_node_list(g.node(0, 0), list), 1);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list.back(), g.node(4, 1));
}

TEST(BoundaryRingHelpers, IndexAndSteps) {
  const std::vector<std::int32_t> list{7, 3, 9, 3};
  int pos = -1;
  EXPECT_EQ(index_in_list(list, 3, pos), 0);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(index_in_list(list, 5, pos), kBndNotInList);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(index_in_list({}, 5, pos), kBndNotInList);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(ring_steps(2, 2, 10), 1);
  EXPECT_EQ(ring_steps(2, 5, 10), 4);
  EXPECT_EQ(ring_steps(9, 2, 10), 4);
}

TEST(BoundaryRingHelpers, SegmentOverlapCheck) {
  struct Case {
    std::array<int, 4> p;
    int status;
    std::array<int, 4> after;
  };
  const std::vector<Case> cases{
      {{1, 3, 6, 8}, 0, {1, 3, 6, 8}},
      {{1, 4, 4, 7}, 0, {1, 3, 5, 7}},  // one shared node taken out of both
      {{1, 4, 3, 6}, kBndOverlap, {1, 4, 3, 6}},
      {{9, 2, 5, 9}, kBndOverlap, {9, 2, 5, 9}},  // P1 and P4 on one node
  };
  for (const Case& c : cases) {
    std::array<int, 4> p = c.p;
    testing::internal::CaptureStderr();
    EXPECT_EQ(check_bcond_segments(p[0], p[1], p[2], p[3], 10), c.status);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(p, c.after);
    EXPECT_EQ(err.find(" Illegal sequence of nodes or overlapping segments !") != std::string::npos,
              c.status == kBndOverlap);
  }
}

class PeriodicSides : public testing::Test {
 protected:
  GridMesh g = make_grid(5, 4, 0.04f, 0.03f);
  // Right side upward, left side downward: both in the loop direction.
  std::array<float, 4> x{0.04f, 0.04f, 0.0f, 0.0f};
  std::array<float, 4> y{0.0f, 0.03f, 0.03f, 0.0f};
};

TEST_F(PeriodicSides, SidesArePairedNodeByNodeAndTheRestIsZero) {
  static_cast<void>(def_bcond_segments(x, y, kBcPeriodicPos));
  for (int j = 1; j <= 2; ++j) {
    EXPECT_EQ(bc_of(g.node(4, j)).code, kBcPeriodicPos);
    EXPECT_EQ(bc_of(g.node(4, j)).partner, g.node(0, j));
    EXPECT_EQ(bc_of(g.node(0, j)).code, kBcNone);
    EXPECT_EQ(bc_of(g.node(0, j)).partner, g.node(4, j));
  }
  // Top and bottom (five nodes each) get value zero, the corners with them.
  for (int i = 0; i < 5; ++i) {
    for (int j : {0, 3}) {
      EXPECT_EQ(bc_of(g.node(i, j)).code, kBcZero) << i << "," << j;
      EXPECT_EQ(bc_of(g.node(i, j)).partner, 0) << i << "," << j;
    }
  }
}

TEST_F(PeriodicSides, NegativeTypeWritesOnlyThePairs) {
  static_cast<void>(def_bcond_segments(x, y, -kBcPeriodicNeg));
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(bc_of(g.node(4, j)).code, kBcPeriodicNeg);
    EXPECT_EQ(bc_of(g.node(4, j)).partner, g.node(0, j));
    EXPECT_EQ(bc_of(g.node(0, j)).partner, g.node(4, j));
  }
  EXPECT_EQ(bc_of(g.node(2, 0)).code, kBcNone);
  EXPECT_EQ(bc_of(g.node(2, 3)).code, kBcNone);
}

TEST_F(PeriodicSides, ShortStretchesBetweenTheSegmentsStayFree) {
  reset_state();
  GridMesh m = make_grid(4, 4, 0.03f, 0.03f);
  x = {0.03f, 0.03f, 0.0f, 0.0f};
  static_cast<void>(def_bcond_segments(x, y, kBcPeriodicPos));
  EXPECT_EQ(bc_of(m.node(1, 0)).code, kBcNone);
  EXPECT_EQ(bc_of(m.node(3, 0)).code, kBcPeriodicPos);
  // The variant with a side sets its stretch whatever its length.
  reset_state();
  m = make_grid(4, 4, 0.03f, 0.03f);
  static_cast<void>(def_bcond_segments_2(x, y, kBcPeriodicPos, 0));
  EXPECT_EQ(bc_of(m.node(1, 0)).code, kBcZero);
  EXPECT_EQ(bc_of(m.node(1, 3)).code, kBcNone);
  EXPECT_EQ(bc_of(m.node(3, 1)).partner, m.node(0, 1));
}

TEST_F(PeriodicSides, RefusedRequestsChangeNothing) {
  struct Case {
    const char* name;
    std::array<float, 4> x, y;
    int type;
    const char* message;
  };
  const std::vector<Case> cases{
      {"unequal counts",
       {0.04f, 0.04f, 0.0f, 0.0f},
       {0.0f, 0.03f, 0.03f, 0.01f},
       4,
       " Different numbers of nodes in both segments or illegal sequence of nodes!"},
      {"overlap",
       {0.04f, 0.04f, 0.04f, 0.03f},
       {0.0f, 0.03f, 0.01f, 0.03f},
       4,
       " Illegal sequence of nodes or overlapping segments !"},
      {"kind above 4", {0.04f, 0.04f, 0.0f, 0.0f}, {0.0f, 0.03f, 0.03f, 0.0f}, 5, nullptr},
  };
  for (const Case& c : cases) {
    std::array<float, 4> cx = c.x, cy = c.y;
    testing::internal::CaptureStderr();
    static_cast<void>(def_bcond_segments(cx, cy, c.type));
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.message != nullptr) {
      EXPECT_NE(err.find(c.message), std::string::npos) << c.name;
    } else {
      EXPECT_TRUE(err.empty()) << c.name;
    }
    EXPECT_EQ(codes(g), std::vector<int>(20, 0)) << c.name;
    for (int key : g.nodes) EXPECT_EQ(bc_of(key).partner, 0) << c.name;
  }
}

TEST_F(PeriodicSides, SharedMiddleNodeLeavesBothSegments) {
  reset_state();
  GridMesh m = make_grid(4, 4, 0.03f, 0.03f);
  // Bottom left to right, then right side upward: they meet at (3, 0).
  x = {0.0f, 0.03f, 0.03f, 0.03f};
  y = {0.0f, 0.0f, 0.0f, 0.03f};
  static_cast<void>(def_bcond_segments(x, y, -kBcPeriodicPos));
  EXPECT_EQ(bc_of(m.node(0, 0)).partner, m.node(3, 3));
  EXPECT_EQ(bc_of(m.node(1, 0)).partner, m.node(3, 2));
  EXPECT_EQ(bc_of(m.node(2, 0)).partner, m.node(3, 1));
  EXPECT_EQ(bc_of(m.node(2, 0)).code, kBcPeriodicPos);
  EXPECT_EQ(bc_of(m.node(3, 0)).code, kBcNone);
  EXPECT_EQ(bc_of(m.node(3, 0)).partner, 0);
}

TEST_F(PeriodicSides, SidesMeetingAtTheirOuterEndsArePairedAfterTheMessage) {
  // 4 x 4 nodes, 10 mm apart. The first segment runs up the right side from the corner (3,0),
  // the second ends at that corner: P4 lies 1.5 mm off it (apart from P1) and snaps onto it.
  struct Case {
    const char* name;
    std::array<float, 4> x, y;
    bool paired;
  };
  const std::vector<Case> cases{
      {"bottom into the corner, right side out of it",
       {0.03f, 0.03f, 0.0f, 0.0315f},
       {0.0f, 0.03f, 0.0f, 0.0f},
       true},
      {"segments that share more than the corner",
       {0.03f, 0.0f, 0.01f, 0.0315f},
       {0.0f, 0.02f, 0.03f, 0.0f},
       false},
  };
  for (const Case& c : cases) {
    reset_state();
    GridMesh m = make_grid(4, 4, 0.03f, 0.03f);
    std::array<float, 4> cx = c.x, cy = c.y;
    testing::internal::CaptureStderr();
    static_cast<void>(def_bcond_segments(cx, cy, -kBcPeriodicPos));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(" Illegal sequence of nodes or overlapping segments !"), std::string::npos)
        << c.name;
    if (!c.paired) {
      EXPECT_EQ(codes(m), std::vector<int>(16, 0)) << c.name;
      for (int key : m.nodes) EXPECT_EQ(bc_of(key).partner, 0) << c.name;
      continue;
    }
    // (3,j) pairs with the bottom node (3-j,0); the shared corner pairs with itself: nothing.
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(bc_of(m.node(3, j)).code, kBcPeriodicPos) << c.name << " " << j;
      EXPECT_EQ(bc_of(m.node(3, j)).partner, m.node(3 - j, 0)) << c.name << " " << j;
      EXPECT_EQ(bc_of(m.node(3 - j, 0)).partner, m.node(3, j)) << c.name << " " << j;
      EXPECT_EQ(bc_of(m.node(3 - j, 0)).code, kBcNone) << c.name << " " << j;
    }
    EXPECT_EQ(bc_of(m.node(3, 0)).code, kBcNone) << c.name;
    EXPECT_EQ(bc_of(m.node(3, 0)).partner, 0) << c.name;
  }
}

TEST_F(PeriodicSides, RepairingReleasesTheOldPartners) {
  static_cast<void>(def_bcond_segments(x, y, -kBcPeriodicPos));
  // (4,1) now pairs with the top node (1,3), and (4,2) with (2,3): the left nodes lose theirs.
  std::array<float, 4> x2{0.04f, 0.04f, 0.02f, 0.01f};
  std::array<float, 4> y2{0.01f, 0.02f, 0.03f, 0.03f};
  static_cast<void>(def_bcond_segments(x2, y2, -kBcPeriodicPos));
  EXPECT_EQ(bc_of(g.node(4, 1)).partner, g.node(1, 3));
  EXPECT_EQ(bc_of(g.node(1, 3)).partner, g.node(4, 1));
  for (int j = 1; j <= 2; ++j) {
    EXPECT_EQ(bc_of(g.node(0, j)).partner, 0);
    EXPECT_EQ(bc_of(g.node(0, j)).code, kBcNone);
  }
  EXPECT_EQ(bc_of(g.node(0, 0)).partner, g.node(4, 0));
}

TEST_F(PeriodicSides, SecondSegmentNodeWithAPairIsReleasedWhenPairedAgain) {
  static_cast<void>(def_bcond_segments(x, y, -kBcPeriodicPos));
  // The left node (0,1) is now the partner of the bottom node (1,0): (4,1) must let go of it.
  std::array<float, 4> x2{0.01f, 0.01f, 0.0f, 0.0f};
  std::array<float, 4> y2{0.0f, 0.0f, 0.01f, 0.01f};
  static_cast<void>(def_bcond_segments(x2, y2, -kBcPeriodicPos));
  EXPECT_EQ(bc_of(g.node(1, 0)).partner, g.node(0, 1));
  EXPECT_EQ(bc_of(g.node(0, 1)).partner, g.node(1, 0));
  EXPECT_EQ(bc_of(g.node(4, 1)).partner, 0);
  EXPECT_EQ(bc_of(g.node(4, 1)).code, kBcNone);
}

TEST_F(PeriodicSides, CoincidingEndsClearTheRingOrOnlyCheck) {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.04f, y2 = 0.0f;
  static_cast<void>(def_bcond_line(x1, y1, x2, y2));
  ASSERT_EQ(bc_of(g.node(2, 0)).code, kBcZero);
  // P1 = P4, P2 apart from P3: code 0 on the whole ring.
  std::array<float, 4> cx{0.0f, 0.04f, 0.0f, 0.0f};
  std::array<float, 4> cy{0.0f, 0.0f, 0.03f, 0.0f};
  static_cast<void>(def_bcond_segments(cx, cy, 4));
  EXPECT_EQ(codes(g), std::vector<int>(20, 0));
  // P1 = P4 and P2 = P3: the boundary-chain check only.
  superel_state().bnd_chain_check_flag = 0;
  static_cast<void>(def_bcond_line(x1, y1, x2, y2));
  std::array<float, 4> fx{0.0f, 0.04f, 0.04f, 0.0f};
  std::array<float, 4> fy{0.0f, 0.0f, 0.0f, 0.0f};
  static_cast<void>(def_bcond_segments(fx, fy, 4));
  EXPECT_EQ(bc_of(g.node(2, 0)).code, kBcZero);
  EXPECT_EQ(superel_state().bnd_chain_check_flag, 1);
}

TEST(DeleteBoundaryConditions, ClearsCodesPartnersAndPotentials) {
  struct Case {
    int problem;
    float kept;
  };
  for (const Case& c :
       {Case{kProblemMagnetostatic, 0.0f}, Case{kProblemThermal, 7.0f}}) {
    reset_state();
    GridMesh g = make_grid(3, 3, 0.02f, 0.02f);
    control().problem_type = c.problem;
    NodTable& t = db().nod_table;
    const auto a = static_cast<std::size_t>(g.node(0, 0)),
               b = static_cast<std::size_t>(g.node(2, 0));
    t.bc[a] = kBcPeriodicPos;
    t.per_nd[a] = g.node(2, 0);
    t.per_nd[b] = g.node(0, 0);
    t.vp_re[a] = 7.0f;
    del_all_bcond();
    EXPECT_EQ(bc_of(g.node(0, 0)).code, 0);
    EXPECT_EQ(bc_of(g.node(0, 0)).partner, 0);
    EXPECT_EQ(bc_of(g.node(2, 0)).partner, 0);
    EXPECT_EQ(bc_of(g.node(0, 0)).re, c.kept);
  }
}

TEST(BoundaryConditionsOnAGeneratedMesh, SectorSidesPairNodeByNode) {
  // A rectangle 30 mm x 20 mm, sides of 6 and 4 chains, meshed by the generator at a point.
  control().coord_system = kCoordCartesian;
  const test::Outline o =
      test::chain_polygon({{0.0f, 0.0f}, {0.03f, 0.0f}, {0.03f, 0.02f}, {0.0f, 0.02f}}, 4);
  int status = 0;
  status = mesh_se_at_point(0.015f, 0.01f).code;
  ASSERT_EQ(status, 0);
  // Right side upward, left side downward.
  std::array<float, 4> x{0.03f, 0.03f, 0.0f, 0.0f}, y{0.0f, 0.02f, 0.02f, 0.0f};
  static_cast<void>(def_bcond_segments(x, y, kBcPeriodicNeg));
  // Outline nodes: 0..3 bottom, 4..7 right, 8..11 top, 12..15 left (counter-clockwise).
  for (int k = 1; k <= 3; ++k) {
    const int right = o.nodes[static_cast<std::size_t>(4 + k)];
    const int left = o.nodes[static_cast<std::size_t>(16 - k)];
    EXPECT_EQ(bc_of(right).code, kBcPeriodicNeg) << k;
    EXPECT_EQ(bc_of(right).partner, left) << k;
    EXPECT_EQ(bc_of(left).partner, right) << k;
    EXPECT_EQ(bc_of(left).code, kBcNone) << k;
  }
  for (int k = 0; k <= 4; ++k) {
    EXPECT_EQ(bc_of(o.nodes[static_cast<std::size_t>(k)]).code, kBcZero) << k;
    EXPECT_EQ(bc_of(o.nodes[static_cast<std::size_t>((8 + k) % 16)]).code, kBcZero) << k;
  }
  // The inner nodes of the mesh carry nothing.
  const NodTable& t = db().nod_table;
  for (int n = 1; n <= t.hwm; ++n) {
    if (!t.in_use(n) || std::find(o.nodes.begin(), o.nodes.end(), n) != o.nodes.end()) continue;
    EXPECT_EQ(bc_of(n).code, kBcNone);
    EXPECT_EQ(bc_of(n).partner, 0);
  }
}

// A request that cannot be met returns a status of its own and sets nothing, so that no caller
// goes on as if the condition stood: in a grid split by inner chains, node (2, 1) is on no
// boundary,
// and two segments of 2 and 3 nodes cannot be paired. The refusal is counted for the watch with
// its words; a request met is not.
TEST_F(BoundaryConditions, ARefusedRequestSaysSoAndSetsNothing) {
  reset_state();
  g = make_grid(5, 4, 0.04f, 0.03f, 2);
  struct Case {
    const char* what;
    int (*request)(BoundaryConditions&);
    bool refused;
    const char* words;
  } cases[] = {
      {"line along the bottom", [](BoundaryConditions& t) { return t.line_status(0, 0, 4, 0); },
       false, ""},
      {"line from an inner node",
       [](BoundaryConditions& t) { return t.line_status(2, 1, 4, 0); }, true,
       "This node is not a boundary node!"},
      {"value zero from an inner node",
       [](BoundaryConditions& t) {
         float x1 = t.g.x(2), y1 = t.g.y(1), x2 = t.g.x(4), y2 = t.g.y(0);
         return def_bcond_vpo_line(x1, y1, x2, y2, 1);
       },
       true, "This node is not a boundary node!"},
      {"pair with an inner node",
       [](BoundaryConditions& t) { return def_bcond_segments(t.xs, t.ys, kBcPeriodicPos); }, true,
       "This node is not a boundary node!"},
      {"pair of 2 and 3 nodes",
       [](BoundaryConditions& t) {
         t.set_points({{0, 1}, {0, 0}, {2, 3}, {4, 3}});
         return def_bcond_segments(t.xs, t.ys, kBcPeriodicPos);
       },
       true, "Different numbers of nodes in both segments or illegal sequence of nodes!"},
      {"pair and value zero with an inner node",
       [](BoundaryConditions& t) { return def_bcond_segments_2(t.xs, t.ys, kBcPeriodicNeg, 1); },
       true, "This node is not a boundary node!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Left side paired with the right side, its first point moved inside the grid.
    set_points({{2, 1}, {0, 3}, {4, 3}, {4, 0}});
    const std::vector<int> before = codes(g);
    const BcondRefusalWatch watch;
    const int status = c.request(*this);
    EXPECT_EQ(status != 0, c.refused) << status;
    EXPECT_EQ(watch.hit(), c.refused);
    if (!c.refused) {
      EXPECT_NE(codes(g), before);
      continue;
    }
    EXPECT_EQ(watch.text(), c.words);
    EXPECT_EQ(codes(g), before);
  }
}

// The messages of a run.
class Said : public MessageSink {
 public:
  void write_mess(std::string_view text) override { texts.emplace_back(text); }
  std::vector<std::string> texts;
};

// A template whose boundary condition is refused is refused by its name and the request's words,
// the model as it was at the call, also where its routine drops the status: the part stood as
// built before, without its condition on the inner side.
TEST_F(BoundaryConditions, ATemplateWhoseConditionIsRefusedIsNotBuilt) {
  reset_state();
  g = make_grid(5, 4, 0.04f, 0.03f, 2);
  const std::vector<int> before = codes(g);
  auto sink = std::make_unique<Said>();
  Said* said = sink.get();
  std::unique_ptr<MessageSink> program = std::move(state().base.messages);
  state().base.messages = std::move(sink);
  TplPar par{};
  TplGpar gpar{};
  TplIpar ipar{};
  int ierr = 0;
  run_template(
      "GRID",
      [&](TplPar&, TplGpar&, TplIpar&, int&) {
        line(0, 0, 4, 0);  // the bottom, met
        line(2, 1, 4, 3);  // from an inner node, refused; the status dropped
      },
      par, gpar, ipar, ierr);
  const std::vector<std::string> texts = said->texts;
  state().base.messages = std::move(program);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(codes(g), before);
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.back().find("GRID: boundary condition not set (This node is not a "
                                    "boundary node!); part not built"),
            std::string::npos)
      << texts.back();
}

}  // namespace
}  // namespace quelm::model
