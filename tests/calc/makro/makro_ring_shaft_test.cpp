// The slotted ring sector builders and the shaft sector generator of the design macros.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_store.h"
#include "model/db/model_db.h"
#include "model/draw/dxf_entities.h"
#include "model/transform/message_log.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "support/test_support.h"
#include "calc/makro/makro_auto_shaft.h"
#include "calc/makro/makro_auto_state.h"
#include "calc/makro/slot_ring_builders.h"

namespace quelm::calc {
namespace makro_ring_shaft_test {
namespace {

int in_use(const model::DbTable& t) {
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) n += t.in_use(k) ? 1 : 0;
  return n;
}

// A shaft of 40 mm in eight sectors (a web shaft: hub 20 mm, webs over 40 %), nodes 2 mm apart.
MakroShaftArgs eighth_of_a_shaft(bool solid) {
  MakroShaftArgs a;
  a.d = 40.0f;
  a.dh = 20.0f;
  a.alpha = 40.0f;
  a.node_mm = 2.0f;
  a.n = 8;
  a.solid = solid;
  return a;
}

class RingShaft : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
    dir.enter();
    control().ndchn_with_nodes = 1;
  }
  // A ring of 200/160 mm with twelve round or trapezoidal holes on 180 mm.
  model::TplPar ring(bool round) {
    model::TplPar par{};
    par[0] = 200.0f;
    par[1] = 160.0f;
    par[2] = 90.0f;
    par[3] = round ? 4.0f : 0.0f;
    par[4] = 8.0f;
    par[5] = 10.0f;
    par[6] = 6.0f;
    par[14] = 2.0f;
    return par;
  }
  int build_outer(model::TplPar par, int q, int n) {
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    ipar[0] = q;
    ipar[1] = n;
    int mirrored = 0, ierr = 0;
    build_slot_ring_outer(par, gpar, ipar, 1, mirrored, {0, 0, 0, 0}, ierr);
    if (ierr == 0) {
      EXPECT_EQ(mirrored, 1);
    }
    return ierr;
  }
  quelm::test::ScratchDir dir;
  std::vector<std::string> said;
};

TEST_F(RingShaft, NodeCountsOfTheRingPitch) {
  const SlotRingCounts c = slot_ring_counts(ring(false), 12);
  EXPECT_GE(c.fa, 4);
  EXPECT_LE(c.outer_arc, 6);
  EXPECT_EQ(c.edge, 2 * c.de + c.ef);
  model::TplPar fine = ring(false);
  fine[14] = 0.05f;  // a dense ring: the outer arc still has at most 6 nodes
  EXPECT_EQ(slot_ring_counts(fine, 12).outer_arc, 6);
  EXPECT_GT(slot_ring_counts(fine, 12).ef, 6);
}

// A node within a micrometre of (x, y).
bool node_at(float x, float y) {
  const auto& nod = model::db().nod_table;
  for (int k = 1; k <= nod.hwm; ++k)
    if (nod.in_use(k) && std::hypot(nod.x[static_cast<std::size_t>(k)] - x,
                                    nod.y[static_cast<std::size_t>(k)] - y) < 1e-6f)
      return true;
  return false;
}

TEST_F(RingShaft, ParFourZeroGivesTheTrapezoidOtherValuesARoundHole) {
  // The slot axis of the first pitch lies at 15 degrees; the trapezoid's inner corner G lies
  // 3 mm beside it at radius 86 mm, the round hole's outline crosses the axis at 86 and 94 mm.
  const float m = kPi / 12.0f, a0 = -kPi / 2.0f + m;
  const auto turned = [&](float x, float y) {
    return std::pair{std::cos(a0) * x - std::sin(a0) * y, std::sin(a0) * x + std::cos(a0) * y};
  };
  ASSERT_EQ(build_outer(ring(false), 12, 1), 0);
  auto [gx, gy] = turned(0.003f, 0.086f);
  EXPECT_TRUE(node_at(gx, gy)) << "corner G";
  auto [hx, hy] = turned(0.005f, 0.094f);
  EXPECT_TRUE(node_at(hx, hy)) << "corner H";
  reset_state();
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  control().ndchn_with_nodes = 1;
  ASSERT_EQ(build_outer(ring(true), 12, 1), 0);
  EXPECT_FALSE(node_at(gx, gy));
  auto [ex, ey] = turned(0.0f, 0.086f);
  EXPECT_TRUE(node_at(ex, ey)) << "the hole's inner end on the axis";
}

