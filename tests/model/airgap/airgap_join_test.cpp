// The join of stator and rotor from the saved corners: the band point between the two sides,
// the kind of the side condition, the refusal of corners that do not face each other, a sector
// model joined with its band meshed and its sides periodic, and a full ring cut once with its
// band meshed whole, whatever it holds.
#include "model/airgap/airgap_join.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/text_helpers.h"
#include "model/airgap/airgap_fixture.h"
#include "model/chains/ndchn_cross_check.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_elements.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/point_search.h"
#include "model/templates/template_state.h"
#include "base/program_state.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "model/windings/machine_data.h"

namespace quelm::model::airgap_test {
namespace {

TEST(BandPointAngle, LiesBetweenTheSidesTheWayTheSectorRuns) {
  struct Case {
    float a, b, expected;
  } cases[] = {
      {1.0f, 0.0f, 0.495f},                                          // 0.99 x the mean
      {-2.0f, 0.1f, 0.99f * (-2.0f + 0.1f + 6.2831855f) / 2.0f},     // end side beyond pi
      {0.0f, 0.0f, 3.1101768f},                                      // both sides at 0
      {-2.0f, -2.5f, 0.99f * (-4.5f + 2.0f * 6.2831855f) / 2.0f},    // both beyond pi, b < a
      {-2.5f, -2.0f, 0.99f * (-4.5f + 6.2831855f) / 2.0f},           // a < b < 0
      {-1.0f, -1.0f, -1.0f},                                         // b = a < 0: the mean
  };
  for (const Case& c : cases)
    EXPECT_NEAR(band_point_angle(c.a, c.b), c.expected, 1e-5f) << c.a << ", " << c.b;
  EXPECT_NEAR(band_point_angle(1.0f, 0.0f), 0.495f, 1e-6f);
  EXPECT_NEAR(band_point_angle(-2.0f, 0.1f), 2.1697f, 1e-4f);
}

TEST(SidePeriodKind, PolesMagnetsAndWindingDecide) {
  struct Case {
    int npols_gen, magnet_class, winding_class, kind;
  } cases[] = {
      {1, 0, 0, 3}, {2, 0, 0, 4}, {0, 2, 0, 4}, {0, 1, 0, 3}, {3, 2, 0, 3}, {0, 0, 0, 3},
      {1, 0, 1, 4}, {2, 0, 2, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(side_period_kind_for(c.npols_gen, c.magnet_class, c.winding_class), c.kind)
        << c.npols_gen << " " << c.magnet_class << " " << c.winding_class;
}

TEST_F(AirgapModel, SideConditionFollowsThePolesOfTheMachine) {
  struct Case {
    int npols_gen, winding_class, kind;
  } cases[] = {{1, 0, 3}, {2, 0, 4}, {2, 2, 3}, {1, 1, 4}};
  for (const Case& c : cases) {
    reset_state();
    SetUp();
    meshed_ring_sector(kStatorIn, kStatorOut, kEighth, 4, 6);
    set_window_ndchn(1);
    state().base.machine->npols_gen = c.npols_gen;
    machine_data().winding_period_class = c.winding_class;
    int status = -1;
    set_side_periodic_bcond(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ndchn_state().tpl.side_period_kind, c.kind) << c.npols_gen;
    // The inner nodes of the two sides are paired with the kind.
    for (float r : {0.06f, 0.07f}) EXPECT_TRUE(sides_paired(r, c.kind)) << r;
  }
}

TEST_F(AirgapModel, FewerThanFourOuterCornersSetNoSideCondition) {
  meshed_ring(kStatorIn, kStatorOut, 9);
  set_window_ndchn(1);
  ndchn_state().tpl.side_period_kind = 7;
  int status = -1;
  set_side_periodic_bcond(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ndchn_state().tpl.side_period_kind, 7);
  EXPECT_EQ(code_at(at_polar(kStatorOut, 0.0f)), 0);
}

TEST_F(AirgapModel, SectorsJoinWithTheBandMeshedAndPeriodicSides) {
  build_sectors();
  ndchn_state().tpl.airgap_join_pending = 1;
  std::string msg;
  int status = -1;
  join_airgap_models(msg, status, 60);
  ASSERT_EQ(status, 0) << msg;
  const TplGeomState& tpl = ndchn_state().tpl;
  EXPECT_EQ(tpl.airgap_band_meshed, 1);
  EXPECT_EQ(tpl.airgap_join_pending, 0);
  EXPECT_EQ(get_numse(), 3);
  const test::MeshCheck m = test::check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.overused, 0);
  EXPECT_EQ(m.open_inside, 0);
  // The area of the whole sector from the rotor's inner to the stator's outer radius.
  const double full = 0.5 * kEighth * (kStatorOut * kStatorOut - kRotorIn * kRotorIn);
  EXPECT_NEAR(m.area, full, 0.01 * full);
  // Both sides, in the band too, carry the periodic kind of a model without poles (3).
  EXPECT_EQ(tpl.side_period_kind, 3);
  for (float r : {0.03f, 0.06f, 0.07f}) EXPECT_TRUE(sides_paired(r, 3)) << r;
}

// A join whose caller gives no air-gap order meshes the band in the order the templates that
// built the parts were given (here second order), not in first order.
TEST_F(AirgapModel, TheBandTakesTheAirgapOrderOfTheTemplates) {
  build_sectors();
  state().model.templates->airgap_order = 2.0f;
  std::string msg;
  int status = -1;
  join_airgap_models(msg, status, 60);
  state().model.templates->airgap_order = 1.0f;
  ASSERT_EQ(status, 0) << msg;
  ASSERT_EQ(get_numse(), 3);
  EXPECT_EQ(control().mesh_order_setting, 2);
  // The band is the superelement the join made: its elements carry mid-side nodes.
  std::vector<std::int32_t> elements;
  int se = 3;
  ASSERT_GT(get_se_ele(kByKey, se, elements), 0);
  EleNodes nodes{};
  int ele = elements.front();
  const int n = read_ele_nd(kByKey, ele, nodes);
  EXPECT_TRUE(n == 6 || n == 8) << n;
}

// A model joined and solved, joined again: with the sides paired as before the potentials of
// the solution stay; a side condition that changed with the poles clears the side nodes, whose
// old values belong to the old condition.
TEST_F(AirgapModel, AJoinedModelJoinedAgainKeepsItsSolutionWhileTheSidesStayAsTheyWere) {
  struct Case {
    int npols_again, kind;
    bool kept;
  } cases[] = {{0, 3, true}, {2, 4, false}};
  for (const Case& c : cases) {
    reset_state();
    SetUp();
    build_sectors();
    std::string msg;
    int status = -1;
    join_airgap_models(msg, status, 60);
    ASSERT_EQ(status, 0) << msg;
    NodTable& t = db().nod_table;
    // A made-up solution, non-zero in every node (only the values are compared).
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      const auto u = static_cast<std::size_t>(k);
      t.vp_re[u] = 0.01f + t.x[u] * t.y[u];
      t.vp_im[u] = 0.5f * t.vp_re[u];
    }
    const auto codes = t.bc;
    const auto re = t.vp_re, im = t.vp_im;
    state().base.machine->npols_gen = c.npols_again;
    join_airgap_models(msg, status, 60);
    ASSERT_EQ(status, 0) << msg;
    EXPECT_EQ(ndchn_state().tpl.side_period_kind, c.kind);
    for (float r : {0.03f, 0.06f, 0.07f}) EXPECT_TRUE(sides_paired(r, c.kind)) << r;
    EXPECT_EQ(t.vp_re == re && t.vp_im == im, c.kept) << c.npols_again;
    if (c.kept) {
      EXPECT_EQ(t.bc, codes);
    }
    // The node on the start side in the stator: its value follows the condition.
    const auto side = static_cast<std::size_t>(node_near(at_polar(0.06f, 0.0f)));
    EXPECT_EQ(t.vp_re[side] == re[side], c.kept) << c.npols_again;
  }
}

TEST_F(AirgapModel, CornersOffsetAlongTheGapAreRefusedOnTheStartSideOnly) {
  // Corners at 50 mm and 49 mm, 0.021 rad apart: an arc of 1.05 mm at 50 mm. The start side
  // allows up to the radial gap of 1 mm, the end side up to 1.5 mm.
  struct Case {
    const char* name;
    int entry;  // the rotor corner moved: P3 start side, P2 end side
    int status;
    std::string msg;
    int pending;
  } cases[] = {
      {"start side", 3, 1, "Airgap connecting nodes are not aline", 1},
      {"end side", 2, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SetUp();
    build_sectors();
    AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
    const float phi = c.entry == 3 ? 0.021f : kEighth + 0.021f;
    const Xy p = at_polar(kRotorOut, phi);
    ag.px(c.entry) = p.x;
    ag.py(c.entry) = p.y;
    const int chains = get_numnc();
    std::string msg;
    int full_ring = -1, band = -1, status = 0;
    join_airgap_at_corners(msg, full_ring, band, status, 60);
    EXPECT_EQ(status, c.status) << msg;
    EXPECT_EQ(full_ring, 0);
    EXPECT_EQ(ndchn_state().tpl.airgap_join_pending, c.pending);
    if (c.status != 0) {
      EXPECT_EQ(msg, blank_pad(c.msg, 60));
      EXPECT_EQ(band, 0);
      EXPECT_EQ(get_numnc(), chains);
    } else {
      EXPECT_EQ(band, 1);
      EXPECT_GT(get_numnc(), chains);
    }
  }
}

// A join whose chains across the gap, or whose band mesh, the node table has no room for is
// refused whole: the model and the join's words as they were, the table named with the count
// of the model put back. Before, the chains of a sector took node keys without asking until
// the integrity stop of NXT_NKEY ended the program, and the cut of a ring, refused by the
// store, left the band unmeshed with a text that blamed the mesh; a band whose mesh ran the
// node table full left its chains and the unmeshed band with status 1, and the refusal named
// the count in use at the refusal, not the model's.
TEST_F(AirgapModel, AJoinTheNodeTableHasNoRoomForLeavesTheModelAsItWas) {
  struct Case {
    const char* what;
    bool ring;
    int free;  // nodes left free: fewer than the joining chains, or their band's mesh, need
  } cases[] = {
      {"a sector, its two joining chains of two inner nodes each", false, 3},
      {"a sector whose joining chains fit but whose band mesh does not", false, 8},
      {"a full ring, its cut of some fifty nodes", true, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    SetUp();
    if (c.ring) {
      meshed_ring(kRotorIn, 0.04f, 9);
      meshed_ring(kStatorIn, kStatorOut, 9);
      set_window_ndchn(1);
      AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
      ag.ag_pair_stator.set(1, kStatorIn, 0.0f);
      ag.ag_pair_stator.set(2, kStatorIn, 0.0f);
      ag.ag_pair_rotor.set(1, 0.04f, 0.0f);
      ag.ag_pair_rotor.set(2, 0.04f, 0.0f);
    } else {
      build_sectors();
    }
    // Nodes along the joining chains every 0.25 mm of the 1 mm gap, every 0.2 mm of the 10 mm
    // gap of the ring.
    ndchn_state().tpl.airgap_angle_step = 0.005f;
    ndchn_state().tpl.airgap_join_pending = 1;
    test::fill_nodes(c.free, -0.5f, -0.9f);
    const test::ModelPrint before = test::model_print();
    const int order = control().mesh_order_setting;
    std::string msg;
    int status = -1;
    join_airgap_models(msg, status, 60, 2.0f);
    EXPECT_EQ(status, kStatusModelLimit);
    // The count in use is the model's as it was put back.
    EXPECT_EQ(trimmed(msg), "Model limit reached: nodes (80000 at most, " +
                                std::to_string(kMaxNodes - c.free) + " in use)");
    EXPECT_EQ(test::model_print(), before);
    EXPECT_EQ(get_numse(), 2);
    EXPECT_EQ(ndchn_state().tpl.airgap_join_pending, 1);
    EXPECT_EQ(ndchn_state().tpl.airgap_band_meshed, 0);
    EXPECT_EQ(control().mesh_order_setting, order);
  }
}

TEST_F(AirgapModel, AFullRingIsCutOnceAndMeshedWithZeroOnTheOuterAndInnerCircle) {
  // A gap of 10 mm, wide against the sagitta of the coarse circles.
  const float rotor_out = 0.04f;
  meshed_ring(kRotorIn, rotor_out, 9);
  meshed_ring(kStatorIn, kStatorOut, 9);
  set_window_ndchn(1);
  // The templates of whole rings save both corners of a part at one angle.
  AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  ag.ag_pair_stator.set(1, kStatorIn, 0.0f);
  ag.ag_pair_stator.set(2, kStatorIn, 0.0f);
  ag.ag_pair_rotor.set(1, rotor_out, 0.0f);
  ag.ag_pair_rotor.set(2, rotor_out, 0.0f);
  const int chains = get_numnc();
  std::string msg;
  int full_ring = 0, band = 0, status = 0;
  join_airgap_at_corners(msg, full_ring, band, status, 60);
  EXPECT_EQ(status, 0) << msg;
  EXPECT_EQ(full_ring, 1);
  EXPECT_EQ(band, 1);
  EXPECT_EQ(get_numnc(), chains + 1);  // the one cut chain of two nodes
  EXPECT_EQ(get_numse(), 3);
  const test::MeshCheck m = test::check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.overused, 0);
  EXPECT_EQ(code_at(at_polar(kStatorOut, 1.0f)), 1);
  EXPECT_EQ(code_at(at_polar(kRotorIn, 2.0f)), 1);
  EXPECT_EQ(code_at(at_polar(kStatorIn, 1.0f)), 0);
}

// The full ring joined from its saved corners (the templates of whole machines save both
// corners of a part at one angle), whatever its band holds: empty, split by a drawn middle
// circle (the line of a sliding band, with a node on the cut, turned so that the cut meets it
// between two nodes, or through the band point), or holding a small region of its own, round a hollow rotor ring or a solid
// rotor disc. Every region between rotor and stator is meshed: the mesh covers the parts and the
// band (the polygons of their circles), no node is left without an element, the cut is split
// where it meets the middle circle (no two chains cross), and a hollow centre stays empty.
TEST_F(AirgapModel, TheCornerJoinOfAFullRingMeshesTheWholeBandWhateverItHolds) {
  constexpr float kRing = 0.04f;  // the rotor's outer radius (band 40 to 50 mm)
  constexpr int kHalf = 9;        // nodes of a half circle: 16 sides a circle
  enum class Band { kEmpty, kMiddleCircle, kRegion };
  struct Case {
    const char* name;
    Band band;
    bool hollow;  // the rotor a ring from kRotorIn, else a disc
    float step;   // airgap_angle_step: 0 a cut of two nodes
    float turn;   // angle of the first node of the middle circle
  } cases[] = {
      {"empty band", Band::kEmpty, true, 0.0f, 0.0f},
      {"band split by a middle circle", Band::kMiddleCircle, true, 0.0f, 0.0f},
      {"band split by a middle circle, a cut of several nodes", Band::kMiddleCircle, true, 0.05f,
       0.0f},
      {"band split by a middle circle the cut meets between nodes", Band::kMiddleCircle, true,
       0.0f, 0.1f},
      // The band point (the mean radius at 0.2 rad) on a node of the circle.
      {"band split by a middle circle through the band point", Band::kMiddleCircle, true, 0.0f,
       0.2f},
      {"band holding a region", Band::kRegion, true, 0.0f, 0.0f},
      {"solid rotor, band split by a middle circle", Band::kMiddleCircle, false, 0.0f, 0.0f},
      {"solid rotor, band holding a region", Band::kRegion, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(rotor_and_stator(c.hollow, kRing, kHalf));
    if (c.band == Band::kMiddleCircle) {
      const float middle = 0.5f * (kRing + kStatorIn), pi = std::numbers::pi_v<float>;
      for (const float from : {c.turn, c.turn + pi}) {
        float r1 = middle, p1 = from, r2 = middle, p2 = from + pi;
        ndchn_arc_center(r1, p1, r2, p2, kHalf, 0.0f);
      }
    }
    if (c.band == Band::kRegion) square_in_band(2.0f);
    MachineParam& mp = *state().base.machine;
    mp.npols_gen = 4;
    mp.num_pol_pair = 2;
    set_window_ndchn(1);
    AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
    ag.ag_pair_stator.set(1, kStatorIn, 0.0f);
    ag.ag_pair_stator.set(2, kStatorIn, 0.0f);
    ag.ag_pair_rotor.set(1, kRing, 0.0f);
    ag.ag_pair_rotor.set(2, kRing, 0.0f);
    ndchn_state().tpl.airgap_angle_step = c.step;
    const double whole = test::polygon_area(kStatorOut, 2 * (kHalf - 1)) -
                         (c.hollow ? test::polygon_area(kRotorIn, 2 * (kHalf - 1)) : 0.0);
    std::string msg;
    int status = -1;
    join_airgap_models(msg, status, 60);
    EXPECT_EQ(status, 0) << msg;
    EXPECT_EQ(ndchn_state().tpl.airgap_band_meshed, 1);
    const test::MeshCheck m = test::expect_closed_mesh();
    EXPECT_NEAR(m.area, whole, 1e-6 * whole);
    EXPECT_EQ(nodes_without_element(), 0);
    EXPECT_EQ(check_ndchn_crossing(), 1) << "the cut crosses a chain";
    if (c.hollow) {
      int element = 0, found = 0;
      find_ele_at_xy(0.0f, 0.0f, element, found);
      EXPECT_EQ(element, 0) << "the centre is filled";
    }
    // Zero potential on the outer and the inner circle.
    EXPECT_EQ(code_at(at_polar(kStatorOut, 1.0f)), 1);
    if (c.hollow) {
      EXPECT_EQ(code_at(at_polar(kRotorIn, 2.0f)), 1);
    }
  }
}

// A cartesian model: the rotor a strip from y = 0 to 30 mm, the stator one from 32 mm up, both
// 100 mm long, the end side at the left; `shift` moves the rotor along x. The corners are saved
// as a template would: each side from the stator down to the rotor on the left, up on the right
// (the way round of the outer boundary).
void plane_parts(float shift) {
  control().coord_system = kCoordCartesian;
  const auto strip = [](float x0, float y0, float h) {
    const float xs[5] = {x0, x0 + 0.1f, x0 + 0.1f, x0, x0};
    const float ys[5] = {y0, y0, y0 + h, y0 + h, y0};
    for (int i = 0; i < 4; ++i) {
      float x2 = xs[i + 1], y2 = ys[i + 1];
      ndchn_line(xs[i], ys[i], x2, y2, i % 2 == 0 ? 6 : 4, 0.0f);
    }
    int status = 0;
    status = mesh_se_at_point(x0 + 0.05f, y0 + 0.5f * h).code;
    ASSERT_EQ(status, 0);
  };
  strip(shift, 0.0f, 0.03f);
  strip(0.0f, 0.032f, 0.03f);
  set_window_ndchn(1);
  AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  ag.ag_pair_stator.set(1, 0.0f, 0.032f);
  ag.ag_pair_stator.set(2, 0.1f, 0.032f);
  ag.ag_pair_rotor.set(1, shift, 0.03f);
  ag.ag_pair_rotor.set(2, shift + 0.1f, 0.03f);
  ag.set_far(1, 0.0f, 0.062f);
  ag.set_far(2, shift, 0.0f);
  ag.set_far(3, shift + 0.1f, 0.0f);
  ag.set_far(4, 0.1f, 0.062f);
}

TEST_F(AirgapModel, PlaneSectorsJoinWhenTheEndSideRunsNearAnAxis) {
  struct Case {
    const char* name;
    float shift;
    int status, elements_se;
    std::string msg;
  } cases[] = {
      {"facing", 0.0f, 0, 3, ""},
      // The rotor 5 mm to the right: the end side runs 68 degrees off the y axis (and against
      // the x axis): refused, nothing laid.
      {"diagonal", 0.005f, 1, 2, " Airgap connecting nodes are not aline "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SetUp();
    plane_parts(c.shift);
    const int chains = get_numnc();
    std::string msg;
    int status = -1;
    join_airgap_models(msg, status, 60);
    EXPECT_EQ(status, c.status) << msg;
    EXPECT_EQ(get_numse(), c.elements_se);
    EXPECT_EQ(ndchn_state().tpl.airgap_band_meshed, 0);
    if (c.status == 0) {
      EXPECT_GT(get_numnc(), chains);
      EXPECT_EQ(ndchn_state().tpl.airgap_join_pending, 0);
      EXPECT_EQ(test::check_whole_mesh().open_inside, 0);
      // The nodes inside the left and the right side are paired, in the rotor and the stator.
      for (float y : {0.01f, 0.02f, 0.042f, 0.052f})
        EXPECT_TRUE(paired({0.0f, y}, {0.1f, y}, ndchn_state().tpl.side_period_kind)) << y;
    } else {
      EXPECT_EQ(msg, blank_pad(c.msg, 60));
      EXPECT_EQ(get_numnc(), chains);
      EXPECT_EQ(ndchn_state().tpl.airgap_join_pending, 1);
    }
  }
}

}  // namespace
}  // namespace quelm::model::airgap_test
