/*
 * Checks the meshing of a region picked by a point: the node chains that close round the point
 * become the boundary of a new superelement, which is then filled with elements. find_se_loop
 * supplies the loop as a list of nodes, mesh_se_at_point and mesh_se_at_point_t mesh one region
 * and report a status code, and mesh_all_regions goes through the whole model. The tests draw
 * outlines out of chains, run the mesher and read boundary and elements back from the database. A
 * filled region is recognised by its element areas, which must add up to the area of the outline.
 */
#include "model/mesh/mesh_at_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/grid_mesh.h"
#include "model/mesh_model_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_geometry.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace {

using test::add_chain;
using test::add_node;
using test::chain_polygon;
using test::Outline;

// The entries are signed chain keys: a negative one means that the chain is walked from its end
// node to its start node. The list is cut to the count the read returns.
std::vector<std::int32_t> boundary_of(int se) {
  std::vector<std::int32_t> chains;
  int key = se;
  const int n = read_se_ndchn(2, key, chains);
  chains.resize(static_cast<std::size_t>(n));
  return chains;
}

std::vector<std::int32_t> elements_of(int se) {
  std::vector<std::int32_t> list;
  int key = se;
  get_se_ele(2, key, list);
  return list;
}

// Sum of the element areas and the smallest doubled area.
std::pair<double, double> area_of(int se) {
  // The areas are signed, so a smallest value above zero shows that no element is clockwise.
  // Without elements it stays at 1e30, so the sum has to be checked as well.
  double sum = 0.0, smallest = 1e30;
  for (int e : elements_of(se)) {
    const int type = db().ele_table.type[static_cast<std::size_t>(e)];
    const double a = ele_doubled_area(type, e);
    sum += a / 2.0;
    smallest = std::min(smallest, a);
  }
  return {sum, smallest};
}

const std::string& gr_message() { return grf::view().gr_message; }

class MeshAtPoint : public testing::Test {
 protected:
  // The outlines are given in x and y, so the Cartesian system is set before each test.
  void SetUp() override { control().coord_system = kCoordCartesian; }
};

TEST_F(MeshAtPoint, PointInsideAClosedLoopYieldsOneMeshedSuperelement) {
  // The last argument divides each side, here into two chains, which makes 8 chains in all.
  const Outline sq = chain_polygon({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}, 2);
  int status = 0;
  status = mesh_se_at_point(0.012f, 0.007f).code;
  ASSERT_EQ(status, 0);
  ASSERT_EQ(get_numse(), 1);
  const int se = 1;
  // The boundary: every chain once, walked clockwise (against the stored direction).
  std::vector<std::int32_t> b = boundary_of(se);
  ASSERT_EQ(b.size(), 8u);
  for (std::int32_t c : b) EXPECT_LT(c, 0);
  std::vector<std::int32_t> keys;
  for (std::int32_t c : b) keys.push_back(-c);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::int32_t>(sq.chains.begin(), sq.chains.end())));
  // Consecutive entries run backwards through the counter-clockwise chain keys.
  for (std::size_t k = 0; k + 1 < b.size(); ++k) {
    // Relies on the outline having consecutive chain keys. Walking backwards, each key is one less
    // than the one before, and after the first key comes the last: with keys 1 to 8, -3 is
    // followed by -2 and -1 by -8.
    const int next = -b[k] == sq.chains.front() ? sq.chains.back() : -b[k] - 1;
    EXPECT_EQ(-b[k + 1], next);
  }
  const auto [area, smallest] = area_of(se);
  EXPECT_NEAR(area, 0.02 * 0.02, 1e-9);
  EXPECT_GT(smallest, 0.0);
  // The square is the only region, so the mesh counts as complete once it is filled.
  EXPECT_EQ(control().ctrl_word_block.integer(kWordMeshComplete), 1);
  EXPECT_EQ(grf::view().graphics_on, 1);
}

