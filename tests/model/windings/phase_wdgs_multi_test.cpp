// The phase windings of a multi-position run rebuilt from the phase tables: the slot shift of
// the tables (one position for one layer, the pair of a slot for two; what wraps round turns
// unless the phases balance), the windings re-created as they stand and after a shift, the stop
// at a coil-side centre outside the mesh, and the phases of a model with a free key below them.
#include "model/windings/phase_wdgs_multi.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/windings/phase_windings.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"

namespace quelm::model {
namespace phase_wdgs_multi_test {
namespace {

using test::build_ring;
using test::Ring;
using test::ring_of;

using Owner = test::SlotOwner;
std::vector<Owner> owners(const Ring& r) { return test::slot_owners(r); }

void side(const Ring& r, int slot, int layer, int& wb, int dir, float turns = 10.0f,
          float current = 5.0f) {
  int status = 0;
  std::string text;
  const auto& label = r.slot_label[static_cast<std::size_t>(slot)][static_cast<std::size_t>(layer)];
  def_wdg_se_xy(label.first, label.second, wb, 2, "W", turns, current, 0.0f, dir, status, text);
  ASSERT_EQ(status, 0) << text;
}

// Phase tables of one phase over n positions: key 7, direction +1, turns 1, 2, ... n, so that
// every entry can be followed.
PhaseTabs one_phase(int n, int balanced) {
  PhaseTabs pt;
  pt.num_phases = 1;
  pt.num_positions = n;
  pt.balanced = balanced;
  for (int k = 0; k < n; ++k) {
    pt.wkey[0][static_cast<std::size_t>(k)] = 7;
    pt.dir[0][static_cast<std::size_t>(k)] = 1;
    pt.turns[0][static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
  }
  return pt;
}

TEST(ShiftPhaseTabsTest, EntriesMoveOnAndTurnWhenTheyWrapRound) {
  struct Case {
    const char* name;
    int step, balanced, shifts;
    // Expected turns (the former position + 1) and direction at positions 0, 1, n-2, n-1.
    std::array<float, 4> turns;
    std::array<int, 4> dir;
  };
  const Case cases[] = {
      // One layer, unbalanced: position 12 holds the former position 1, reversed.
      {"one layer once", 1, 0, 1, {2, 3, 12, 1}, {1, 1, 1, -1}},
      // After 12 shifts every entry is back in its place and every direction reversed.
      {"one layer twelve times", 1, 0, 12, {1, 2, 11, 12}, {-1, -1, -1, -1}},
      // Two layers: positions 1 and 2 move to the end together, in their order.
      {"two layers once", 2, 0, 1, {3, 4, 1, 2}, {1, 1, -1, -1}},
      // Balanced phases: the wrapped entries keep their directions.
      {"balanced once", 1, 1, 1, {2, 3, 12, 1}, {1, 1, 1, 1}},
      {"balanced two layers six times", 2, 1, 6, {1, 2, 11, 12}, {1, 1, 1, 1}},
      // Backward: the last position comes to the front, reversed; the others move on by one.
      {"one layer back once", -1, 0, 1, {12, 1, 10, 11}, {-1, 1, 1, 1}},
      {"two layers back once", -2, 0, 1, {11, 12, 9, 10}, {-1, -1, 1, 1}},
      {"balanced back once", -1, 1, 1, {12, 1, 10, 11}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    PhaseTabs pt = one_phase(12, c.balanced);
    for (int i = 0; i < c.shifts; ++i) shift_phase_tabs(pt, c.step);
    const std::size_t at[4] = {0, 1, 10, 11};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(pt.turns[0][at[i]], c.turns[static_cast<std::size_t>(i)]) << c.name << " " << i;
      EXPECT_EQ(pt.dir[0][at[i]], c.dir[static_cast<std::size_t>(i)]) << c.name << " " << i;
      EXPECT_EQ(pt.wkey[0][at[i]], 7) << c.name;
    }
  }
}

TEST(ShiftPhaseTabsTest, KeysOfOtherPhasesMoveWithTheirEntries) {
  PhaseTabs pt;
  pt.num_phases = 2;
  pt.num_positions = 4;
  pt.wkey[0] = {3, 0, 3, 0};
  pt.wkey[1] = {0, -4, 0, -4};
  pt.dir[0] = {1, 0, -1, 0};
  pt.dir[1] = {0, 1, 0, -1};
  shift_phase_tabs(pt, 1);
  EXPECT_EQ((std::vector<int>(pt.wkey[0].begin(), pt.wkey[0].begin() + 4)),
            (std::vector<int>{0, 3, 0, 3}));
  EXPECT_EQ((std::vector<int>(pt.wkey[1].begin(), pt.wkey[1].begin() + 4)),
            (std::vector<int>{-4, 0, -4, 0}));
  EXPECT_EQ(pt.dir[0][3], -1);  // the +1 of position 1 wrapped round
  EXPECT_EQ(pt.dir[1][0], 1);
}

// Three phases of a balanced single-layer winding on the full 12-slot ring, rebuilt as they
// stand: the same coil sides in the same windings and directions, one subregion each, colours
// 2, 3, 5, every winding the largest phase current, whole turns.
TEST(DefPhaseWdgsMultiTest, RebuildsThePhaseWindingsAsTheyStand) {
  const Ring r = test::three_phase_ring();
  ASSERT_EQ(def_phase_wdgs(0.04f), kPhaseDone);
  // The ring's last node lies 7.5 degrees short of the full circle, too far for the sector
  // count: the machine's slots are set as the model holds them.
  state().base.machine->tot_num_slot = 12;
  const std::vector<Owner> start = owners(r);
  const int subregions = get_numsr();
  windings().saved.sw_cur1[1] = 8.0f;       // the largest phase current
  windings().phase_tabs.turns[0][0] = 12.7f;  // slot 0 belongs to phase 1

  const PhaseWdgRebuild out = def_phase_wdgs_multi();
  ASSERT_TRUE(out.complete);
  EXPECT_EQ(out.windings, (std::vector<PhaseWdgBuilt>{{1, 2}, {2, 3}, {3, 5}}));
  EXPECT_EQ(owners(r), start);
  EXPECT_EQ(get_numsr(), subregions);  // the detached coil sides went with their regions
  EXPECT_NEAR(state().base.machine->phase_wdg_step, 2.0 * 3.14159265358979 / 12, 1e-6);
  for (int wb = 1; wb <= 3; ++wb) {
    const WbFields w = read_wb_fields(wb);
    EXPECT_EQ(w.cur_re, 8.0f) << wb;
    EXPECT_EQ(w.nturns, 0.0f) << wb;
    std::vector<std::int32_t> srs;
    EXPECT_EQ(get_wb_sr_list(wb, srs), 4) << wb;
    for (std::int32_t sr : srs) {
      const SrFields s = read_sr_fields(sr);
      EXPECT_EQ(s.type, kWdgWiresCurrent);
      EXPECT_EQ(s.wbkey, wb);
      EXPECT_EQ(s.col, w.col);
    }
  }
  int se = r.slot_se[0][0], sr = 0, wb = 0;
  get_upkeys_se(kByKey, se, sr, wb);
  EXPECT_EQ(read_sr_fields(sr).nturns, 12);
  EXPECT_EQ(read_sr_fields(sr).curdir, 1);
}

// An unbalanced sector of three slots (one coil side per phase): each shift moves the pattern
// one slot on, the coil side leaving slot 0 comes back in slot 2 reversed; three shifts reverse
// every coil side.
TEST(DefPhaseWdgsMulti2Test, UnbalancedSectorShiftsAndReverses) {
  const Ring r = ring_of(12, 3, 1);
  for (int s = 0; s < 3; ++s) {
    int wb = 0;
    side(r, s, 0, wb, 1);
  }
  ASSERT_EQ(def_phase_wdgs(0.0f), kPhaseDone);
  ASSERT_EQ(windings().phase_tabs.balanced, 0);
  ASSERT_TRUE(def_phase_wdgs_multi().complete);
  const int subregions = get_numsr();
  PhaseWdgRebuild out = def_phase_wdgs_multi2();
  ASSERT_TRUE(out.complete);
  EXPECT_EQ(out.windings.size(), 3u);
  EXPECT_EQ(owners(r), (std::vector<Owner>{{2, 1}, {3, 1}, {1, -1}}));
  EXPECT_EQ(get_numsr(), subregions);
  EXPECT_EQ(get_numwb(), 3);
  def_phase_wdgs_multi2();
  def_phase_wdgs_multi2();
  EXPECT_EQ(owners(r), (std::vector<Owner>{{1, -1}, {2, -1}, {3, -1}}));
}

// Twelve single-layer coil sides of three unbalanced phases (A B C A B C ..., all +1) on the
// full ring: after twelve shifts every coil side is back in its phase, reversed.
TEST(DefPhaseWdgsMulti2Test, TwelveUnbalancedSidesAreReversedAfterTwelveShifts) {
  const Ring r = ring_of(12, 12, 1);
  int wb[3] = {0, 0, 0};
  for (int s = 0; s < 12; ++s) side(r, s, 0, wb[s % 3], 1);
  ASSERT_EQ(def_phase_wdgs(0.0f), kPhaseDone);
  ASSERT_EQ(windings().phase_tabs.balanced, 0);
  ASSERT_TRUE(def_phase_wdgs_multi().complete);
  std::vector<Owner> reversed;
  for (int s = 0; s < 12; ++s) reversed.push_back({s % 3 + 1, -1});
  for (int k = 1; k <= 12; ++k) {
    ASSERT_TRUE(def_phase_wdgs_multi2().complete) << k;
    if (k == 1) {
      EXPECT_EQ(owners(r)[11], (Owner{1, -1}));  // slot 0's side wrapped round
    }
    if (k < 12) {
      EXPECT_NE(owners(r), reversed) << k;
    }
  }
  EXPECT_EQ(owners(r), reversed);
}

// A balanced two-layer sector (phase p in slot p, inner +1, outer -1): the pair of a slot
// moves on together, in its order, and keeps its directions when it wraps round.
TEST(DefPhaseWdgsMulti2Test, TwoLayerPairsMoveTogether) {
  const Ring r = ring_of(12, 3, 2);
  for (int s = 0; s < 3; ++s) {
    int wb = 0;
    side(r, s, 0, wb, 1);
    side(r, s, 1, wb, -1);
  }
  ASSERT_EQ(def_phase_wdgs(0.04f), kPhaseDone);  // both layers lie outside 40 mm
  ASSERT_EQ(windings().wdg_layers, 2);
  ASSERT_EQ(windings().phase_tabs.balanced, 1);
  ASSERT_TRUE(def_phase_wdgs_multi().complete);
  ASSERT_TRUE(def_phase_wdgs_multi2().complete);
  EXPECT_EQ(owners(r), (std::vector<Owner>{{2, 1}, {2, -1}, {3, 1}, {3, -1}, {1, 1}, {1, -1}}));
}

// The same sector wound by hand in a model without a slot count: the phase preparation
// leaves it at one layer, and the shift still moves the pair of a slot on together (it tells
// the layers from the coil sides' angles), not one coil side, which is half a slot.
TEST(DefPhaseWdgsMulti2Test, TwoLayersWithoutASlotCountMoveOnByASlot) {
  const Ring r = ring_of(12, 3, 2);
  for (int s = 0; s < 3; ++s) {
    int wb = 0;
    side(r, s, 0, wb, 1);
    side(r, s, 1, wb, -1);
  }
  ASSERT_EQ(def_phase_wdgs(0.04f), kPhaseDone);
  // What the preparation leaves for a model whose slots it could not count.
  state().base.machine->tot_num_slot = 0;
  windings().wdg_layers = 1;
  ASSERT_TRUE(def_phase_wdgs_multi().complete);
  ASSERT_TRUE(def_phase_wdgs_multi2().complete);
  EXPECT_EQ(owners(r), (std::vector<Owner>{{2, 1}, {2, -1}, {3, 1}, {3, -1}, {1, 1}, {1, -1}}));
}

TEST(DefPhaseWdgsMultiTest, WithoutPhasesNothingIsRebuilt) {
  const Ring r = test::three_phase_ring();
  windings().phase_tabs = PhaseTabs{};
  const std::vector<Owner> start = owners(r);
  EXPECT_TRUE(def_phase_wdgs_multi().windings.empty());
  EXPECT_TRUE(def_phase_wdgs_multi2().windings.empty());
  EXPECT_EQ(owners(r), start);
  EXPECT_EQ(get_numwb(), 3);
}

// A coil-side centre outside every superelement stops both re-creations there: the phases
// before it are complete, its subregion stays in its winding without a region, the phases after
// it are not re-created.
void centre_outside_the_mesh(bool shifted) {
  const Ring r = ring_of(12, 3, 1);
  for (int s = 0; s < 3; ++s) {
    int wb = 0;
    side(r, s, 0, wb, 1);
  }
  ASSERT_EQ(def_phase_wdgs(0.0f), kPhaseDone);
  // Phase 2 sits at position 1, after a shift at position 0: that centre goes off the mesh.
  windings().coil_sides.cs_x[shifted ? 0 : 1] = 1.0f;
  const PhaseWdgRebuild out = shifted ? def_phase_wdgs_multi2() : def_phase_wdgs_multi();
  EXPECT_FALSE(out.complete);
  ASSERT_EQ(out.windings.size(), 2u);
  std::vector<std::int32_t> srs;
  ASSERT_EQ(get_wb_sr_list(2, srs), 1);
  std::vector<std::int32_t> ses;
  int sr = srs[0];
  EXPECT_EQ(get_sr_se(kByKey, sr, ses), 0);
  EXPECT_FALSE(db().wb_table.in_use(3));
  EXPECT_EQ(get_numwb(), 2);
}

TEST(DefPhaseWdgsMultiTest, ACentreOutsideTheMeshStopsTheRebuild) {
  centre_outside_the_mesh(false);
}

TEST(DefPhaseWdgsMulti2Test, ACentreOutsideTheMeshStopsTheRebuild) {
  centre_outside_the_mesh(true);
}

// Phases 2 and 3 with key 1 free: the lowest free keys 1 and 2 take phases 2 and 3 with their
// own coil sides, and the next shift finds them by the new keys.
TEST(DefPhaseWdgsMultiTest, AFreeKeyBelowThePhasesKeepsEveryPhaseItsCoilSides) {
  const Ring r = ring_of(12, 3, 1);
  for (int s = 0; s < 3; ++s) {
    int wb = 0;
    side(r, s, 0, wb, 1);
  }
  int first = 1;
  del_coil_sides(first);
  ASSERT_EQ(def_phase_wdgs(0.0f), kPhaseDone);
  ASSERT_EQ(windings().phase_tabs.num_phases, 2);
  const PhaseWdgRebuild out = def_phase_wdgs_multi();
  ASSERT_TRUE(out.complete);
  EXPECT_EQ(out.windings, (std::vector<PhaseWdgBuilt>{{1, 2}, {2, 3}}));
  EXPECT_EQ(owners(r), (std::vector<Owner>{{0, 0}, {1, 1}, {2, 1}}));
  ASSERT_TRUE(def_phase_wdgs_multi2().complete);
  EXPECT_EQ(get_numwb(), 2);
  EXPECT_EQ(owners(r), (std::vector<Owner>{{0, 0}, {2, 1}, {1, -1}}));
}

}  // namespace
}  // namespace phase_wdgs_multi_test
}  // namespace quelm::model
