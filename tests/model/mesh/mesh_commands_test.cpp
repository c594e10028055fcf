/*
 * Draws small models out of node chains, meshes them region by region or all at once, and checks
 * the result through the shared model database. Whole-mesh tests compare the number of
 * superelements, then the element areas and open edge lengths with values worked out by hand from
 * the drawn outline. The single-point tests cover the return codes and message texts of refusals
 * as well as successful meshes, and the last ones raise a mesh to second order or rebuild it.
 * Absolute counts such as two superelements hold only because a test begins with an empty model.
 * Probe points in metres find a region again after meshing, so no test depends on the order in
 * which regions were numbered.
 */
#include "model/mesh/mesh_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/regions/se_classify.h"

namespace quelm::model {
namespace {

using test::check_whole_mesh;
using test::MeshCheck;
using test::se_area;
using test::se_at;

TEST(MeshAll, SquareInSquareGivesAMappedInnerSquareAndAFreeFrameThatConform) {
  test::square_in_square();
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  EXPECT_EQ(get_numse(), 2);
  const int inner = se_at(0.05f, 0.05f), frame = se_at(0.01f, 0.01f);
  ASSERT_NE(inner, 0);
  ASSERT_NE(frame, 0);
  ASSERT_NE(inner, frame);
  int count, type;
  // The inner square has sides of 0.04 m, so 0.04 * 0.04 = 0.0016; its four segments per side give
  // 4 * 4 = 16 elements.
  EXPECT_NEAR(se_area(inner, &count, &type), 0.0016, 1e-8);
  EXPECT_EQ(type, 2);  // four straight sides of equal counts: quadrilaterals
  EXPECT_EQ(count, 16);
  EXPECT_NEAR(se_area(frame, &count, &type), 0.01 - 0.0016, 1e-8);
  EXPECT_EQ(type, 1);
  const MeshCheck m = check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.overused, 0);
  EXPECT_EQ(m.open_inside, 0);
  // Only the outer border may stay open: 4 * 0.1 m = 0.4. An unshared run along the inner square
  // would lengthen this sum.
  EXPECT_NEAR(m.open_length, 0.4, 1e-6);
  EXPECT_NEAR(m.area, 0.01, 1e-8);
}

TEST(MeshAll, AirGapBandBetweenRotorAndStatorConforms) {
  control().coord_system = kCoordPolar;
  set_window_extent(-0.06f, -0.06f, 0.06f, 0.06f, 0);
  test::circle_chains(0.04f, 37);
  test::circle_chains(0.041f, 37);
  test::circle_chains(0.06f, 25);
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  EXPECT_EQ(get_numse(), 3);
  // Each probe lies strictly between two circles: radius 0.01 inside 0.04, 0.0405 in the 1 mm gap,
  // and 0.05 between 0.041 and 0.06.
  const int rotor = se_at(0.0f, 0.01f), band = se_at(0.0405f, 0.0f), stator = se_at(0.0f, -0.05f);
  EXPECT_NE(rotor, 0);
  EXPECT_NE(band, 0);
  EXPECT_NE(stator, 0);
  const MeshCheck m = check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.overused, 0);
  EXPECT_EQ(m.open_inside, 0);
  // The node count given to circle_chains is for half a circle, so 25 nodes make 2 * 24 = 48
  // segments. The expected values are those of the 48-sided polygon, since straight element edges
  // cut the arc short; the true circle would miss the tolerance.
  EXPECT_NEAR(m.open_length, test::polygon_perimeter(0.06, 48), 1e-6);
  EXPECT_NEAR(m.area, test::polygon_area(0.06, 48), 1e-7);
  EXPECT_NEAR(se_area(band), test::polygon_area(0.041, 72) - test::polygon_area(0.04, 72), 1e-8);
}

