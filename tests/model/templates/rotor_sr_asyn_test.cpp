#include "model/templates/rotor_sr_asyn_template.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/geometry/window_extent.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/rotor_asyn_template.h"
#include "model/templates/rotor_sr_asyn_layout.h"
#include "model/templates/template_fixture.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {
namespace rotor_sr_asyn_test {

constexpr int kSrSlots = 24;
constexpr double kSrDeg = kPiDouble / 180.0;
// The reference angle that turns the first slot centre line onto the y axis (24 slots).
constexpr float kSrAxisUp = 90.0f - 7.5f;

// A rotor of 100 mm air-gap diameter: opening, wedge, leakage zone, two layers, flat bottom.
struct SrRotor {
  TplPar par{100.0f, 30.0f, 0.5f, 1.5f, 1.0f, 4.0f, 3.0f, 0.0f,
             1.0f,   6.0f,  1.0f, 6.0f, 3.0f, 1.5f, 1.0f, 0.95f};
  TplGpar gpar{0.0f, 0.0f, kSrAxisUp};
  TplIpar ipar{kSrSlots, 1, 2, 0, 3};
  int ierr = -5;

  double mm(int i) const { return par.at(static_cast<std::size_t>(i - 1)) * 0.001; }
  double r() const { return mm(1) / 2.0; }
  double rsh() const { return mm(2) / 2.0; }
  // The area inside the part's boundary: the band's outer circle down to the shaft chords.
  double part_area() const {
    const double tau = 2.0 * kPiDouble / ipar[0];
    const double ro = r() + mm(14);
    return 2.0 * ipar[1] * (0.5 * ro * ro * tau / 2.0 - 0.5 * rsh() * rsh() * std::sin(tau / 2.0));
  }
  void run() { nodechain_rotor_sr_asyn(par, gpar, ipar, ierr); }
};

struct SrRegionSeen {
  int se = 0, sr = 0, sr_colour = 0, curve = -1;
  float reluc = 0.0f, rlength = 0.0f;
};

SrRegionSeen sr_region_at(double x, double y) {
  SrRegionSeen r;
  int ele = 0, status = 0;
  find_ele_at_xy(static_cast<float>(x), static_cast<float>(y), ele, status);
  if (ele <= 0) return r;
  const auto e = static_cast<std::size_t>(ele);
  r.se = db().ele_table.sekey[e];
  r.reluc = db().ele_table.reluc_1[e];
  if (r.se <= 0) return r;
  const auto s = static_cast<std::size_t>(r.se);
  r.sr = db().se_table.srkey[s];
  r.curve = db().se_table.mcv_typ[s];
  r.rlength = db().se_table.rlength[s];
  if (r.sr > 0) r.sr_colour = db().sr_table.col[static_cast<std::size_t>(r.sr)];
  return r;
}

class RotorSrAsyn : public test::TemplateFixture {};

// Every slot shape gives a closed, sound part whose superelements fill the area inside its
// boundary, with the teeth in one iron subregion, the yoke in another and the wedge zone in a
// third of its own material.
TEST_F(RotorSrAsyn, EachSlotShapeIsAClosedPartWithItsSubregionsAndMaterials) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entry (1-based), value
    bool wedge;
  };
  const Case cases[] = {
      {"two layers, flat bottom", {}, true},
      {"one layer", {{10, 0.0f}}, true},
      {"rounded bottom", {{8, 1.0f}}, true},
      {"semicircular bottom", {{8, 1.45f}}, true},
      {"closed slot without wedge or leakage zone", {{3, 0.0f}, {4, 0.0f}, {5, 0.0f}, {9, 0.0f}},
       true},
      {"no wedge zone", {{5, 0.0f}}, true},
      {"two slot pitches", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    SrRotor rotor;
    for (const auto& [i, v] : c.changes) rotor.par.at(static_cast<std::size_t>(i - 1)) = v;
    if (std::string(c.name) == "two slot pitches") rotor.ipar[1] = 2;
    rotor.run();
    ASSERT_EQ(rotor.ierr, 0) << ::testing::PrintToString(messages);
    test::expect_sound_mesh(rotor.part_area(), 2e-3);
    // Probe points on the first slot (its centre line is the y axis).
    const double tau = 2.0 * kPiDouble / kSrSlots;
    const double in_tooth = kPiDouble / 2 - tau / 2 + 0.5 * kSrDeg;
    const SrRegionSeen tooth =
        sr_region_at(0.046 * std::cos(in_tooth), 0.046 * std::sin(in_tooth));
    const SrRegionSeen yoke = sr_region_at(0.0, 0.017);
    EXPECT_EQ(tooth.sr_colour, 15);
    EXPECT_EQ(tooth.curve, 3);
    EXPECT_NEAR(tooth.reluc, 1e-3f, 1e-6f);
    EXPECT_NEAR(tooth.rlength, 0.95f, 1e-6f);
    EXPECT_EQ(yoke.sr_colour, 15);
    EXPECT_EQ(yoke.curve, 3);
    EXPECT_NE(yoke.sr, tooth.sr);
    // The winding zones and the band are meshed but in no subregion.
    EXPECT_NE(sr_region_at(0.0, 0.043).se, 0);
    EXPECT_EQ(sr_region_at(0.0, 0.043).sr, 0);
    EXPECT_EQ(sr_region_at(0.0, rotor.r() + 0.0012).sr, 0);
    EXPECT_NE(sr_region_at(0.0, rotor.r() + 0.0012).se, 0);
    EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 1);
    EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], 1);
  }
}