TEST_F(MeshAtPoint, PointInAMeshedRegionIsRefused) {
  chain_polygon({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}, 1);
  int status = 0;
  status = mesh_se_at_point(0.01f, 0.005f).code;
  ASSERT_EQ(status, 0);
  status = 0;
  grf::view().graphics_on = 1;
  int se = 0;
  // Without the fourth argument the text comes from the search that met the existing mesh; with -1
  // below, the driver's text is left standing.
  status = mesh_se_at_point_t(0.01f, 0.005f, se).code;
  EXPECT_EQ(status, 1);
  EXPECT_EQ(gr_message(), " Mesh existing  at pointer location !!!");
  // Silent: only the driver's own text.
  se = 7;
  status = mesh_se_at_point_t(0.01f, 0.005f, se, -1).code;
  EXPECT_EQ(status, 1);
  EXPECT_EQ(se, 0);
  EXPECT_EQ(gr_message(), " Mesh already defined here !!");
  EXPECT_EQ(get_numse(), 1);
}

TEST_F(MeshAtPoint, PointOutsideEveryLoopIsExternal) {
  chain_polygon({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}, 1);
  // se starts at 3 to show that it is cleared here too. Status 2 keeps a point outside apart from
  // status 1, a region already meshed.
  int status = 0, se = 3;
  status = mesh_se_at_point_t(0.05f, 0.01f, se).code;
  EXPECT_EQ(status, 2);
  EXPECT_EQ(se, 0);
  EXPECT_EQ(gr_message(), " pointer location external to object");
  EXPECT_EQ(get_numse(), 0);
  EXPECT_EQ(get_numel(), 0);
}

TEST_F(MeshAtPoint, ContourOnlyModeChangesNothing) {
  chain_polygon({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}, 1);
  control().ndchn_with_nodes = 0;
  grf::view().graphics_on = 1;
  // The 5 passed in comes back as the code, and neither the graphics flag nor the database
  // changes.
  EXPECT_EQ(mesh_se_at_point(0.01f, 0.01f, 5).code, 5);
  EXPECT_EQ(grf::view().graphics_on, 1);
  EXPECT_EQ(get_numse(), 0);
}

TEST_F(MeshAtPoint, MeshWithoutSuperelementIsADataError) {
  const int a = add_node(0, 0), b = add_node(0.01f, 0), c = add_node(0, 0.01f);
  // The element is written with superelement 0, so the model has an element but no superelement to
  // which it could belong.
  test::add_element(1, 0, {a, b, c});
  std::vector<std::int32_t> chains;
  std::string message;
  int se = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(mesh_se_driver(0.002f, 0.002f, se, chains, message), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Data error: Delete all Mesh, Define Mesh or SE-Mesh again"),
            std::string::npos);
}

TEST_F(MeshAtPoint, TheReturnedKeyIsTheNewSuperelement) {
  chain_polygon({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}, 1);
  chain_polygon({{0.02f, 0.0f}, {0.04f, 0.0f}, {0.04f, 0.02f}, {0.02f, 0.02f}}, 1);
  // Both keys start at 0, so a value other than 0 can only come from the call.
  int left = 0, right = 0;
  EXPECT_EQ(mesh_se_at_point_t(0.01f, 0.01f, left).code, 0);
  EXPECT_EQ(mesh_se_at_point_t(0.03f, 0.01f, right).code, 0);
  EXPECT_NE(left, 0);
  EXPECT_NE(right, 0);
  EXPECT_NE(left, right);
  EXPECT_NEAR(area_of(right).first, 0.0004, 1e-9);
}