TEST(MeshAll, RingWithClosedSlotsMeshesEveryRegion) {
  control().coord_system = kCoordPolar;
  set_window_extent(-0.08f, -0.08f, 0.08f, 0.08f, 0);
  test::circle_chains(0.05f, 25);
  test::circle_chains(0.08f, 33);
  // Four slots in the ring, squares of 8 mm on the axes at radius 65 mm.
  for (int k = 0; k < 4; ++k) {
    const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 2.0f;
    const float cx = 0.065f * std::cos(a), cy = 0.065f * std::sin(a);
    // The square is given by its lower left corner, hence the shift by half its side. Around
    // radius 65 mm it reaches from 61 to 69 mm, clear of the circles at 50 and 80 mm.
    test::square_chains(cx - 0.004f, cy - 0.004f, 0.008f, 5);
  }
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  EXPECT_EQ(get_numse(), 6);  // bore, ring, four slots
  // The angle 0.7 rad falls between the slots at 0 and pi/2, so this point is in the ring itself
  // and not in a slot.
  const int ring = se_at(0.065f * std::cos(0.7f), 0.065f * std::sin(0.7f));
  ASSERT_NE(ring, 0);
  for (int k = 0; k < 4; ++k) {
    const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 2.0f;
    const int slot = se_at(0.065f * std::cos(a), 0.065f * std::sin(a));
    EXPECT_NE(slot, 0);
    EXPECT_NE(slot, ring);
    EXPECT_NEAR(se_area(slot), 0.008 * 0.008, 1e-9);
  }
  const MeshCheck m = check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.overused, 0);
  EXPECT_EQ(m.open_inside, 0);
  // Bore, ring and slots together fill the whole 64-sided polygon; a region left without elements
  // would show as missing area.
  EXPECT_NEAR(m.area, test::polygon_area(0.08, 64), 1e-7);
}

TEST(MeshAll, FrameAroundAnIslandOfShortChainsIsMeshedToo) {
  // The outer sides are single long chains, the island's chains are short and lie nearer to the
  // probe points of the outer chains than the outer chains' own midpoints.
  set_window_extent(0.0f, 0.0f, 0.1f, 0.1f, 0);
  // Two nodes per side make one segment of 100 mm, while the island's 15 nodes make 14 segments of
  // 5 mm.
  test::square_chains(0.0f, 0.0f, 0.1f, 2);
  test::square_chains(0.015f, 0.015f, 0.07f, 15);
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  EXPECT_EQ(get_numse(), 2);
  const MeshCheck m = check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.overused, 0);
  EXPECT_EQ(m.open_inside, 0);
  // The island covers 0.07 * 0.07 = 0.0049 and the frame the other 0.0051, so the full 0.01 is
  // reached only when both are meshed.
  EXPECT_NEAR(m.area, 0.01, 1e-8);
}

TEST(MeshAll, WithoutChainsReturns55AndOnAMeshedModelChangesNothing) {
  int order = 1;
  EXPECT_EQ(mesh_all_se(order, 0, 1), kMeshNoChains);
  test::square_in_square();
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  const int elements = get_numel(), nodes = get_numnd(), chains = get_numnc();
  // Meshing a fully meshed model again counts as success, not as an error, and must not add a
  // second layer of elements.
  EXPECT_EQ(mesh_all_se(order, 0, 1), 0);
  EXPECT_EQ(get_numel(), elements);
  EXPECT_EQ(get_numnd(), nodes);
  EXPECT_EQ(get_numnc(), chains);
  EXPECT_EQ(get_numse(), 2);
}

