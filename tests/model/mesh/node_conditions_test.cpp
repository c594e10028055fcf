#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "model/regions/boundary_chains.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh_model_helpers.h"
#include "model/mesh/mesh_settings.h"
#include "model/chains/ndchn_conditions.h"
#include "model/regions/slim_couplings.h"
#include "model/model_drawing_fixture.h"
#include "model/mesh/slim_simplify.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::model {
namespace node_conditions_test {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;

NodTable& nodes() { return db().nod_table; }
int bc(int n) { return nodes().bc[static_cast<std::size_t>(n)]; }
int partner(int n) { return nodes().per_nd[static_cast<std::size_t>(n)]; }
float vp_re(int n) { return nodes().vp_re[static_cast<std::size_t>(n)]; }
float vp_im(int n) { return nodes().vp_im[static_cast<std::size_t>(n)]; }
void set_bc(int n, int code, float re = 0.0f) {
  nodes().bc[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(code);
  nodes().vp_re[static_cast<std::size_t>(n)] = re;
}

// The unit square of two triangles with its four boundary chains.
struct Square {
  int a, b, c, d, se;
};
Square meshed_square() {
  Square s;
  s.a = add_node(0, 0), s.b = add_node(1, 0), s.c = add_node(1, 1), s.d = add_node(0, 1);
  add_chain(s.a, s.b);
  add_chain(s.b, s.c);
  add_chain(s.c, s.d);
  add_chain(s.d, s.a);
  s.se = add_se();
  add_element(1, s.se, {s.a, s.b, s.c});
  add_element(1, s.se, {s.a, s.c, s.d});
  return s;
}

TEST(BoundaryCheck, TwoOpenChainsAreToleratedAThirdIsNot) {
  // A meshed unit square; its bottom and right chains have a zero condition at both ends.
  const Square s = meshed_square();
  for (int n : {s.a, s.b, s.c, s.d}) set_bc(n, 1);
  int ok, count;
  std::vector<std::int32_t> keys, codes;
  chk_boundary_chains(ok, count, keys, codes, 0);
  EXPECT_EQ(ok, 1);
  set_bc(s.d, 0);  // the top and left chains are open now
  chk_boundary_chains(ok, count, keys, codes, 0);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), -1), 2);
  set_bc(s.a, 0);  // and the bottom one
  chk_boundary_chains(ok, count, keys, codes, 0);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), -1), 3);
}

TEST(BoundaryCheck, FixLeavesAnOpenChainAtTheOriginWithoutCondition) {
  const int o = add_node(0, 0), p = add_node(1, 0), q = add_node(1, 1);
  add_chain(o, p);
  add_chain(p, q);
  add_chain(q, add_node(2, 2));
  int ok, count;
  std::vector<std::int32_t> keys, codes;
  chk_boundary_chains(ok, count, keys, codes, 1);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(bc(o), 0);
  EXPECT_EQ(bc(p), 1);  // the second chain has both ends away from the origin
  EXPECT_EQ(bc(q), 1);
}

TEST(BoundaryCheck, ZeroLengthInnerChainIsDeleted) {
  // Nodes shared by four or more elements make a chain an inner one.
  const int c0 = add_node(0, 0), twin = add_node(0, 0);
  const int se = add_se();
  std::vector<int> ring;
  for (int k = 0; k < 5; ++k) {
    const float a = static_cast<float>(k) * 1.2566371f;
    ring.push_back(add_node(std::cos(a), std::sin(a)));
  }
  for (int k = 0; k < 5; ++k) {
    add_element(
        1, se,
        {c0, ring[static_cast<std::size_t>(k)], ring[static_cast<std::size_t>((k + 1) % 5)]});
    add_element(
        1, se,
        {twin, ring[static_cast<std::size_t>(k)], ring[static_cast<std::size_t>((k + 1) % 5)]});
  }
  const int inner = add_chain(c0, twin);
  add_chain(ring[0], ring[1]);
  int ok, count;
  std::vector<std::int32_t> keys, codes;
  chk_boundary_chains(ok, count, keys, codes, 0);
  EXPECT_FALSE(db().ndchn_table.in_use(inner));
}

