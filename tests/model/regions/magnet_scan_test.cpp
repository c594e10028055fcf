// The magnet scan (poles from the polarity of the magnets around the axis) and the probed
// extent of the mesh.
#include "model/regions/magnet_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_superelements.h"
#include "model/materials/magnet_defaults.h"
#include "model/db/model_db.h"
#include "model/windings/ring_model.h"

namespace quelm::model {
namespace {

using test::add_rect_se;
using test::build_ring;
using test::RingSpec;

// A magnet of 10 x 10 mm centred at radius 0.03 and the angle, magnetised radially with the
// polarity.
int magnet(float angle_deg, int polarity) {
  // The square stays parallel to the axes whatever the angle; only its centre moves. Its corners
  // reach at most 0.03 + 0.0071 = 0.0371 from the axis, clear of the default ring, which starts
  // near 0.05.
  const float a = deg_to_rad(angle_deg);
  const float cx = 0.03f * std::cos(a), cy = 0.03f * std::sin(a);
  const int se = add_rect_se(cx - 0.005f, cy - 0.005f, cx + 0.005f, cy + 0.005f);
  std::vector<std::int32_t> elements;
  int k = se;
  get_se_ele(2, k, elements);
  for (std::int32_t e : elements) {
    // Polarity 1 points away from the axis and -1 towards it. At 180 degrees, polarity 1 gives
    // about (-1, 0), which is still outward, so the sign of a component alone does not tell the
    // polarity.
    db().ele_table.mag_1[static_cast<std::size_t>(e)] = static_cast<float>(polarity) * std::cos(a);
    db().ele_table.mag_2[static_cast<std::size_t>(e)] = static_cast<float>(polarity) * std::sin(a);
  }
  return se;
}

TEST(MagnetScanTest, AlternatingMagnetsOfAFullCircleGiveTheirPoles) {
  build_ring(RingSpec{});  // the full circle
  const int m1 = magnet(0.0f, 1), m2 = magnet(90.0f, -1), m3 = magnet(180.0f, 1),
            m4 = magnet(270.0f, -1);
  int found = 0, status = -1;
  scan_se_magnets(found, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(found, 1);
  const MagnetScan& ms = magnet_scan();
  ASSERT_EQ(ms.count, 4);
  // Only the first count entries of the key list are compared. Here the order of creation and the
  // order of angle are the same.
  EXPECT_EQ(std::vector<int>(ms.keys.begin(), ms.keys.begin() + 4),
            (std::vector<int>{m1, m2, m3, m4}));
  EXPECT_FLOAT_EQ(ms.length, 1.0f);
  // Four magnets of alternating polarity around the full circle make four poles, hence 4 / 2 = 2
  // pole pairs.
  EXPECT_EQ(state().base.machine->npols_gen, 4);
  EXPECT_EQ(state().base.machine->num_pol_pair, 2);
}

TEST(MagnetScanTest, KnownPolePairsStay) {
  build_ring(RingSpec{});
  magnet(0.0f, 1);
  magnet(180.0f, -1);
  // A pole pair count other than zero is taken as known. The two magnets would give other numbers
  // than 7 and 3, yet the scan must still report them as found without touching either value.
  state().base.machine->num_pol_pair = 7;
  state().base.machine->npols_gen = 3;
  int found = 0, status = -1;
  scan_se_magnets(found, status);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(state().base.machine->num_pol_pair, 7);
  EXPECT_EQ(state().base.machine->npols_gen, 3);
}

TEST(MagnetScanTest, WithoutMagnetsOrElementsNothingIsFound) {
  control().coord_system = kCoordPolar;
  // A lone rectangle without magnetisation: the scan stops for lack of elements, before the
  // question of magnets matters.
  add_rect_se(0.025f, -0.005f, 0.035f, 0.005f);
  int found = -1, status = -1;
  scan_se_magnets(found, status);
  EXPECT_EQ(status, 2);  // one element
  EXPECT_EQ(found, 0);

  build_ring(RingSpec{});
  // Zero marks the pole pairs as unknown, so the unchanged values below come from the lack of
  // magnets and not from a count already given.
  state().base.machine->num_pol_pair = 0;
  state().base.machine->npols_gen = 5;
  scan_se_magnets(found, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(state().base.machine->npols_gen, 5);
  EXPECT_EQ(state().base.machine->num_pol_pair, 0);
}

TEST(MagnetScanTest, ProbedExtentOfSectorAndFullRing) {
  // 3 of 12 slots span 360 * 3 / 12 = 90 degrees. With the offset of 0.3 rad the sector runs from
  // 0.3 to about 1.871 rad.
  RingSpec sector;
  sector.slots_full = 12;
  sector.slots_model = 3;
  sector.angle_offset = 0.3;
  build_ring(sector);
  float r_in, r_out, lower, upper;
  int flag;
  probe_model_extent(r_in, r_out, lower, upper, flag);
  EXPECT_EQ(flag, 1 + 2);  // a sector with an inner boundary
  // Angles to the last step of the search (3.5e-5 rad); radii on the straight edges of the
  // first tooth (7.5 degrees wide) through its middle angle.
  EXPECT_NEAR(lower, 0.3f, 4e-5f);
  EXPECT_NEAR(upper, 0.3f + kPi / 2.0f, 4e-5f);
  // A straight edge lies nearer to the axis in its middle than at its ends. cos(3.75 degrees) is
  // about 0.99786, so the probed radii are about 0.04989 and 0.05987 instead of 0.05 and 0.06.
  const float chord = std::cos(deg_to_rad(3.75f));
  EXPECT_NEAR(r_in, 0.05f * chord, 2e-6f);
  EXPECT_NEAR(r_out, 0.06f * chord, 2e-6f);

  // Clears the sector first, otherwise both rings would lie in the same model.
  reset_state();
  build_ring(RingSpec{});
  probe_model_extent(r_in, r_out, lower, upper, flag);
  EXPECT_EQ(flag, 0 + 2);
  // The full circle gives exact limits, so no search tolerance is allowed here.
  EXPECT_EQ(lower, 0.0f);
  EXPECT_EQ(upper, kTwoPi);

  control().coord_system = kCoordCartesian;
  probe_model_extent(r_in, r_out, lower, upper, flag);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(upper, 0.0f);
}

TEST(MagnetScanTest, QuarterModelCountsItsSectorsIntoThePolePairs) {
  RingSpec quarter;
  quarter.slots_full = 12;
  quarter.slots_model = 3;
  build_ring(quarter);
  // Both angles lie within the 90 degrees of the model. Two poles there times four sectors make 8
  // poles, or 4 pairs; npols_gen keeps the count of the modelled part, 2.
  magnet(20.0f, 1);
  magnet(70.0f, -1);
  int found = 0, status = -1;
  scan_se_magnets(found, status);
  ASSERT_EQ(status, kMagnetsFound);
  EXPECT_EQ(state().base.machine->npols_gen, 2);
  EXPECT_EQ(state().base.machine->num_pol_pair, 4);  // four sectors on the circle
}

TEST(MagnetScanTest, CartesianMagnetsUpAndDownHaveOppositePolarity) {
  control().coord_system = kCoordCartesian;
  for (float x0 : {0.0f, 0.02f}) {
    const int se = add_rect_se(x0, 0.0f, x0 + 0.01f, 0.01f);
    std::vector<std::int32_t> elements;
    int k = se;
    get_se_ele(2, k, elements);
    // The first magnet points up and the second down. In Cartesian coordinates the polarity
    // follows this direction, with no axis to refer to.
    db().ele_table.mag_2[static_cast<std::size_t>(elements[0])] = x0 == 0.0f ? 1.0f : -1.0f;
  }
  int found = 0, status = -1;
  scan_se_magnets(found, status);
  ASSERT_EQ(status, kMagnetsFound);
  EXPECT_EQ(state().base.machine->npols_gen, 2);  // one positive and one negative run
  EXPECT_EQ(state().base.machine->num_pol_pair, 1);
}

TEST(MagnetScanTest, SegmentDataNotGivenComeFromTheScan) {
  build_ring(RingSpec{});
  magnet(0.0f, 1);
  magnet(180.0f, -1);
  state().base.machine->arm_length = 120.0f;
  MagnetDefaults& md = *state().model.magnet;
  CtrlWordBlock& words = control().ctrl_word_block;
  words.set_real(kWordMagnLength, 0.0f);  // not given
  int found = 0, status = -1;
  scan_se_magnets(found, status);
  ASSERT_EQ(status, kMagnetsFound);
  // The arm length of 120 reaches the control word divided by 1000, as 0.12.
  EXPECT_FLOAT_EQ(words.real(kWordMagnLength), 0.12f);
  EXPECT_FLOAT_EQ(md.seg_width, magnet_scan().width);
  EXPECT_GT(md.seg_width, 0.0f);
  // With both values set, a second scan must leave them alone: only data not given are filled in.
  words.set_real(kWordMagnLength, 0.05f);
  md.seg_width = 0.004f;
  scan_se_magnets(found, status);
  EXPECT_FLOAT_EQ(words.real(kWordMagnLength), 0.05f);  // given values stay
  EXPECT_FLOAT_EQ(md.seg_width, 0.004f);
}

TEST(MagnetScanTest, MoreThanTwoHundredMagnetsAreRefused) {
  control().coord_system = kCoordCartesian;
  // The loop includes its limit, so it makes kMaxMagnets + 1 magnets, one more than the list
  // holds. The step of 0.02 leaves a gap of 0.01 between neighbours.
  for (int i = 0; i <= kMaxMagnets; ++i) {
    const float x0 = 0.02f * static_cast<float>(i);
    const int se = add_rect_se(x0, 0.0f, x0 + 0.01f, 0.01f);
    std::vector<std::int32_t> elements;
    int k = se;
    get_se_ele(2, k, elements);
    db().ele_table.mag_2[static_cast<std::size_t>(elements[0])] = 1.0f;
  }
  // With the pole pairs unknown, a complete scan would set them; that they stay 0 is due to the
  // overflow alone.
  state().base.machine->num_pol_pair = 0;
  state().base.machine->npols_gen = 5;
  int found = 0, status = -1;
  scan_se_magnets(found, status);
  EXPECT_EQ(status, kTooManyMagnets);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(magnet_scan().count, kMaxMagnets);
  EXPECT_EQ(state().base.machine->num_pol_pair, 0);  // no pole count from a partial list
  EXPECT_EQ(state().base.machine->npols_gen, 5);
}

TEST(MagnetScanTest, MotionScanKeepsTheLargestSpeed) {
  control().coord_system = kCoordCartesian;
  const int still = add_rect_se(0.0f, 0.0f, 0.01f, 0.01f);
  scan_se_velocity();
  EXPECT_EQ(motion_scan().moving_se_flag, 0);
  EXPECT_EQ(motion_scan().max_speed, 0.0f);
  const int moving = add_rect_se(0.02f, 0.0f, 0.03f, 0.01f);
  SeFields f;
  int k = moving;
  // The whole record is read before one field changes, because rewr_se writes all fields back.
  read_se(2, k, f);
  f.velo_1 = -5.0f;
  rewr_se(moving, f);
  k = still;
  read_se(2, k, f);
  f.velo_1 = 3.0f;
  rewr_se(still, f);
  // The size of the speed counts, not its sign: of -5 and 3 the result is 5, where a signed
  // maximum would give 3.
  scan_se_velocity();
  EXPECT_EQ(motion_scan().moving_se_flag, 1);
  EXPECT_FLOAT_EQ(motion_scan().max_speed, 5.0f);
}

}  // namespace
}  // namespace quelm::model