// With few slots the tooth is wide and the line under the tooth head nearly flat: the head
// and the zone under it are meshed each in its own place, both tooth iron.
TEST_F(RotorSrAsyn, AWideToothMeshesItsHeadAndTheZoneUnderIt) {
  for (const int slots : {12, 13}) {
    SCOPED_TRACE(slots);
    fresh();
    SrRotor rotor;
    rotor.ipar[0] = slots;
    rotor.gpar[2] = 90.0f - 180.0f / static_cast<float>(slots);
    rotor.run();
    ASSERT_EQ(rotor.ierr, 0) << ::testing::PrintToString(messages);
    test::expect_sound_mesh(rotor.part_area(), 2e-3);
    // The slot centre line is the y axis: the head lies above the line from the wedge zone's
    // lower corner (x 2 mm, r 48.5 mm) to the tooth line, the zone under it below.
    const SrRegionSeen head = sr_region_at(0.005, 0.0492);
    const SrRegionSeen under = sr_region_at(0.0067, 0.0470);
    EXPECT_EQ(head.sr_colour, 15);
    EXPECT_EQ(under.sr_colour, 15);
    EXPECT_EQ(head.sr, under.sr);
    EXPECT_NE(head.se, under.se);
  }
}

TEST_F(RotorSrAsyn, TheWedgeZoneIsASubregionOfItsOwnPermeability) {
  SrRotor rotor;
  rotor.par[14] = 5.0f;
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0);
  // Just below the slot opening, beside the centre line.
  const SrRegionSeen wedge = sr_region_at(0.0003, rotor.r() - 0.0005 - 0.0008);
  EXPECT_EQ(wedge.sr_colour, 1);
  EXPECT_EQ(wedge.curve, 0);
  EXPECT_NEAR(wedge.reluc, 0.2f, 1e-6f);
}