TEST(ConditionCheck, DecidesWhetherThePotentialIsDefined) {
  int status = -1;
  EXPECT_EQ(chk_bcond_nodes(status), 0);
  EXPECT_EQ(status, 1);  // no nodes

  const Square s = meshed_square();
  EXPECT_EQ(chk_bcond_nodes(status), 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(std::string(kTextNoBoundaryConditions), " Boundary conditions not defined !!");

  set_bc(s.a, 2, 0.5f);
  set_bc(s.c, 2, 0.5f);
  EXPECT_EQ(chk_bcond_nodes(status), 0);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(std::string(kTextZeroPotentialMissing), " Zero potentail not defined !!");
  EXPECT_EQ(mesh_settings().bcond_valid, 0);

  set_bc(s.c, 2, 0.7f);
  EXPECT_EQ(chk_bcond_nodes(status), 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(mesh_settings().bcond_valid, 1);

  set_bc(s.c, 0);
  set_bc(s.d, 6);  // a mechanical code whose magnetic class is value zero
  EXPECT_EQ(chk_bcond_nodes(status), 1);
}

TEST(ConditionCheck, DeletesLooseNodesButKeepsTheMiddleNodeOfAnUnmeshedChain) {
  const Square s = meshed_square();
  set_bc(s.a, 1);
  const int loose = add_node(5, 5);
  const int e1 = add_node(3, 0), e2 = add_node(4, 0), mid = add_node(3.5f, 0);
  add_chain(e1, e2, mid);
  int status;
  EXPECT_EQ(chk_bcond_nodes(status), 1);
  EXPECT_FALSE(nodes().in_use(loose));
  EXPECT_TRUE(nodes().in_use(mid));
  EXPECT_TRUE(nodes().in_use(e1));
}

TEST(ConditionCheck, GivenValuesOfUnmeshedChainNodesDoNotDefineThePotential) {
  // The mesh carries one given value only; the second value sits on a node chain without
  // elements, which the solution does not see.
  const Square s = meshed_square();
  set_bc(s.a, 2, 0.5f);
  set_bc(s.c, 2, 0.5f);
  const int e1 = add_node(3, 0), e2 = add_node(4, 0);
  add_chain(e1, e2);
  set_bc(e1, 2, 0.7f);
  int status = 0;
  EXPECT_EQ(chk_bcond_nodes(status), 0);
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(nodes().in_use(e1));
}

TEST(ConditionCheck, PeriodicCodesMakeTheConditionsValid) {
  const Square s = meshed_square();
  EXPECT_EQ(chk_periodic_nodes(), 0);
  set_bc(s.b, 4);
  EXPECT_EQ(chk_periodic_nodes(), 1);
  EXPECT_EQ(mesh_settings().bcond_valid, 1);
}

TEST(ConditionCheck, BrokenModelReportsOpenChainsAndMissingConditions) {
  // A meshed square beside an unmeshed one: the shared chain and the unmeshed square's chains
  // have no mesh on one side and no conditions.
  set_window_extent(0.0f, 0.0f, 0.2f, 0.1f, 0);
  test::square_chains(0.0f, 0.0f, 0.1f, 3);
  test::square_chains(0.1f, 0.0f, 0.1f, 3);
  int status = 0;
  status = mesh_se_short(0.05f, 0.05f).code;
  ASSERT_EQ(status, 0);
  int ok, count;
  std::vector<std::int32_t> keys, codes;
  chk_boundary_chains(ok, count, keys, codes, 0);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(count, 14);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), -1), 14);
  EXPECT_EQ(chk_bcond_nodes(status), 0);
  EXPECT_EQ(status, 1);
}

using ConditionMarkers = drawing_test::ModelDrawingTest;

TEST_F(ConditionMarkers, SetConditionsAreMarkedInTheBoundaryConditionColour) {
  struct Case {
    const char* name;
    void (*set)(const Square&);
  } cases[] = {
      {"node list",
       [](const Square& s) { set_nccond_nodes(1, std::vector<std::int32_t>{s.a}, {}, 0, 0, 0); }},
      {"menu path",
       [](const Square& s) { set_bcond_path_nodes(2, std::vector<std::int32_t>{s.a}, {}, 0, 1, 0, 0, 0); }},
      {"polygon",
       [](const Square&) {
         const std::vector<float> x{-0.5f, 0.5f, 0.5f, -0.5f}, y{-0.5f, -0.5f, 0.5f, 0.5f};
         set_bcond_interval_nodes(1, 0, 0, x, y);
       }},
      {"open chains fixed",
       [](const Square&) {
         int ok, count;
         std::vector<std::int32_t> keys, codes;
         chk_boundary_chains(ok, count, keys, codes, 1);
       }},
  };
  const Square s = meshed_square();
  grf::bcond_colour() = 3;
  for (const Case& c : cases) {
    calls.clear();
    c.set(s);
    const std::vector<drawing_test::Call> markers = logged("marker");
    ASSERT_FALSE(markers.empty()) << c.name;
    EXPECT_EQ(colour_before("marker", markers.size() - 1), 3) << c.name;
  }
}

