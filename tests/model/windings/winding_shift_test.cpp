// The shift of the phase windings by one slot: the phase preparation by the separating radius,
// a balanced two-layer winding shifted once per slot comes back, an unbalanced one turns the
// coil sides that wrap round, the refusal of too many phases, and the colours (also those of the
// run's entries).
#include "qsl/backends/lua_shift_windings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/phase_windings.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"

namespace quelm::model {
namespace winding_shift_test {
namespace {

using test::build_ring;
using test::Ring;
using test::RingSpec;

void side(const Ring& r, int slot, int layer, int& wb, int dir, float turns = 10.0f) {
  int status = 0;
  std::string text;
  const auto& label = r.slot_label[static_cast<std::size_t>(slot)][static_cast<std::size_t>(layer)];
  def_wdg_se_xy(label.first, label.second, wb, 2, "W", turns, 2.0f, 0.0f, dir, status, text);
  ASSERT_EQ(status, 0) << text;
}

using Owner = test::SlotOwner;
std::vector<Owner> owners(const Ring& r) { return test::slot_owners(r); }

// A balanced two-layer winding of four phases on 12 slots: phase p in the slots s with
// s mod 4 = p, inner layer +1, outer layer -1.
Ring four_phase_ring() {
  RingSpec spec;
  spec.layers = 2;
  Ring r = build_ring(spec);
  for (int p = 0; p < 4; ++p) {
    int wb = 0;
    for (int s = p; s < 12; s += 4) {
      side(r, s, 0, wb, 1);
      side(r, s, 1, wb, -1);
    }
  }
  return r;
}

TEST(PhaseWindingsTest, TablesOfABalancedTwoLayerWinding) {
  four_phase_ring();
  ASSERT_EQ(def_phase_wdgs(0.04f), kPhaseDone);
  const WindingState& ws = windings();
  EXPECT_EQ(ws.coil_sides.num_coil_sides, 24);
  EXPECT_EQ(ws.saved.num_saved_wdgs, 4);
  EXPECT_EQ(ws.wdg_layers, 2);
  const PhaseTabs& pt = ws.phase_tabs;
  EXPECT_EQ(pt.balanced, 1);
  // Positions 0 and 1 are the inner and outer coil side of slot 0 (phase 1).
  EXPECT_EQ(pt.wkey[0][0], 1);
  EXPECT_EQ(pt.dir[0][0], 1);
  EXPECT_EQ(pt.dir[0][1], -1);
  EXPECT_EQ(pt.wkey[1][0], 0);
  EXPECT_EQ(pt.wkey[1][2], 2);
  EXPECT_EQ(pt.turns[0][0], 10.0f);
}

TEST(WindingShiftTest, ShiftedOncePerSlotTheWindingComesBack) {
  const Ring r = four_phase_ring();
  const std::vector<Owner> start = owners(r);
  const int subregions = get_numsr();
  // Entries of the run left by an earlier one: other windings, in other colours.
  calc::MultiWdgTab& run = *state().calc.multi_wdg;
  for (std::size_t i = 0; i < 4; ++i) {
    run.keys[i] = run.flux_key[i] = 9;
    run.kind[i] = run.flux_kind[i] = 5;
    run.colour[i] = 8;
  }
  std::string message;
  float radius = 0.04f;  // inside the stator: every coil side outside it
  ASSERT_EQ(qsl::lua_shift_windings(radius, message), 0) << message;
  const std::vector<Owner> once = owners(r);
  // One slot on: slot 0 now holds what slot 1 held.
  EXPECT_EQ(once[0], start[2]);
  EXPECT_EQ(once[1], start[3]);
  EXPECT_EQ(once[22], start[0]);
  // The subregions taken apart are gone: one per coil side stays.
  EXPECT_EQ(get_numsr(), subregions);
  std::vector<int> colours;
  for (int wb = 1; wb <= 4; ++wb) {
    WbFields w;
    int key = wb;
    read_wb(kByKey, key, w);
    colours.push_back(w.col);
    EXPECT_EQ(w.nturns, 0.0f);
  }
  EXPECT_EQ(colours, (std::vector<int>{2, 3, 5, 6}));
  // The entries of the run follow the shifted windings: the result columns draw each in its
  // colour (before, the colours and the observed keys of the earlier run stayed).
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const int key = static_cast<int>(i) + 1;
    EXPECT_EQ(run.keys[i], key);
    EXPECT_EQ(run.flux_key[i], key);
    EXPECT_EQ(run.kind[i], calc::kRunKindWire);
    EXPECT_EQ(run.flux_kind[i], calc::kSrcWinding);
    EXPECT_EQ(run.wire_flag[i], kWdgWiresCurrent);
    EXPECT_EQ(run.colour[i], colours[i]);
  }
  for (int k = 1; k < 12; ++k) ASSERT_EQ(qsl::lua_shift_windings(radius, message), 0);
  EXPECT_EQ(owners(r), start);
  // The coil sides carry their turns and the densities follow the directions.
  SeFields f;
  int se = r.slot_se[0][0];
  read_se(kByKey, se, f);
  EXPECT_GT(f.curd_re, 0.0f);
  se = r.slot_se[0][1];
  read_se(kByKey, se, f);
  EXPECT_LT(f.curd_re, 0.0f);
}

TEST(WindingShiftTest, UnbalancedPhasesTurnTheCoilSidesThatWrapRound) {
  RingSpec spec;
  Ring r = build_ring(spec);
  int wb = 0;
  for (int s = 0; s < 3; ++s) side(r, s, 0, wb, 1);
  std::string message;
  float radius = 0.0f;
  ASSERT_EQ(qsl::lua_shift_windings(radius, message), 0) << message;
  EXPECT_EQ(windings().phase_tabs.balanced, 0);
  const std::vector<Owner> after = owners(r);
  // Positions 0, 1, 2 are the slots 0, 1, 2; the entry of slot 0 wrapped round to position 2.
  EXPECT_EQ(after[0], (Owner{1, 1}));
  EXPECT_EQ(after[1], (Owner{1, 1}));
  EXPECT_EQ(after[2], (Owner{1, -1}));
}

TEST(WindingShiftTest, MoreThanElevenPhasesAreRefused) {
  RingSpec spec;
  Ring r = build_ring(spec);
  for (int s = 0; s < 12; ++s) {
    int wb = 0;
    side(r, s, 0, wb, 1);
  }
  const std::vector<Owner> before = owners(r);
  std::string message;
  float radius = 0.0f;
  control().batch_mode = 1;
  EXPECT_EQ(qsl::lua_shift_windings(radius, message), 1);
  EXPECT_EQ(message, " Winding shift: more than 11 phases or 100 coil sides");
  EXPECT_EQ(owners(r), before);
}

// A coil side of two superelements (slots 0 and 2) has its centre in the bore, where no
// superelement lies: the phases cannot be put back, so the shift is refused with the reason and
// the windings stay as they were, as for too many phases.
TEST(WindingShiftTest, CoilSideCentredInNoSuperelementIsRefusedWithTheReason) {
  RingSpec spec;
  Ring r = build_ring(spec);
  int wa = 0, wb = 0, wc = 0;
  side(r, 0, 0, wa, 1);
  side(r, 2, 0, wc, 1);
  side(r, 6, 0, wb, -1);
  int se = r.slot_se[2].front(), sr_c = 0, owner = 0;
  get_upkeys_se(kByKey, se, sr_c, owner);
  int se_a = r.slot_se[0].front(), sr_a = 0;
  get_upkeys_se(kByKey, se_a, sr_a, owner);
  move_se_to_sr(sr_c, sr_a, se);
  change_se(se, [&](SeFields& f) { f.srkey = sr_a; });
  del_coil_sides(wc);
  const std::vector<Owner> before = owners(r);
  std::string message;
  float radius = 0.01f;  // inside the stator: every coil side outside it
  control().batch_mode = 1;
  EXPECT_EQ(qsl::lua_shift_windings(radius, message), 1);
  EXPECT_EQ(message, " Phase windings: a coil-side centre lies in no superelement");
  EXPECT_EQ(owners(r), before);
}

TEST(WindingShiftTest, ModelWithoutWindingsIsLeftAlone) {
  build_ring(RingSpec{});
  std::string message;
  float radius = 0.02f;
  control().batch_mode = 1;
  EXPECT_EQ(qsl::lua_shift_windings(radius, message), 0);
  EXPECT_EQ(radius, 0.02f);
  EXPECT_EQ(get_numsr(), 0);
}

}  // namespace
}  // namespace winding_shift_test
}  // namespace quelm::model
