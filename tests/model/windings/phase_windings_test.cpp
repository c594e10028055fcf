// The phase preparation of the calculation drivers: the phase tables from the coil-side table,
// the phase windings deleted and re-created (keys, colours, whole turns, the superelements in
// the winding's colour), the balance flag, the slot pitch, and the refusals that leave the
// model's windings as they were.
#include "model/windings/phase_windings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"

namespace quelm::model {
namespace phase_windings_test {
namespace {

using test::Ring;
using Owner = test::SlotOwner;

void side(const Ring& r, int slot, int& wb, int dir, float turns = 10.0f) {
  int status = 0;
  std::string text;
  const auto& label = r.slot_label[static_cast<std::size_t>(slot)].front();
  def_wdg_se_xy(label.first, label.second, wb, 2, "W", turns, 5.0f, 0.0f, dir, status, text);
  ASSERT_EQ(status, 0) << text;
}

int se_colour(int se) {
  SeFields f;
  read_se(kByKey, se, f);
  return f.col;
}

TEST(DefPhaseWdgs, FivePhasesAreRecreatedInTheColourCycleWithWholeTurns) {
  const Ring r = test::ring_of(24, 24, 1);
  // Five windings over ten slots, two slots each, + and -; the first with 12.7 turns.
  int wb[5] = {0, 0, 0, 0, 0};
  for (int s = 0; s < 10; ++s) side(r, s, wb[s % 5], s < 5 ? 1 : -1, s % 5 == 0 ? 12.7f : 10.0f);
  ASSERT_EQ(def_phase_wdgs(0.0f), kPhaseDone);
  const PhaseTabs& pt = windings().phase_tabs;
  ASSERT_EQ(pt.num_phases, 5);
  EXPECT_EQ(pt.built, (std::vector<PhaseWdgBuilt>{{1, 2}, {2, 3}, {3, 5}, {4, 6}, {5, 2}}));
  EXPECT_EQ(pt.balanced, 1);
  EXPECT_NEAR(pt.slot_pitch_angle, 2.0 * 3.14159265358979 / 24, 1e-6);
  EXPECT_EQ(get_numwb(), 5);
  for (int s = 0; s < 10; ++s) {
    const int se = r.slot_se[static_cast<std::size_t>(s)].front();
    int key = se, sr = 0, owner = 0;
    get_upkeys_se(kByKey, key, sr, owner);
    const SrFields f = read_sr_fields(sr);
    EXPECT_EQ(owner, s % 5 + 1) << s;
    EXPECT_EQ(f.type, kWdgWiresCurrent) << s;
    EXPECT_EQ(f.curdir, s < 5 ? 1 : -1) << s;
    EXPECT_EQ(f.nturns, s % 5 == 0 ? 12 : 10) << s;  // the winding's 12.7 turns, truncated
    EXPECT_EQ(se_colour(se), read_wb_fields(owner).col) << s;
  }
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(read_wb_fields(k).nturns, 0.0f);
    EXPECT_EQ(read_wb_fields(k).cur_re, 5.0f);
  }
}

TEST(DefPhaseWdgs, TheBalanceFlagIsSetOnlyWhenEveryPhaseBalances) {
  struct Case {
    const char* name;
    std::vector<int> dirs;  // of one winding in slots 0, 1, ...
    int before, after;
  } cases[] = {
      {"balanced", {1, -1, 1, -1}, 0, 1},
      {"unbalanced keeps a clear flag", {1, 1, -1}, 0, 0},
      {"unbalanced keeps a set flag", {1, 1, 1}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const Ring r = test::ring_of(12, 12, 1);
    int wb = 0;
    for (std::size_t s = 0; s < c.dirs.size(); ++s) side(r, static_cast<int>(s), wb, c.dirs[s]);
    windings().phase_tabs.balanced = c.before;
    ASSERT_EQ(def_phase_wdgs(0.0f), kPhaseDone);
    EXPECT_EQ(windings().phase_tabs.balanced, c.after);
  }
}

// Phases 2 and 3 with key 1 free and a rotor winding inside the radius: the rotor winding stays,
// the phases take the keys 1 and 2 in their order, each with the coil sides of its own row.
TEST(DefPhaseWdgs, EachPhaseTakesItsOwnCoilSidesAndTheOtherSideStays) {
  const Ring stator = test::ring_of(12, 12, 1);
  test::RingSpec spec;
  spec.r_in = 0.02f;
  spec.r_out = 0.03f;
  const Ring rotor = test::build_ring(spec);
  int w1 = 0, w2 = 0, w3 = 0, w4 = 0;
  side(stator, 0, w1, 1);
  side(stator, 1, w2, 1);
  side(stator, 2, w2, -1);
  side(stator, 3, w3, -1);
  side(rotor, 0, w4, 1);
  del_coil_sides(w1);
  const std::vector<Owner> rotor_before = test::slot_owners(rotor);
  ASSERT_EQ(def_phase_wdgs(0.04f), kPhaseDone);
  EXPECT_EQ(windings().phase_tabs.built, (std::vector<PhaseWdgBuilt>{{1, 2}, {2, 3}}));
  EXPECT_EQ(test::slot_owners(rotor), rotor_before);
  const std::vector<Owner> after = test::slot_owners(stator);
  EXPECT_EQ(after[1], (Owner{1, 1}));
  EXPECT_EQ(after[2], (Owner{1, -1}));
  EXPECT_EQ(after[3], (Owner{2, -1}));
  EXPECT_EQ(get_numwb(), 3);
  EXPECT_EQ(test::slot_owners(rotor)[0], (Owner{w4, 1}));
}

// A cartesian model: the coil sides are taken across the direction of motion (here y) and
// ordered along it; there is no slot pitch angle.
TEST(DefPhaseWdgs, ACartesianModelHasNoSlotPitchAngle) {
  control().coord_system = kCoordCartesian;
  int wb = 0;
  for (int k = 3; k >= 0; --k) {
    const float x0 = 0.01f * static_cast<float>(k);
    test::add_rect_se(x0, 0.0f, x0 + 0.005f, 0.005f);
    test::add_coil_side(x0 + 0.0025f, 0.0025f, wb, k % 2 == 0 ? 1 : -1);
  }
  windings().phase_tabs.slot_pitch_angle = 1.0f;
  ASSERT_EQ(def_phase_wdgs(0.02f), kPhaseDone);
  const PhaseTabs& pt = windings().phase_tabs;
  EXPECT_EQ(pt.slot_pitch_angle, 0.0f);
  ASSERT_EQ(pt.num_positions, 4);
  const CoilSideTab& cs = windings().coil_sides;
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(cs.cs_x[k], 0.01f * static_cast<float>(k) + 0.0025f, 1e-6f) << k;
    EXPECT_EQ(pt.dir[0][k], k % 2 == 0 ? 1 : -1) << k;
  }
  EXPECT_EQ(pt.balanced, 1);
  EXPECT_EQ(get_numwb(), 1);
}

// A coil side of two superelements (slots 0 and 2): its centre lies in the bore, in no
// superelement. The preparation is refused; the windings and tables stay as they were.
TEST(DefPhaseWdgs, ACentreInNoSuperelementLeavesTheWindings) {
  const Ring r = test::ring_of(12, 12, 1);
  int wa = 0, wb = 0, wc = 0;
  side(r, 0, wa, 1);
  side(r, 2, wc, 1);
  side(r, 6, wb, -1);
  int se = r.slot_se[2].front(), sr_c = 0, owner = 0;
  get_upkeys_se(kByKey, se, sr_c, owner);
  int se_a = r.slot_se[0].front(), sr_a = 0;
  get_upkeys_se(kByKey, se_a, sr_a, owner);
  move_se_to_sr(sr_c, sr_a, se);
  change_se(se, [&](SeFields& f) { f.srkey = sr_a; });
  del_coil_sides(wc);
  const std::vector<Owner> before = test::slot_owners(r);
  const int windings_before = get_numwb();
  windings().coil_sides.num_coil_sides = 7;
  const CoilSideTab table = windings().coil_sides;
  testing::internal::CaptureStderr();
  EXPECT_EQ(def_phase_wdgs(0.01f), kPhaseNoRegion);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " Phase windings: a coil-side centre lies in no superelement\n");
  EXPECT_EQ(test::slot_owners(r), before);
  EXPECT_EQ(get_numwb(), windings_before);
  EXPECT_TRUE(windings().coil_sides == table);
}

TEST(DefPhaseWdgs, MoreThanElevenPhasesLeaveTablesAndWindings) {
  const Ring r = test::ring_of(12, 12, 1);
  for (int s = 0; s < 12; ++s) {
    int wb = 0;
    side(r, s, wb, 1);
  }
  windings().coil_sides.num_coil_sides = 3;
  const CoilSideTab table = windings().coil_sides;
  const std::vector<Owner> before = test::slot_owners(r);
  // What an earlier preparation re-created: a refused one re-creates nothing, so the drivers
  // that hand the re-created windings to their run find none to hand over.
  windings().phase_tabs.built = {{9, 2}};
  control().batch_mode = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(def_phase_wdgs(0.0f), kPhaseTablesFull);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " Winding shift: more than 11 phases or 100 coil sides\n");
  EXPECT_TRUE(windings().coil_sides == table);
  EXPECT_EQ(test::slot_owners(r), before);
  EXPECT_TRUE(windings().phase_tabs.built.empty());
}