TEST_F(RingShaft, TwelveSlotsThreePitchesSpanAQuarterWithTheBoundaryCopiedFromTheFirstPitch) {
  ASSERT_EQ(build_outer(ring(false), 12, 3), 0);
  const MakroAutoState& st = makro_auto_state();
  EXPECT_NEAR(st.corner_x[3], 0.1f, 1e-6f);
  EXPECT_NEAR(st.corner_y[3], 0.0f, 1e-6f);
  EXPECT_NEAR(st.corner_x[0], 0.0f, 1e-6f) << "the sector ends at 90 degrees";
  EXPECT_NEAR(st.corner_y[0], 0.1f, 1e-6f);
  const auto& nod = model::db().nod_table;
  int zero = 0;
  float lowest = 10.0f, highest = -10.0f;
  for (int k = 1; k <= nod.hwm; ++k) {
    if (!nod.in_use(k) || nod.bc[static_cast<std::size_t>(k)] != 1) continue;
    const float x = nod.x[static_cast<std::size_t>(k)], y = nod.y[static_cast<std::size_t>(k)];
    EXPECT_NEAR(std::hypot(x, y), 0.1f, 1e-5f);
    const float a = std::atan2(y, x) * 180.0f / kPi;
    lowest = std::min(lowest, a);
    highest = std::max(highest, a);
    ++zero;
  }
  EXPECT_GT(zero, 2);
  EXPECT_NEAR(lowest, 0.0f, 1e-3f);
  EXPECT_NEAR(highest, 90.0f, 1e-3f) << "the copies carry the zero potential of the first pitch";
  EXPECT_GT(in_use(model::db().ele_table), 0);
}

TEST_F(RingShaft, WithoutSlotsOrCoefficientTheRingIsRefused) {
  model::TplPar par = ring(false);
  EXPECT_EQ(build_outer(par, 0, 1), 1);
  par[14] = 0.0f;
  EXPECT_EQ(build_outer(par, 12, 1), 1);
  EXPECT_EQ(said.size(), 2u);
  EXPECT_EQ(in_use(model::db().ndchn_table), 0);
}

TEST_F(RingShaft, ShaftPiecesGetEightToTwelveNodes) {
  struct Case {
    float length, d;
    int want;
  };
  const Case cases[] = {{1.0f, 1.0f, 8}, {0.2f, 1.0f, 8}, {5.0f, 1.0f, 6}, {11.0f, 1.0f, 12},
                        {40.0f, 1.0f, 12}};
  for (const Case& c : cases) EXPECT_EQ(shaft_piece_nodes(c.length, c.d), c.want) << c.length;
}

TEST_F(RingShaft, ASolidShaftSectorAndAWebShaftAreMeshedAndCopied) {
  MakroShaftArgs a;
  a.d = 40.0f;
  a.node_mm = 2.0f;
  a.n = 8;
  a.nm = 1;
  ASSERT_TRUE(makro_auto_shaft(a));
  const int one = in_use(model::db().ele_table);
  EXPECT_GT(one, 0);
  EXPECT_NEAR(makro_auto_state().choice.shaft_radius, 0.02f, 1e-7f);
  reset_state();
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  control().ndchn_with_nodes = 1;
  a.solid = false;
  a.dh = 20.0f;
  a.alpha = 40.0f;
  a.nm = 2;
  ASSERT_TRUE(makro_auto_shaft(a));
  EXPECT_GT(in_use(model::db().ele_table), one);
}

// A sector copied round the model: the copies join the first at its border and meet at the
// centre, so the model holds as many sectors' elements as it asks for.
TEST_F(RingShaft, TheShaftSectorIsCopiedOverTheModelledSectors) {
  for (bool solid : {true, false}) {
    SCOPED_TRACE(solid);
    MakroShaftArgs a = eighth_of_a_shaft(solid);
    int one = 0;
    // One sector, three, and the whole circle, whose last copy closes onto the first sector.
    for (int nm : {1, 8, 3}) {
      reset_state();
      state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
      control().ndchn_with_nodes = 1;
      a.nm = nm;
      ASSERT_TRUE(makro_auto_shaft(a)) << nm;
      if (nm == 1) one = in_use(model::db().ele_table);
      EXPECT_EQ(in_use(model::db().ele_table), nm * one) << nm;
    }
    ASSERT_GT(one, 0);
    // The three sectors span 0 to 135 degrees on the shaft circle.
    const auto& nod = model::db().nod_table;
    float highest = -180.0f;
    for (int k = 1; k <= nod.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (!nod.in_use(k) || std::hypot(nod.x[u], nod.y[u]) < 0.0199f) continue;
      highest = std::max(highest, std::atan2(nod.y[u], nod.x[u]) * 180.0f / kPi);
    }
    EXPECT_NEAR(highest, 135.0f, 1e-3f);
  }
}