// With straight slot sides (BN = BNS) and a flat bottom the winding layers are rectangles:
// BN x HCUO and BN x HCUU in every slot; their reference points are left for the windings.
TEST_F(RotorSrAsyn, StraightSlotLayersHaveTheirRectangleAreasInEverySlot) {
  SrRotor rotor;
  rotor.par[6] = rotor.par[5];  // BNS = BN
  rotor.ipar[1] = 3;
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0);
  const double bn = rotor.mm(6), hcuo = rotor.mm(10), hcuu = rotor.mm(12);
  const TplGeomState& tpl = ndchn_state().tpl;
  EXPECT_EQ(tpl.slot_layer_count, 2);
  const double y9 = rotor.r() - rotor.mm(3) - rotor.mm(5) - rotor.mm(9);
  const double y_upper = y9 - hcuo / 2.0;
  const double y_lower = rotor.r() - (rotor.mm(3) + rotor.mm(5) + rotor.mm(9) + hcuo +
                                      rotor.mm(11) + hcuu) + hcuu / 2.0;
  EXPECT_NEAR(tpl.slot_layer_x[0], 0.0, 1e-6);
  EXPECT_NEAR(tpl.slot_layer_y[0], y_upper, 1e-6);
  EXPECT_NEAR(tpl.slot_layer_x[1], 0.0, 1e-6);
  EXPECT_NEAR(tpl.slot_layer_y[1], y_lower, 1e-6);
  const CoilRefPoints& refs = windings().coil_ref_points;
  EXPECT_NEAR(refs.y[0], y_lower, 1e-6);
  EXPECT_NEAR(refs.y[1], y_upper, 1e-6);
  const double tau = 2.0 * kPiDouble / kSrSlots;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const double a = kPiDouble / 2.0 + k * tau;
    for (const auto& [radius, area] : {std::pair{y_upper, bn * hcuo}, {y_lower, bn * hcuu}}) {
      const int se = test::se_at(static_cast<float>(radius * std::cos(a)),
                                 static_cast<float>(radius * std::sin(a)));
      ASSERT_GT(se, 0);
      EXPECT_NEAR(test::se_area(se), area, 1e-4 * area);
    }
  }
  EXPECT_NEAR(state().base.machine->fc_radius, rotor.r() + rotor.mm(14) / 3.8, 1e-7);
}

// A small air gap gives the opening's height to the two layers.
TEST_F(RotorSrAsyn, AnOpeningLowerThanHalfTheMeshHeightGoesToTheLayers) {
  SrRotor rotor;
  rotor.par[6] = rotor.par[5];
  rotor.par[13] = 2.0f;  // mesh height 1.32 mm: its half is above HS = 0.5 mm
  const double hcuo = rotor.mm(10) + rotor.mm(3) / 2.0;
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0);
  EXPECT_EQ(rotor.par[2], 0.0f);
  const double y_upper = rotor.r() - rotor.mm(5) - rotor.mm(9) - hcuo / 2.0;
  const int se = test::se_at(0.0f, static_cast<float>(y_upper));
  ASSERT_GT(se, 0);
  EXPECT_NEAR(test::se_area(se), rotor.mm(6) * hcuo, 1e-4 * rotor.mm(6) * hcuo);
  test::expect_sound_mesh(rotor.part_area(), 2e-3);
}

TEST_F(RotorSrAsyn, CorrectionsAreWrittenBackAndBuilt) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entry (1-based), value
    const char* message;
    int written;  // par entry (1-based) rewritten
    float expected;
  };
  const Case cases[] = {
      {"node distance below 0.2", {{13, 0.1f}}, "Coeff .LT. 0.2; corrected: COEFF = 0.2", 13,
       0.2f},
      {"rounding above 0.99 HCUU", {{12, 1.2f}, {8, 1.4f}},
       "HKR1 .GT. 0.99*HCUU1; corrected: HKR1 = 0.99*HCUU1", 8, 1.188f},
      {"one layer drops the intermediate layer", {{10, 0.0f}}, "", 11, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    SrRotor rotor;
    for (const auto& [i, v] : c.changes) rotor.par.at(static_cast<std::size_t>(i - 1)) = v;
    rotor.run();
    EXPECT_EQ(rotor.ierr, 0);
    if (*c.message != '\0') {
      EXPECT_TRUE(said(c.message));
    }
    EXPECT_NEAR(rotor.par.at(static_cast<std::size_t>(c.written - 1)), c.expected, 1e-5f);
    test::expect_sound_mesh(rotor.part_area(), 2e-3);
  }
}

TEST_F(RotorSrAsyn, NodeDistanceBelowTheLimitMeshesAsTheLimit) {
  SrRotor low;
  low.par[12] = 0.1f;
  low.run();
  const int at_low = get_numel();
  fresh();
  SrRotor limit;
  limit.par[12] = 0.2f;
  limit.run();
  EXPECT_EQ(get_numel(), at_low);
}