TEST_F(MeshAtPoint, SecondOrderMeshSharesMiddleNodesWithChainsAndNeighbours) {
  // The order has to be set before meshing, since it decides which element types are made.
  control().mesh_order_setting = 2;
  const Outline sq = chain_polygon({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}, 2);
  // Every chain carries its middle node.
  NdchnTable& t = db().ndchn_table;
  for (int k : sq.chains) {
    const auto u = static_cast<std::size_t>(k);
    float xs, ys, xe, ye;
    node_xy(t.ncnod1[u], xs, ys);
    node_xy(t.ncnod2[u], xe, ye);
    // The middle nodes have to be on the chains before the mesher runs; the last loop of the test
    // checks that the elements took over these very nodes.
    t.ncnodmid[u] = add_node(0.5f * (xs + xe), 0.5f * (ys + ye));
  }
  int status = 0;
  status = mesh_se_at_point(0.01f, 0.01f).code;
  ASSERT_EQ(status, 0);
  const std::vector<std::int32_t> elements = elements_of(1);
  ASSERT_FALSE(elements.empty());
  // Each edge has one middle node: the chain's on the boundary, one shared by the two elements
  // of an inner edge.
  std::map<std::pair<int, int>, std::set<int>> mids;
  for (int e : elements) {
    const int type = db().ele_table.type[static_cast<std::size_t>(e)];
    EXPECT_TRUE(type == 3 || type == 4) << type;
    EleNodes n{};
    int k = e;
    const int count = read_ele_nd(2, k, n);
    ASSERT_EQ(count, type == 3 ? 6 : 8);
    // i runs over the corners, i + 1 is the middle node behind each, and the remainder closes the
    // ring: with 6 nodes, i = 4 gives middle node 5 and the next corner 0.
    for (int i = 0; i < count; i += 2) {
      const int a = n[static_cast<std::size_t>(i)];
      const int b = n[static_cast<std::size_t>((i + 2) % count)];
      // Neighbours walk their common edge in opposite directions, so the corner keys are sorted to
      // reach the same entry. A set of two would mean that each element had made its own middle
      // node.
      mids[{std::min(a, b), std::max(a, b)}].insert(n[static_cast<std::size_t>(i + 1)]);
    }
  }
  for (const auto& [edge, m] : mids) EXPECT_EQ(m.size(), 1u) << edge.first << "-" << edge.second;
  for (int k : sq.chains) {
    const auto u = static_cast<std::size_t>(k);
    const int a = t.ncnod1[u], b = t.ncnod2[u];
    const auto key = std::make_pair(std::min(a, b), std::max(a, b));
    EXPECT_EQ(*mids[key].begin(), t.ncnodmid[u]);
  }
}

TEST_F(MeshAtPoint, IrregularRegionGetsAFreeTriangleMesh) {
  // An L-shaped region: a re-entrant corner, so no mapped mesh.
  chain_polygon(
      {{0.0f, 0.0f}, {0.04f, 0.0f}, {0.04f, 0.02f}, {0.02f, 0.02f}, {0.02f, 0.04f}, {0.0f, 0.04f}},
      4);
  int status = 0, se = 0;
  status = mesh_se_at_point_t(0.01f, 0.01f, se).code;
  ASSERT_EQ(status, 0);
  ASSERT_NE(se, 0);
  const auto [area, smallest] = area_of(se);
  // The lower bar of 0.04 x 0.02 and the block of 0.02 x 0.02 above it make 0.0012. A mesh that
  // filled the notch would give 0.0016.
  EXPECT_NEAR(area, 0.04 * 0.02 + 0.02 * 0.02, 1e-9);
  EXPECT_GT(smallest, 0.0);
  for (int e : elements_of(se)) EXPECT_EQ(db().ele_table.type[static_cast<std::size_t>(e)], 1);
  EXPECT_GT(get_numnd(), 24);  // inner nodes besides the 24 boundary nodes
}