TEST(SeAtPoint, ShortMeshingOfNeighboursConformsAcrossTheSharedChain) {
  set_window_extent(0.0f, 0.0f, 0.1f, 0.1f, 0);
  // Two rectangles side by side sharing the line x = 0.05 (7 nodes); the left one a free
  // region (unequal opposite sides), the right one mapped.
  float x2 = 0.05f, y2 = 0.1f;
  // The shared line is drawn once, and the chains of both rectangles start or end on its end
  // points.
  ndchn_line(0.05f, 0.0f, x2, y2, 7, 0.0f);
  x2 = 0.0f, y2 = 0.0f;
  ndchn_line(0.05f, 0.0f, x2, y2, 4, 0.0f);
  x2 = 0.0f, y2 = 0.1f;
  ndchn_line(0.0f, 0.0f, x2, y2, 9, 0.0f);
  x2 = 0.05f, y2 = 0.1f;
  ndchn_line(0.0f, 0.1f, x2, y2, 4, 0.0f);
  x2 = 0.1f, y2 = 0.0f;
  ndchn_line(0.05f, 0.0f, x2, y2, 4, 0.0f);
  x2 = 0.1f, y2 = 0.1f;
  ndchn_line(0.1f, 0.0f, x2, y2, 7, 0.0f);
  x2 = 0.05f, y2 = 0.1f;
  ndchn_line(0.1f, 0.1f, x2, y2, 4, 0.0f);
  int status = 0;
  status = mesh_se_short(0.02f, 0.05f).code;
  ASSERT_EQ(status, 0);
  status = 0;
  // The right rectangle is meshed against a neighbour that already has elements, so the nodes of
  // the shared line must be taken over as they are.
  status = mesh_se_short(0.08f, 0.05f).code;
  ASSERT_EQ(status, 0);
  EXPECT_EQ(get_numse(), 2);
  EXPECT_EQ(control().ctrl_word_block.integer(kWordMeshComplete), 1);
  int type;
  se_area(se_at(0.02f, 0.05f), nullptr, &type);
  EXPECT_EQ(type, 1);
  se_area(se_at(0.08f, 0.05f), nullptr, &type);
  EXPECT_EQ(type, 2);
  const MeshCheck m = check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.overused, 0);
  EXPECT_EQ(m.open_inside, 0);
  // The border of the joint square is 0.4. If the two meshes did not share the nodes on x = 0.05,
  // that line would count as open from both sides and add 0.2.
  EXPECT_NEAR(m.open_length, 0.4, 1e-6);
  EXPECT_NEAR(m.area, 0.01, 1e-8);
}

TEST(SeAtPoint, PointInAMeshIsRefusedAndMarked) {
  test::square_in_square();
  int status = 0;
  status = mesh_se_short(0.05f, 0.05f).code;
  ASSERT_EQ(status, 0);
  const int elements = get_numel();
  for (int entry : {0, -1}) {
    status = entry;
    status = mesh_se_short(0.05f, 0.05f).code;
    EXPECT_EQ(status, 1);
    EXPECT_EQ(get_numel(), elements);
  }
  int se;
  std::vector<std::int32_t> chains;
  std::string message;
  EXPECT_EQ(mesh_se_point(0.05f, 0.05f, se, chains, message), 1);
  // A refusal still writes the superelement key, as 0, so a caller can read it after any of the
  // two outcomes checked here.
  EXPECT_EQ(se, 0);
}

TEST(SeAtPoint, ContourOnlyChainsChangeNothing) {
  test::square_in_square();
  control().ndchn_with_nodes = 0;
  // With ndchn_with_nodes at 0 nothing is meshed and the status passed in, here 7, comes back
  // unchanged.
  EXPECT_EQ(mesh_se_short(0.05f, 0.05f, 7).code, 7);
  EXPECT_EQ(get_numse(), 0);
}

TEST(SeAtPoint, DefinitionRefusalsAndTheirTexts) {
  int se;
  SeCycle cycle;
  std::vector<std::int32_t> chains;
  std::string message;
  EXPECT_EQ(mesh_se_point(0.5f, 0.5f, se, chains, message), kSeNoCycle);
  // The same point gives different codes at the two levels: kSeNoCycle from the meshing call, 3
  // with a text from the definition call. An empty model and a point outside the drawn square are
  // treated alike.
  EXPECT_EQ(def_se_at_point_short(0.5f, 0.5f, se, cycle, message), 3);
  EXPECT_EQ(message, " X0,Y0, outside nodechain");
  test::square_in_square();
  EXPECT_EQ(mesh_se_point(0.5f, 0.5f, se, chains, message), kSeNoCycle);  // outside the model
  EXPECT_EQ(def_se_at_point_short(0.5f, 0.5f, se, cycle, message), 3);
  EXPECT_EQ(message, " X0,Y0, outside nodechain");
  EXPECT_EQ(get_numse(), 0);
}