TEST_F(RotorSrAsyn, ANoughtSlotCountTakesTheRealCountTruncated) {
  SrRotor rotor;
  rotor.ipar[0] = 0;
  rotor.gpar[0] = 36.7f;
  rotor.run();
  EXPECT_EQ(rotor.ierr, 0);
  EXPECT_EQ(ndchn_state().tpl.tpl_counts[0], 36);
  EXPECT_EQ(ndchn_state().tpl.tpl_counts[1], 1);
}

// A slot bottom wider than the pitch allows is narrowed to 0.99 of the tooth line's position.
TEST_F(RotorSrAsyn, ASlotWiderThanThePitchIsNarrowedAtItsBottom) {
  SrRotor rotor;
  rotor.par[6] = 20.0f;
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0);
  const double y16 = rotor.r() - 0.0155;
  const double expected = 2.0 * 0.99 * y16 * std::tan(7.5 * kSrDeg) * 1000.0;
  EXPECT_NEAR(rotor.par[6], expected, 1e-3);
  test::expect_sound_mesh(rotor.part_area(), 2e-3);
}

// Every refusal leaves ierr 1, its message and the model and template words as they were.
TEST_F(RotorSrAsyn, RefusalsLeaveTheModelAsItWas) {
  struct Case {
    const char* name;
    int index;  // par entry (1-based), 0: counts
    float value;
    TplIpar ipar;
    const char* message;
  };
  const Case cases[] = {
      {"no slots", 0, 0.0f, {0, 1}, "The number of teeth total or generated teeth is 0."},
      {"none generated", 0, 0.0f, {24, 0}, "The number of teeth total or generated teeth is 0."},
      {"more generated than total", 0, 0.0f, {4, 6}, "number of teeth total .GT. generated teeth"},
      {"no air-gap diameter", 1, 0.0f, {24, 1}, "DA1 is to small"},
      {"no shaft diameter", 2, 0.0f, {24, 1}, "DI1 is to small"},
      {"slot deeper than the iron", 12, 30.0f, {24, 1},
       "HS1+HK1+HO1+HCUO1+HZW1+HCUU1 .GE. (DA1-DI1)/2 =>                   That is wrong!"},
      {"no lower layer", 12, 0.0f, {24, 1}, "HCUU1 have to be .GT. 0!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    const TplGeomState before = ndchn_state().tpl;
    SrRotor rotor;
    rotor.ipar = c.ipar;
    if (c.index > 0) rotor.par.at(static_cast<std::size_t>(c.index - 1)) = c.value;
    rotor.run();
    EXPECT_EQ(rotor.ierr, 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(db().db_counters[NUMNC], 0);
    EXPECT_TRUE(ndchn_state().tpl == before);
    EXPECT_TRUE(log->summary.empty());
  }
}

// A rotor built into a model whose air-gap band exists keeps the shared angular step and
// builds no second band.
TEST_F(RotorSrAsyn, AnExistingBandIsKeptWithItsStep) {
  // Some meshed part elsewhere, as left by the template that built the band.
  set_window_extent(0.9f, 0.9f, 1.1f, 1.1f, 0);
  test::square_chains(1.0f, 1.0f, 0.01f, 3);
  ASSERT_EQ(mesh_se_at_point(1.005f, 1.005f).code, 0);
  ASSERT_GT(get_numel(), 2);
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.airgap_band_flags[0] = 1;
  tpl.airgap_angle_step = 0.01f;
  SrRotor rotor;
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0);
  EXPECT_EQ(tpl.airgap_angle_step, 0.01f);
  EXPECT_EQ(sr_region_at(0.0, rotor.r() + 0.0005).se, 0);
  EXPECT_NE(sr_region_at(0.0, rotor.r() - 0.0002).se, 0);
}

// The layout's own rules, without the model.
TEST(RotorSrAsynLayout, RedistributionAndBottomRules) {
  struct Case {
    const char* name;
    SrAsynDims d;
    double h0;
    double hzw, hcuo, hcuu, hkr;
  };
  SrAsynDims big;
  big.di = 1.2;
  big.hs = 0.001, big.hk = 0.001, big.ho = 0.001, big.hcuo = 0.01, big.hzw = 0.002;
  big.hcuu = 0.01, big.bns = 0.005;
  SrAsynDims small_hkr = big;
  small_hkr.di = 0.1, small_hkr.hkr = 0.0009;  // below BNS / 5
  SrAsynDims wide_hkr = small_hkr;
  wide_hkr.hkr = 0.004;  // above BNS / 2
  const Case cases[] = {
      {"shaft above 1 m drops the intermediate layer", big, 0.0005, 0.0, 0.011, 0.011, 0.0},
      {"a rounding below BNS/5 counts as none", small_hkr, 0.0005, 0.002, 0.01, 0.01, 0.0},
      {"a rounding above BNS/2 is cut", wide_hkr, 0.0005, 0.002, 0.01, 0.01, 0.0025},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    sr_asyn_redistribute(c.d, c.h0);
    EXPECT_NEAR(c.d.hzw, c.hzw, 1e-12);
    EXPECT_NEAR(c.d.hcuo, c.hcuo, 1e-12);
    EXPECT_NEAR(c.d.hcuu, c.hcuu, 1e-12);
    EXPECT_NEAR(c.d.hkr, c.hkr, 1e-12);
  }
}

TEST(RotorSrAsynLayout, ARoundingNearlyHalfTheBottomWidthIsASemicircle) {
  SrAsynDims d;
  d.hs = 0.0005, d.bs = 0.0015, d.hk = 0.001, d.bn = 0.004, d.bns = 0.003, d.ho = 0.001;
  d.hcuo = 0.006, d.hzw = 0.001, d.hcuu = 0.006, d.g = 0.0015, d.nodedist = 1;
  d.htot = d.hs + d.hk + d.ho + d.hcuo + d.hzw + d.hcuu;
  SrAsynFrame fr{0.05, 0.015, 2.0 * kPiDouble / 24, 0.0005, 1.0, 0.01, 0.0015, true};
  struct Case {
    double hkr;
    double x17;
  };
  for (const Case& c : {Case{0.00136, 0.0}, Case{0.001, 0.0005}}) {
    SrAsynDims dd = d;
    dd.hkr = c.hkr;
    const SrAsynLayout lay = sr_asyn_layout(dd, fr);
    EXPECT_NEAR(lay.p[17].x, c.x17, 1e-12) << c.hkr;
    EXPECT_NEAR(lay.rounding_centre.y - lay.p[17].y, c.hkr, 1e-12);
  }
}

// The template entry of ROTOR_ASYN runs the main routine as a plain template call.
TEST_F(RotorSrAsyn, RotorAsynEntryRefusesFewerThanThreeTeethAndLeavesTheModel) {
  std::array<float, 30> par{100.0f, 30.0f, 0.5f, 1.5f, 0.8f, 3.0f, 3.0f, 1.0f,
                            1.5f,   5.0f,  3.0f, 1.0f, 10.0f, 1.0f, 4.0f};
  std::array<float, 10> gpar{0.0f, 0.0f, 82.5f};
  std::array<std::int32_t, 10> ipar{2, 1};
  const TplGeomState before = ndchn_state().tpl;
  int ierr = 0;
  nodechain_rotor_asyn(par, gpar, ipar, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_TRUE(said(" Number of teeth not defined "));
  EXPECT_EQ(get_numel(), 0);
  EXPECT_TRUE(ndchn_state().tpl == before);

  // A plain call builds what the main routine builds with the stand-alone settings.
  fresh();
  ipar = {24, 1};
  nodechain_rotor_asyn(par, gpar, ipar, ierr);
  EXPECT_EQ(ierr, 0);
  const int by_entry = get_numel();
  EXPECT_GT(by_entry, 0);
  fresh();
  int ierr2 = 0;
  nodechain_rotor_asyn_main(par, gpar, ipar, ierr2, 1, 0, std::array<float, 4>{});
  EXPECT_EQ(get_numel(), by_entry);
}

}  // namespace rotor_sr_asyn_test
}  // namespace quelm::model