TEST(SlimCouplings, FlatTriangleHandsTheConditionToItsApexThenCouplesFreeNodes) {
  // Long side A-B, apex C just above B: the apex foot lies near B.
  const int se = add_se();
  const int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0.95f, 0.05f);
  add_element(1, se, {a, b, c});
  set_bc(b, 2, 0.25f);
  std::vector<std::int32_t> ses;
  EXPECT_EQ(couple_slim_elements(ses), 1);
  EXPECT_EQ(ses, (std::vector<std::int32_t>{se}));
  EXPECT_EQ(bc(c), 2);
  EXPECT_FLOAT_EQ(vp_re(c), 0.25f);
  EXPECT_EQ(partner(c), -1);
  // A new run starts from the user's conditions again; without any, the nodes are coupled.
  set_bc(b, 0);
  EXPECT_EQ(couple_slim_elements(ses), 1);
  EXPECT_EQ(bc(c), 4);
  EXPECT_EQ(partner(c), -b);
  EXPECT_EQ(partner(b), -c);
  node_bc_arrays();
  EXPECT_EQ(bc(c), 0);
  EXPECT_EQ(partner(c), 0);
  EXPECT_EQ(partner(b), 0);
}

TEST(SlimCouplings, ApexOverTheMiddleOrAWellShapedTriangleChangesNothing) {
  const int se = add_se();
  const int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0.5f, 0.02f);
  add_element(1, se, {a, b, c});
  const int d = add_node(2, 0), e = add_node(3, 0), f = add_node(2.5f, 0.8f);
  add_element(1, se, {d, e, f});
  std::vector<std::int32_t> ses;
  EXPECT_EQ(couple_slim_elements(ses), 0);
  EXPECT_EQ(bc(c), 0);
  EXPECT_EQ(bc(f), 0);
}

// A long triangle whose short side is a drawn border segment (a node-chain record, as the
// sides of a coarse arc are) keeps its nodes: the flux between them crosses that border. A
// chain along its long side, or none, leaves the tie of a thin layer.
TEST(SlimCouplings, ALongTriangleOnADrawnBorderKeepsItsNodes) {
  struct Case {
    const char* what;
    bool chain_short, chain_long;
    int code;
  };
  const Case cases[] = {
      {"no chain", false, false, 4},
      {"chain along the long side", false, true, 4},
      {"chain along the short side", true, false, 0},
  };
  // One triangle per case, side by side, in one superelement and one pass.
  const int se = add_se();
  std::vector<int> apex, end;
  float x0 = 0.0f;
  for (const Case& k : cases) {
    const int a = add_node(x0, 0), b = add_node(x0 + 1, 0), c = add_node(x0 + 0.95f, 0.05f);
    add_element(1, se, {a, b, c});
    int key = 0;
    if (k.chain_short) {
      nxt_nckey(key);
      writ_ndchn(key, b, c, 0);
    }
    if (k.chain_long) {
      nxt_nckey(key);
      writ_ndchn(key, a, b, 0);
    }
    apex.push_back(c);
    end.push_back(b);
    x0 += 2.0f;
  }
  std::vector<std::int32_t> ses;
  couple_slim_elements(ses);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(bc(apex[i]), cases[i].code);
    EXPECT_EQ(partner(apex[i]), cases[i].code == 4 ? -end[i] : 0);
  }
}