TEST(SeAtPoint, OpenCycleIsRefusedWithTheLoopText) {
  // Three sides of a square: the walk ends at a dangling chain.
  const int a = test::add_node(0, 0), b = test::add_node(1, 0), c = test::add_node(1, 1),
            d = test::add_node(0, 1);
  // The side from d back to a is left out, so the point has chains around it but no closed cycle.
  test::add_chain(a, b);
  test::add_chain(b, c);
  test::add_chain(c, d);
  int se;
  std::vector<std::int32_t> chains;
  std::string message;
  EXPECT_EQ(mesh_se_point(0.5f, 0.2f, se, chains, message), 3);
  EXPECT_EQ(message, kTextLoopNotFound);
  EXPECT_EQ(std::string(kTextLoopNotFound),
            " Closed loop of node-chains around of (+) not found 2 !!");
  EXPECT_EQ(get_numse(), 0);
}

TEST(SeAtPoint, FrameWithTheInnerSquareJoinedIsCoherent) {
  test::square_in_square();
  int se;
  std::vector<std::int32_t> boundary;
  std::string message;
  const int chains = get_numnc();
  ASSERT_EQ(mesh_se_point(0.01f, 0.01f, se, boundary, message), 0);
  // The frame has two separate borders, and new chains join them into one closed walk. That walk
  // passes the joining run once on the way in and once on the way out, so two joining chains, for
  // example, would give 40 + 16 + 4 = 60 entries.
  EXPECT_GT(get_numnc(), chains);  // the joining chains
  EXPECT_EQ(se, 1);
  // Boundary: 40 outer chains, 16 inner, the joining run twice.
  EXPECT_EQ(boundary.size(), static_cast<std::size_t>(40 + 16 + 2 * (get_numnc() - chains)));
}

// The flag is 1 when no chain has a middle node, which includes an empty table, 2 when every chain
// has one and 3 for a mixture.
TEST(NodeChainOrder, FlagFollowsTheMiddleNodes) {
  get_ndchn_order();
  EXPECT_EQ(control().ndchn_order_flag, 1.0f);
  const int a = test::add_node(0, 0), b = test::add_node(1, 0), c = test::add_node(1, 1);
  test::add_chain(a, b, 0);
  get_ndchn_order();
  EXPECT_EQ(control().ndchn_order_flag, 1.0f);
  test::add_chain(b, c, test::add_node(1, 0.5f));
  get_ndchn_order();
  EXPECT_EQ(control().ndchn_order_flag, 3.0f);
  // The flag is taken over all chains present, so the first-order chain from above has to go
  // before the pure second-order case can be tested.
  quelm::reset_state();
  const int d = test::add_node(0, 0), e = test::add_node(1, 0);
  test::add_chain(d, e, test::add_node(0.5f, 0));
  // A negative middle node entry counts as a middle node too.
  test::add_chain(e, d, -5);
  get_ndchn_order();
  EXPECT_EQ(control().ndchn_order_flag, 2.0f);
}

TEST(SecondOrder, RefusalsCarryTheirTexts) {
  std::string message;
  EXPECT_EQ(se_to_second_order_at(0.05f, 0.05f, message), 1);
  EXPECT_EQ(message, " Generate mesh first, there is no mesh");
  test::square_in_square();
  ASSERT_EQ(mesh_se_short(0.05f, 0.05f).code, 0);
  EXPECT_EQ(se_to_second_order_at(0.5f, 0.5f, message), 1);
  EXPECT_EQ(message, " Superelement not found");
}

TEST(SecondOrder, FirstOrderSuperelementIsRaisedAndSharesItsChainMiddleNodes) {
  test::square_in_square();
  int status = 0;
  status = mesh_se_short(0.05f, 0.05f).code;
  ASSERT_EQ(status, 0);
  std::string message;
  ASSERT_EQ(se_to_second_order_at(0.05f, 0.05f, message), 0);
  int type;
  se_area(se_at(0.05f, 0.05f), nullptr, &type);
  // Type 4 is the second-order counterpart of type 2, which the mapped inner square has at first
  // order.
  EXPECT_EQ(type, 4);
  EXPECT_EQ(control().mesh_order_setting, 2);
  // A second call finds the chains of second order and changes nothing.
  const int nodes = get_numnd();
  EXPECT_EQ(se_to_second_order_at(0.05f, 0.05f, message), 0);
  EXPECT_EQ(get_numnd(), nodes);
}