// A preparation that finds no coil side after an earlier one: the tables beside the model stay
// those of the earlier preparation (its phase rows, coil sides and phase list, the layer, slot
// and coil-side counts), only the windings it re-created are no longer named; the windings of
// the model stay as they are. It used to leave the two phase rows behind an empty coil-side
// table and phase list (no coil side counted instead of four).
TEST(DefPhaseWdgs, NoCoilSideLeavesTheTablesOfTheEarlierPreparation) {
  struct Case {
    const char* name;
    float radius;       // of the second preparation
    bool rotor_winding;  // a winding on a rotor ring inside the stator besides
  } cases[] = {
      {"the inner side of the stator windings", -0.01f, false},
      // Coil sides at two radii and no limit between them: the inner rule at 0 takes none.
      {"stator and rotor windings, no radius", 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const Ring r = test::ring_of(12, 12, 1);
    int wa = 0, wb = 0, wr = 0;
    side(r, 0, wa, 1);
    side(r, 3, wa, -1);
    side(r, 1, wb, 1);
    side(r, 4, wb, -1);
    ASSERT_EQ(def_phase_wdgs(0.0f), kPhaseDone);
    ASSERT_EQ(windings().phase_tabs.num_phases, 2);
    std::vector<Owner> rotor_owners;
    if (c.rotor_winding) {
      test::RingSpec spec;
      spec.r_in = 0.02f;
      spec.r_out = 0.03f;
      const Ring rotor = test::build_ring(spec);
      side(rotor, 0, wr, 1);
      rotor_owners = test::slot_owners(rotor);
    }
    WindingState expected = windings();
    expected.phase_tabs.built.clear();
    const MachineParam machine = *state().base.machine;
    const std::vector<Owner> owners = test::slot_owners(r);
    const int count = get_numwb();
    control().batch_mode = 1;
    EXPECT_EQ(def_phase_wdgs(c.radius), kPhaseNoneFound);
    const WindingState& ws = windings();
    EXPECT_EQ(ws.phase_tabs.num_phases, 2);
    EXPECT_TRUE(ws.phase_tabs == expected.phase_tabs);
    EXPECT_TRUE(ws.coil_sides == expected.coil_sides);
    EXPECT_TRUE(ws.saved == expected.saved);
    EXPECT_TRUE(ws == expected);
    const MachineParam& mp = *state().base.machine;
    EXPECT_EQ(mp.tot_num_slot, machine.tot_num_slot);
    EXPECT_EQ(mp.num_coil_sides, machine.num_coil_sides);
    EXPECT_EQ(mp.num_wdg_layers, machine.num_wdg_layers);
    EXPECT_EQ(test::slot_owners(r), owners);
    EXPECT_EQ(get_numwb(), count);
  }
}

}  // namespace
}  // namespace phase_windings_test
}  // namespace quelm::model
