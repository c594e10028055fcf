// The slot search along the coil circle: slots counted from iron into a slot, a cut slot at
// the model's border, a closed model, magnets that hide a passage.
#include "model/regions/slot_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/program_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_tables.h"
#include "model/windings/ring_model.h"

namespace quelm::model {
namespace slot_search_test {
namespace {

using test::build_ring;
using test::Ring;
using test::RingSpec;

Ring wound_ring(int q, int qm, double offset = 0.0) {
  RingSpec spec;
  spec.slots_full = q;
  spec.slots_model = qm;
  spec.angle_offset = offset;
  Ring r = build_ring(spec);
  int wb = 0, status = 0;
  std::string text;
  def_wdg_se_xy(r.slot_label[1][0].first, r.slot_label[1][0].second, wb, 2, "A", 1, 1, 0, 1, status,
                text);
  return r;
}

TEST(SlotSearchTest, NoWindingsOrALinearMachineLeaveTheStartValues) {
  RingSpec spec;
  build_ring(spec);
  windings().wdg_slot_count = 7;
  WdgExtent e;
  get_wdg_extent(kMachineRotating, e);
  EXPECT_EQ(windings().wdg_slot_count, 0);
  EXPECT_EQ(e.in_slot, 0);
  EXPECT_EQ(e.open_end, 1);
  EXPECT_EQ(e.phi_first, 1e20f);
  EXPECT_EQ(e.phi_last_max, -1e20f);
  EXPECT_EQ(e.phi_last_min, 1e20f);

  reset_state();
  wound_ring(12, 12);
  get_wdg_extent(kMachineLinearX, e);
  EXPECT_EQ(windings().wdg_slot_count, 0);
  EXPECT_EQ(e.phi_first, 1e20f);
}

TEST(SlotSearchTest, FullModelCountsEverySlotAndClosesOnItself) {
  wound_ring(12, 12);
  WdgExtent e;
  get_wdg_extent(kMachineRotating, e);
  EXPECT_EQ(windings().wdg_slot_count, 12);
  EXPECT_EQ(e.in_slot, 0);
  EXPECT_EQ(e.open_end, 0);
}

TEST(SlotSearchTest, SectorModelReportsItsAngularBorders) {
  wound_ring(36, 9);  // 0 to 90 degrees, teeth at both borders
  WdgExtent e;
  get_wdg_extent(kMachineRotating, e);
  EXPECT_EQ(windings().wdg_slot_count, 9);
  EXPECT_EQ(e.in_slot, 0);
  EXPECT_EQ(e.open_end, 1);
  EXPECT_NEAR(e.phi_first, 0.0f, 1e-6f);
  EXPECT_NEAR(e.phi_last_max, kPi / 2.0f, 1e-5f);
  EXPECT_NEAR(e.phi_last_min, kPi / 2.0f - kTwoPi / 144.0f, 1e-5f);
}

TEST(SlotSearchTest, BorderThroughASlotStartsInTheSlot) {
  const double tau = 2.0 * 3.14159265358979 / 12.0;
  wound_ring(12, 12, -0.5 * tau);  // slot centres at 0, 30, ... degrees
  WdgExtent e;
  get_wdg_extent(kMachineRotating, e);
  EXPECT_EQ(e.in_slot, 1);
  // The slot the circle starts in is not counted; its callers take one more off.
  EXPECT_EQ(windings().wdg_slot_count, 11);
}

TEST(SlotSearchTest, CoilSideWithoutElementsTakesTheCoilSideTable) {
  struct Case {
    bool table_filled;
    int slots;
  };
  const Case cases[] = {{false, 0}, {true, 12}};
  for (const Case& c : cases) {
    reset_state();
    RingSpec spec;
    spec.slots_full = 12;
    spec.slots_model = 12;
    Ring r = build_ring(spec);
    // The only winding: one coil side on a superelement that holds no elements yet.
    int se = 0, sr = 0, wb = 0;
    nxt_sekey(se);
    writ_se(se, SeFields{});
    nxt_srkey(sr);
    writ_sr(sr, SrFields{});
    add_se_to_sr(sr, se);
    nxt_wbkey(wb);
    writ_wb(wb, WbFields{});
    add_sr_to_wb(wb, sr);
    CoilSideTab& cs = windings().coil_sides;
    cs.num_coil_sides = c.table_filled ? 1 : 0;
    cs.cs_x[0] = r.slot_label[1][0].first;
    cs.cs_y[0] = r.slot_label[1][0].second;
    WdgExtent e;
    get_wdg_extent(kMachineRotating, e);
    EXPECT_EQ(windings().wdg_slot_count, c.slots) << c.table_filled;
  }
}

TEST(SlotSearchTest, MagnetBetweenIronAndSlotHidesThatSlot) {
  Ring r = wound_ring(12, 12);
  // The tooth half just before slot 5 becomes a weak magnet with the permeability of air.
  int tooth = r.tooth_se[2 * 4];
  EleTable& t = db().ele_table;
  for (int ele = 1; ele <= t.hwm; ++ele) {
    auto k = static_cast<std::size_t>(ele);
    if (t.in_use(ele) && t.sekey[k] == tooth) {
      t.reluc_1[k] = t.reluc_2[k] = 1.0f;
      t.mag_1[k] = 1.0f;
    }
  }
  WdgExtent e;
  get_wdg_extent(kMachineRotating, e);
  EXPECT_EQ(windings().wdg_slot_count, 11);
}

}  // namespace
}  // namespace slot_search_test
}  // namespace quelm::model