// Without nodes the shaft is a drawing: its sector's contour is copied round the model as the
// meshed sector is, so that a DXF capture holds the whole shaft.
TEST_F(RingShaft, WithoutNodesTheShaftContourIsCopiedRoundTheModel) {
  control().ndchn_with_nodes = 0;
  model::dxf_capture().dxf_capture_on = 1;
  model::dxf_capture().capacity = model::kMaxDxfEntities;
  for (bool solid : {true, false}) {
    SCOPED_TRACE(solid);
    MakroShaftArgs a = eighth_of_a_shaft(solid);
    a.nm = 1;
    model::dxf_capture().entities.clear();
    ASSERT_TRUE(makro_auto_shaft(a));
    const std::size_t one = model::dxf_capture().entities.size();
    ASSERT_GT(one, 0u);
    model::dxf_capture().entities.clear();
    a.nm = 3;
    ASSERT_TRUE(makro_auto_shaft(a));
    EXPECT_EQ(model::dxf_capture().entities.size(), 3 * one);
    EXPECT_EQ(in_use(model::db().ndchn_table), 0);
  }
}

// More sectors in the model than on the circumference cannot be copied: the shaft is not
// whole, and the generator says so instead of reporting a built shaft.
TEST_F(RingShaft, ARefusedCopyOfTheSectorFailsTheShaft) {
  MakroShaftArgs a;
  a.d = 40.0f;
  a.node_mm = 2.0f;
  a.n = 4;
  a.nm = 6;
  const float pick = grf::view().max_dist;
  EXPECT_FALSE(makro_auto_shaft(a));
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find("could not be copied"), std::string::npos) << said.back();
  EXPECT_EQ(grf::view().max_dist, pick);
}

// A shaft sector whose chains the node table has no room for is refused and leaves the model
// as it was, the refusal counted for the macro to name. (Its chains stopped at the store's
// refusal, and the rest of the sector was meshed and copied as a built shaft.)
TEST_F(RingShaft, AShaftTheNodeTableHasNoRoomForLeavesTheModelAsItWas) {
  for (bool solid : {true, false}) {
    SCOPED_TRACE(solid);
    reset_state();
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
    control().ndchn_with_nodes = 1;
    MakroShaftArgs a = eighth_of_a_shaft(solid);
    a.nm = 3;
    // Lone nodes away from the shaft, ten left free.
    model::test::fill_nodes(10);
    const model::test::ModelPrint before = model::test::model_print();
    const model::ChainRoomWatch room;
    EXPECT_FALSE(makro_auto_shaft(a));
    EXPECT_TRUE(room.hit());
    EXPECT_EQ(room.text(), "Model limit reached: nodes (80000 at most, 79990 in use)");
    EXPECT_EQ(model::test::model_print(), before);
  }
}

TEST_F(RingShaft, AWebShaftOutsideItsRangesIsRefused) {
  MakroShaftArgs a;
  a.d = 40.0f;
  a.node_mm = 2.0f;
  a.n = 8;
  a.nm = 1;
  a.solid = false;
  for (auto [dh, alpha] : {std::pair{10.0f, 40.0f}, {45.0f, 40.0f}, {20.0f, 0.0f}, {20.0f, 100.0f}}) {
    a.dh = dh;
    a.alpha = alpha;
    said.clear();
    EXPECT_FALSE(makro_auto_shaft(a)) << dh << " " << alpha;
    EXPECT_EQ(said.size(), 1u);
  }
  EXPECT_EQ(in_use(model::db().ndchn_table), 0);
}

}  // namespace
}  // namespace makro_ring_shaft_test
}  // namespace quelm::calc