TEST_F(MeshAtPoint, ThinRingIsMeshedAtAPointOnTheRadialOfARingNode) {
  // Two rings of a 5 degree sector, the inner one 0.25 mm high: its arcs have four chains, so
  // the point at its middle angle lies on the radial line through a node of either arc. The
  // outer arc has five chains; the chord midpoint nearest to the point is one of them.
  const double ra = 0.0595, rb = 0.05975, rc = 0.0602, deg = std::numbers::pi / 180.0;
  std::set<int> inner_ring;  // the chains of the inner ring
  // Places one node more than there are chains, counter-clockwise from 0 to 5 degrees, and returns
  // the nodes so that the radial sides can be attached to the ends.
  auto arc = [&](double r, int segments, bool inner) {
    std::vector<int> nodes;
    for (int i = 0; i <= segments; ++i) {
      const double phi = 5.0 * deg * i / segments;
      nodes.push_back(add_node(static_cast<float>(r * std::cos(phi)),
                               static_cast<float>(r * std::sin(phi))));
    }
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
      const int k = add_chain(nodes[i], nodes[i + 1]);
      if (inner) inner_ring.insert(k);
    }
    return nodes;
  };
  // Four chains put a node at 2.5 degrees on the arcs a and b. Five chains put nodes at 2 and 3
  // degrees on c, so there a chord midpoint falls on 2.5 degrees.
  const std::vector<int> a = arc(ra, 4, true), b = arc(rb, 4, true), c = arc(rc, 5, false);
  inner_ring.insert(add_chain(a.front(), b.front()));
  inner_ring.insert(add_chain(a.back(), b.back()));
  add_chain(b.front(), c.front());
  add_chain(b.back(), c.back());

  // Halfway between the arcs of the inner ring, at radius 0.059625. The nearest chord midpoint of
  // the outer arc is about 0.00057 away, those of the ring's own arcs about 0.00066. The nearest
  // midpoint therefore belongs to a chain that does not bound the region of the point.
  const float x = static_cast<float>((ra + rb) / 2.0 * std::cos(2.5 * deg));
  const float y = static_cast<float>((ra + rb) / 2.0 * std::sin(2.5 * deg));
  int status = 0, se = 0;
  status = mesh_se_at_point_t(x, y, se).code;
  ASSERT_EQ(status, 0);
  ASSERT_NE(se, 0);
  EXPECT_EQ(get_numse(), 1);
  std::set<int> boundary;
  // The sign only tells the direction of the walk, so it is dropped to compare which chains were
  // used.
  for (std::int32_t k : boundary_of(se)) boundary.insert(std::abs(k));
  EXPECT_EQ(boundary, inner_ring);

  // The elements fill the polygon of the inner ring's nodes and hold the point.
  std::vector<int> ring(b.begin(), b.end());  // counter-clockwise
  // The outer arc forwards and the inner arc backwards make one closed counter-clockwise polygon.
  // Its straight edges are those of the elements, so the areas can be compared far more closely
  // than with the true ring sector.
  ring.insert(ring.end(), a.rbegin(), a.rend());
  EXPECT_NEAR(area_of(se).first, test::element_area(ring), 1e-12);
  // Looks the point up in the finished mesh: the right area alone would not show that the region
  // lies round the point.
  int ele = 0, found = 1;
  find_ele_at_xy(x, y, ele, found);
  ASSERT_NE(ele, 0);
  EXPECT_EQ(db().ele_table.sekey[static_cast<std::size_t>(ele)], se);
}

class SeLoop : public testing::Test {};

TEST_F(SeLoop, ModelWithoutChainsHasNoLoop) {
  int nearest = 5;
  // The list is filled beforehand to show that a search without result empties it.
  std::vector<std::int32_t> loop{1, 2};
  EXPECT_EQ(find_se_loop(0.0f, 0.0f, nearest, loop), 1);
  EXPECT_TRUE(loop.empty());
}

TEST_F(SeLoop, LoopIsWalkedClockwiseFromTheNearestStartNode) {
  const Outline sq = chain_polygon({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}, 1);
  int nearest = 0;
  std::vector<std::int32_t> loop;
  // (1, 0) is about 0.22 away, the next nearest corner (1, 1) about 0.81.
  ASSERT_EQ(find_se_loop(0.9f, 0.2f, nearest, loop), 0);
  // Nearest start node (1, 0); the point lies left of (1,0)->(1,1), so the walk starts
  // (1,1) -> (1,0) and runs on clockwise.
  EXPECT_EQ(nearest, sq.nodes[1]);
  // Each node stands once; the step from the last node back to the first is implied.
  EXPECT_EQ(loop, (std::vector<std::int32_t>{sq.nodes[2], sq.nodes[1], sq.nodes[0], sq.nodes[3]}));
}