TEST(SlimSteps, RzSystemUsesTheSameTolerance) {
  // An apex at 0.2 of the long side (a regular 4:1 triangle of a graded mesh) stays in both
  // systems; one at 0.1 is tied in r-z as in x-y.
  const int a = add_node(1, 0), b = add_node(2, 0), c = add_node(1.95f, 0.2f);
  int changed = 0;
  EXPECT_EQ(slim_simplify_lin(1, 0, 2, 0, 1.95, 0.2, 1.0, a, b, c, changed, 2, 0), 0);
  control().coord_system = kCoordRz;
  EXPECT_EQ(slim_simplify_lin(1, 0, 2, 0, 1.95, 0.2, 1.0, a, b, c, changed, 2, 0), 0);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(slim_simplify_lin(1, 0, 2, 0, 1.95, 0.1, 1.0, a, b, c, changed, 2, 0), 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(bc(c), 4);
}

TEST(ChainPath, FollowsTheChainsTowardsTheLastNode) {
  // A polyline 1-2-3-4 with a branch from 2 away from the target.
  const int n1 = add_node(0, 0), n2 = add_node(1, 0), n3 = add_node(2, 0), n4 = add_node(3, 1);
  const int br = add_node(1, -1);
  add_chain(n1, n2);
  add_chain(n3, n2);
  add_chain(n2, br);
  add_chain(n3, n4);
  std::vector<std::int32_t> chains;
  EXPECT_EQ(ndchns_at_nod(n2, chains), 3);
  std::vector<std::int32_t> path;
  ndchn_nodes_ordered(n1, n4, path);
  EXPECT_EQ(path, (std::vector<std::int32_t>{n1, n2, n3, n4}));
  ndchn_nodes_ordered(n2, n2, path);
  EXPECT_EQ(path, (std::vector<std::int32_t>{n2}));
  // A dead end repeats its node once and ends the path.
  const int far = add_node(9, 9);
  ndchn_nodes_ordered(n1, far, path);
  ASSERT_GE(path.size(), 2u);
  EXPECT_EQ(path[path.size() - 1], path[path.size() - 2]);
  EXPECT_LT(path.size(), 10u);
}

TEST(ChainConditions, ScriptBackEndsRefuseWithTheirTexts) {
  std::string message;
  EXPECT_EQ(def_nccond(0, 0, 1, 0, 0, 0, -1, message), 1);
  EXPECT_EQ(message, "Invalid condition");
  EXPECT_EQ(def_nccond(0, 0, 0, 0, 0, 0, 1, message), 2);
  EXPECT_EQ(message, "Node not found");
  EXPECT_EQ(def_bcond_mech(0, 0, 1, 0, 0, 0, 1, message), 4);
  EXPECT_EQ(message, "Node not node chain node");
  EXPECT_EQ(def_nccond(0, 0, 1, 0, 0, 0, 1, message), 3);
  EXPECT_EQ(message, "Node not node chain node");
}

TEST(ChainConditions, EqualPointsSetTheSingleNode) {
  const Square s = meshed_square();
  std::string message;
  // Within the distance the chains are stored to (0.0048 in the view of -1 .. 1): the corner.
  EXPECT_EQ(def_nccond(1.002f, 1.0f, 1.002f, 1.0f, 0, 0, 1, message), 0);
  EXPECT_EQ(bc(s.c), 1);
  EXPECT_EQ(bc(s.b), 0);
  EXPECT_EQ(bc(s.d), 0);
  // Farther off every chain: on none, and nothing set.
  set_bc(s.c, 0);
  EXPECT_EQ(def_nccond(1.01f, 1.0f, 1.01f, 1.0f, 0, 0, 1, message), kPointOffChains);
  EXPECT_EQ(message, "Point on no node chain");
  EXPECT_EQ(bc(s.c), 0);
}

TEST(ChainConditions, PathFromPointToPointGetsTheGivenValue) {
  const int n1 = add_node(0, 0), n2 = add_node(1, 0), n3 = add_node(2, 0);
  add_chain(n1, n2);
  add_chain(n2, n3);
  std::string message;
  EXPECT_EQ(def_nccond(0, 0, 2, 0, 0.3f, 0.4f, 2, message), 0);
  for (int n : {n1, n2, n3}) {
    EXPECT_EQ(bc(n), 2);
    EXPECT_FLOAT_EQ(vp_re(n), 0.3f);
    EXPECT_FLOAT_EQ(vp_im(n), 0.4f);
  }
}

TEST(ChainConditions, MechanicalConditionNeedsBothNodesOnTheBoundaryLoop) {
  const Square s = meshed_square();
  // A chain node away from the meshed square's boundary loop.
  const int x = add_node(3, 0), y = add_node(4, 0);
  add_chain(x, y);
  std::string message;
  EXPECT_EQ(def_bcond_mech(0, 0, 3, 0, 0, 0, 5, message), 3);
  EXPECT_EQ(message, "This node is not a boundary node");
  EXPECT_EQ(bc(s.a), 0);
  EXPECT_EQ(def_bcond_mech(0, 0, 1, 0, 0, 0, 5, message), 0);
  EXPECT_EQ(bc(s.a), 5);
  EXPECT_EQ(bc(s.b), 5);
  EXPECT_EQ(bc(s.c), 0);
}

TEST(NodeListConditions, GivenValueInTheRzSystemIsDividedByTheRadius) {
  control().coord_system = kCoordRz;
  const int axis = add_node(0, 1), off = add_node(0.5f, 1);
  const std::vector<std::int32_t> list{axis, off};
  set_nccond_nodes(2, list, {}, 0, 1.0f, 2.0f);
  EXPECT_EQ(vp_re(axis), 0.0f);
  EXPECT_FLOAT_EQ(vp_re(off), 2.0f);
  EXPECT_FLOAT_EQ(vp_im(off), 4.0f);
}

TEST(NodeListConditions, PeriodicPairsAndTheSelfPairRule) {
  const int p = add_node(0, 0), q = add_node(1, 0), r = add_node(2, 0);
  const std::vector<std::int32_t> list{p, r}, partners{q, r};
  set_nccond_nodes(4, list, partners, 2, 0, 0);
  EXPECT_EQ(bc(p), 4);
  EXPECT_EQ(partner(p), q);
  EXPECT_EQ(partner(q), p);
  EXPECT_EQ(bc(q), 0);
  EXPECT_EQ(bc(r), 0);  // its own partner
  // A new condition on p unlinks q.
  set_nccond_nodes(1, std::vector<std::int32_t>{p}, {}, 0, 0, 0);
  EXPECT_EQ(partner(q), 0);
  EXPECT_EQ(partner(p), 0);
}

TEST(NodeListConditions, LinearDistributionRunsFromTheFirstToTheLastNode) {
  const int a = add_node(0, 0), b = add_node(0.25f, 0), c = add_node(1, 0);
  const std::vector<std::int32_t> list{a, b, c};
  set_bcond_path_nodes(7, list, {}, 0, 0.0f, 1.0f, 0.0f, 0.0f);
  for (int n : list) EXPECT_EQ(bc(n), 2);
  EXPECT_FLOAT_EQ(vp_re(a), 0.0f);
  EXPECT_FLOAT_EQ(vp_re(b), 0.25f);
  EXPECT_FLOAT_EQ(vp_re(c), 1.0f);
  set_bcond_path_nodes(6, list, {}, 0, 2.0f, 0.0f, 0.5f, 0.0f);
  EXPECT_NEAR(vp_re(a), 2.0f, 1e-6f);
  EXPECT_NEAR(vp_re(c), -2.0f, 1e-5f);
  EXPECT_NEAR(vp_im(c), 0.0f, 1e-5f);
}

TEST(IntervalConditions, NodesOfPlainRegionsTakeItWindingRegionsLoseTheirPairs) {
  const Square s = meshed_square();
  // A second region with winding word 3 beside it.
  const int e = add_node(2, 0), f = add_node(2, 1);
  const int w = add_se();
  SeFields fw;
  int key = w;
  read_se(2, key, fw);
  fw.cond_typ = 3;
  rewr_se(w, fw);
  add_element(1, w, {s.b, e, f});
  const int far = add_node(5, 5);
  nodes().per_nd[static_cast<std::size_t>(e)] = far;
  set_bc(far, 4);
  const std::vector<float> px{-0.5f, 3.0f, 3.0f, -0.5f}, py{-0.5f, -0.5f, 0.5f, 0.5f};
  set_bcond_interval_nodes(2, 0.5f, 0.1f, px, py);
  EXPECT_EQ(bc(s.a), 2);
  EXPECT_FLOAT_EQ(vp_re(s.a), 0.5f);
  EXPECT_EQ(bc(s.b), 2);  // also in the plain square
  EXPECT_EQ(bc(e), 0);
  EXPECT_EQ(bc(far), 0);
  EXPECT_EQ(partner(far), 0);
  EXPECT_EQ(bc(s.c), 0);  // outside the polygon
  EXPECT_EQ(nod_on_plain_se(e), 1);
  EXPECT_EQ(nod_on_plain_se(s.b), 0);
}

}  // namespace
}  // namespace node_conditions_test
}  // namespace quelm::model