TEST(RemeshMixed, ForeignChainMiddleNodeGivesANewFirstOrderMeshWithTheOldMaterial) {
  control().coord_system = kCoordCartesian;
  set_window_extent(0.0f, 0.0f, 0.1f, 0.1f, 0);
  // The fourth point repeats the first to close the triangle. Its area is 0.5 * 0.1 * 0.08 =
  // 0.004, the value checked at the end.
  const float xs[4] = {0.0f, 0.1f, 0.05f, 0.0f}, ys[4] = {0.0f, 0.0f, 0.08f, 0.0f};
  for (int i = 0; i < 3; ++i) {
    float x2 = xs[i + 1], y2 = ys[i + 1];
    ndchn_line(xs[i], ys[i], x2, y2, 6, 0.0f);
  }
  int status = 0;
  status = mesh_se_short(0.05f, 0.03f).code;
  ASSERT_EQ(status, 0);
  int se = se_at(0.05f, 0.03f);
  SeFields f;
  int key = se;
  read_se(2, key, f);
  // Distinctive values are stored in the superelement and its elements, so that the checks after
  // remeshing can tell carried-over data from defaults.
  f.mcv_typ = 3;
  f.conduc = 5.0e6f;
  rewr_se(se, f);
  std::vector<std::int32_t> elements;
  key = se;
  get_se_ele(2, key, elements);
  for (std::int32_t e : elements) {
    int ek = e, type, sk;
    float r1, r2, m1, m2;
    // Type and superelement key are read first because rewr_ele writes them along with the
    // material values; passing them back leaves them as they were.
    read_ele_sign(2, ek, type, sk, r1, r2, m1, m2);
    rewr_ele(ek, type, sk, 0.001f, 0.002f, 0.5f, 0.0f);
  }
  // Unchanged while every chain is of first order.
  const int before = get_numel();
  EXPECT_EQ(remesh_mixed_se(se), 0);
  EXPECT_EQ(get_numel(), before);

  // One boundary chain gets a middle node that no element holds.
  std::vector<std::int32_t> chains;
  key = se;
  read_se_ndchn(2, key, chains);
  // Entries of the boundary list can be negative, so the absolute value is taken to get the key of
  // the chain record.
  int chain = std::abs(chains[0]), s, e, mid;
  read_ndchn(2, chain, s, e, mid);
  float x1, y1, x2, y2;
  node_xy(s, x1, y1);
  node_xy(e, x2, y2);
  const int m = test::add_node(0.5f * (x1 + x2), 0.5f * (y1 + y2));
  // Now one chain is of second order and the others of first order, which is the mixture that
  // makes remesh_mixed_se act.
  rewr_ndchn(chain, s, e, m);
  // The call may replace the superelement and returns the valid key in se; everything below reads
  // through that key.
  ASSERT_EQ(remesh_mixed_se(se), 0);
  ASSERT_NE(se, 0);
  EXPECT_EQ(se, se_at(0.05f, 0.03f));
  key = se;
  read_se(2, key, f);
  EXPECT_EQ(f.mcv_typ, 3);
  EXPECT_FLOAT_EQ(f.conduc, 5.0e6f);
  key = se;
  get_se_ele(2, key, elements);
  bool holds_mid = false;
  for (std::int32_t el : elements) {
    int ek = el, type, sk;
    float r1, r2, m1, m2;
    read_ele_sign(2, ek, type, sk, r1, r2, m1, m2);
    // The new elements are of first order, so the former middle node can only appear in them as a
    // corner. The chain it sits on is therefore meshed as two halves.
    EXPECT_EQ(type, 1);
    EXPECT_FLOAT_EQ(r2, 0.002f);
    EXPECT_FLOAT_EQ(m1, 0.5f);
    EXPECT_EQ(sk, se);
    EleNodes nodes{};
    const int n = read_ele_nd(2, ek, nodes);
    for (int i = 0; i < n; ++i) holds_mid = holds_mid || nodes[static_cast<std::size_t>(i)] == m;
  }
  EXPECT_TRUE(holds_mid);
  const MeshCheck c = check_whole_mesh();
  EXPECT_EQ(c.inverted, 0);
  EXPECT_EQ(c.overused, 0);
  EXPECT_NEAR(c.area, 0.004, 1e-8);
}

}  // namespace
}  // namespace quelm::model