TEST_F(SeLoop, EqualDistancesTakeTheFirstChainAndAPointOnTheChordWalksEndFirst) {
  const Outline sq = chain_polygon({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}, 1);
  int nearest = 0;
  std::vector<std::int32_t> loop;
  // (0.5, 0) is as far from (0,0) as from (1,0); chain 1 starts at (0,0) and the point lies on
  // its chord: the walk starts at its end node.
  ASSERT_EQ(find_se_loop(0.5f, 0.0f, nearest, loop), 0);
  // Both corners are 0.5 away, so the order of the chain table decides.
  EXPECT_EQ(nearest, sq.nodes[0]);
  ASSERT_FALSE(loop.empty());
  EXPECT_EQ(loop[0], sq.nodes[1]);
  EXPECT_EQ(loop[1], sq.nodes[0]);
}

// The distances are compared in double precision: (0.99999994, 0.0003) lies 0.99999998540 from
// the origin, nearer than (1, 0), though both round to 1.0 as 4-byte reals (where the first
// chain in the table, the one from (1, 0), would win the tie).
TEST_F(SeLoop, StartNodeNearerByLessThanAFourByteStepIsTaken) {
  // The outline encloses the origin, so the search has a loop to return. The near node starts the
  // chain to (-1, 1), and the walk begins at the end of that chain: nodes[2], then nodes[1].
  const Outline tri = chain_polygon(
      {{1.0f, 0.0f}, {0.99999994f, 0.0003f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}}, 1);
  int nearest = 0;
  std::vector<std::int32_t> loop;
  ASSERT_EQ(find_se_loop(0.0f, 0.0f, nearest, loop), 0);
  EXPECT_EQ(nearest, tri.nodes[1]);
  ASSERT_EQ(loop.size(), 4u);
  EXPECT_EQ(loop[0], tri.nodes[2]);
  EXPECT_EQ(loop[1], tri.nodes[1]);
}

TEST_F(SeLoop, DeadEndGivesNoLoop) {
  const int a = add_node(0, 0), b = add_node(1, 0), c = add_node(1, 1);
  // The two chains lead from a over b to c, and none leads on from c, so the walk cannot return to
  // its start.
  add_chain(a, b);
  add_chain(b, c);
  int nearest = 0;
  std::vector<std::int32_t> loop;
  EXPECT_EQ(find_se_loop(0.5f, 0.3f, nearest, loop), 1);
  EXPECT_TRUE(loop.empty());
}

class MeshAllRegions : public testing::Test {
 protected:
  void SetUp() override { control().coord_system = kCoordCartesian; }
};

TEST_F(MeshAllRegions, EveryClosedRegionIsMeshed) {
  chain_polygon({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}, 2);
  chain_polygon({{0.02f, 0.0f}, {0.04f, 0.0f}, {0.04f, 0.02f}, {0.02f, 0.02f}}, 2);
  std::string message;
  EXPECT_EQ(mesh_all_regions(message), 0);
  EXPECT_EQ(get_numse(), 2);
  double total = 0.0;
  // Assumes the keys 1 and 2, which holds because the model had no superelements before.
  for (int se = 1; se <= 2; ++se) total += area_of(se).first;
  EXPECT_NEAR(total, 0.0008, 1e-9);
  // Again: everything is meshed, nothing changes.
  EXPECT_EQ(mesh_all_regions(message), 0);
  EXPECT_EQ(get_numse(), 2);
}

TEST_F(MeshAllRegions, OpenChainsStopTheMeshing) {
  chain_polygon({{0.0f, 0.0f}, {0.02f, 0.0f}, {0.02f, 0.02f}, {0.0f, 0.02f}}, 1);
  const int a = add_node(0.05f, 0.0f), b = add_node(0.06f, 0.0f);
  // This chain hangs loose at both ends, away from the square. It keeps even the closed square
  // from being meshed.
  add_chain(a, b);
  std::string message;
  testing::internal::CaptureStderr();
  // The status is 0 although nothing was meshed, so a caller learns of the open ends from the
  // message and not from the return value.
  EXPECT_EQ(mesh_all_regions(message), 0);
  EXPECT_NE(
      testing::internal::GetCapturedStderr().find("Red lines are open ended, delete or continue"),
      std::string::npos);
  EXPECT_EQ(get_numse(), 0);
}

}  // namespace
}  // namespace quelm::model
