#include "model/templates/rotor_asyn_template.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/templates/template_fixture.h"
#include "io/files/file_units.h"
#include "model/ndchn_test_helpers.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/modelfile/model_file_open.h"
#include "support/test_support.h"

namespace quelm::model {
namespace rotor_asyn_test {

constexpr int kSlots = 24;
// The reference angle that puts the slot axis of the first pitch on the y axis (24 slots).
constexpr float kTheta0 = 90.0f - 7.5f;
constexpr float kDeg = kPi / 180.0f;

// A rotor of 100 mm outer (stator bore) diameter with a coarse mesh.
struct Rotor {
  std::array<float, 30> par{100.0f, 30.0f, 0.5f, 1.5f, 0.8f, 3.0f, 3.0f, 1.0f,
                            1.5f,   5.0f,  3.0f, 1.0f, 10.0f, 1.0f, 4.0f};
  std::array<float, 10> gpar{0.0f, 0.0f, kTheta0};
  std::array<std::int32_t, 10> ipar{kSlots, 1};
  std::array<float, 4> materials{};
  int side = 1;
  int shaft = 0;
  int ierr = 0;

  float mm(int i) const { return par.at(static_cast<std::size_t>(i - 1)) * 0.001f; }
  float ro() const { return mm(1) / 2.0f - mm(3); }
  float ri() const { return mm(2) / 2.0f; }
  void run() {
    store::save_wrkbuf_tmp();
    nodechain_rotor_asyn_main(par, gpar, ipar, ierr, side, shaft, materials);
  }
};

using Region = test::MeshRegion;

Region region_at(float x, float y) { return test::mesh_region_at(x, y); }

Region region_polar(float r, float deg) {
  return region_at(r * std::cos(deg * kDeg), r * std::sin(deg * kDeg));
}

// The nodes on the circle of radius r and how many of them have the value zero; no node off it
// may have it.
std::pair<int, int> inner_circle_codes(float radius) {
  const NodTable& t = db().nod_table;
  int on_circle = 0, zero = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    const float r = std::hypot(t.x[u], t.y[u]);
    if (std::abs(r - radius) < 1e-6f) {
      ++on_circle;
      if (t.bc[u] == kBcZero) ++zero;
    } else {
      EXPECT_NE(t.bc[u], kBcZero) << k;
    }
  }
  return {on_circle, zero};
}

// A fresh model with its work files (the undo copy of the copies) in a scratch folder.
class RotorAsyn : public test::TemplateFixture {};

TEST_F(RotorAsyn, FewerThanThreeSlotsAreRefusedAndNothingIsBuilt) {
  Rotor rotor;
  rotor.ipar = {2, 1};
  rotor.run();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], " Number of teeth not defined ");
  EXPECT_EQ(rotor.ierr, 1);
  EXPECT_EQ(get_numnd(), 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 0);
  EXPECT_EQ(rotor.par[19], 0.0f);
}

// Every shape of the slot is meshed into its regions: the opening, the starting cage, the
// bridge and the bar each a subregion of their own, the tooth iron in one subregion.
TEST_F(RotorAsyn, EachSlotShapeIsMeshedIntoItsRegions) {
  struct Case {
    const char* name;
    int index;  // par entry changed (1-based), 0 none
    float value;
    int index2;
    float value2;
    bool opening_is_iron;
    bool cage;
  };
  const Case cases[] = {
      {"double cage", 0, 0.0f, 0, 0.0f, false, true},
      {"closed slot (BS2 0.5 mm)", 4, 0.5f, 0, 0.0f, true, true},
      {"no opening height (HS2 0)", 5, 0.0f, 0, 0.0f, false, true},
      {"no starting cage (H32 0)", 7, 0.0f, 0, 0.0f, false, false},
      {"no bar roundings (H52 = H72 = 0)", 12, 0.0f, 14, 0.0f, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    Rotor rotor;
    if (c.index != 0) rotor.par.at(static_cast<std::size_t>(c.index - 1)) = c.value;
    if (c.index2 != 0) rotor.par.at(static_cast<std::size_t>(c.index2 - 1)) = c.value2;
    rotor.run();
    EXPECT_EQ(rotor.ierr, 0);
    const float hs2 = std::max(0.0002f, rotor.mm(5));
    const float ro = rotor.ro(), w = ro - hs2, h32 = rotor.mm(7);
    const float v = w - h32 - rotor.mm(9), yt = v - rotor.mm(12), yb = yt - rotor.mm(13);
    // Points just right of the slot axis in each region, and in the tooth.
    const Region tooth = region_at(0.004f, (yt + yb) / 2.0f);
    const Region opening = region_at(0.0001f, ro - hs2 / 2.0f);
    const Region bridge = region_at(0.0002f, v + rotor.mm(9) / 2.0f);
    const Region bar = region_at(0.0005f, (yt + yb) / 2.0f);
    EXPECT_EQ(tooth.sr_colour, 15);
    EXPECT_NEAR(tooth.reluc, 1e-3f, 1e-6f);
    EXPECT_EQ(bar.sr_colour, 10);
    EXPECT_EQ(bridge.sr_colour, 6);
    EXPECT_NE(bar.se, bridge.se);
    if (c.opening_is_iron) {
      EXPECT_EQ(opening.sr, tooth.sr);
      EXPECT_NEAR(opening.reluc, 1e-3f, 1e-6f);
    } else {
      EXPECT_EQ(opening.sr_colour, 3);
      EXPECT_EQ(opening.reluc, 1.0f);
    }
    if (c.cage) {
      const Region cage = region_at(0.0002f, w - h32 / 2.0f);
      EXPECT_EQ(cage.sr_colour, 1);
    } else {
      EXPECT_EQ(bridge.se, region_at(0.0001f, w - 0.0001f).se);
    }
    // The opening's bottom lies HS2 (at least 0.2 mm) below the outer circle.
    EXPECT_GT(test::node_at(0.0f, w), 0);
    EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 1);
    EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[1], 1);
    std::printf("[ elements ] %s: %d\n", c.name, get_numel());
  }
}

TEST_F(RotorAsyn, ARoundingOfTwoNodesIsLaidWithThreeSegments) {
  // Semi-axes of 0.5 mm and a node distance of 3 mm: the length gives 1 node.
  EllipticRounding e;
  e.x0 = 0.001f, e.y0 = 0.04f, e.a = 0.0005f, e.b = 0.0005f, e.up = true;
  e.xs = 0.0015f, e.ys = 0.04f, e.xe = 0.001f, e.ye = 0.0405f;
  std::vector<float> xs, ys;
  EXPECT_EQ(elliptic_rounding_points(e, 0.003f, xs, ys), 3);
  ASSERT_EQ(xs.size(), 4u);
  for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
    const float du = (xs[i] - e.x0) / e.a, dv = (ys[i] - e.y0) / e.b;
    EXPECT_NEAR(du * du + dv * dv, 1.0f, 1e-3f);
    EXPECT_LT(xs[i], xs[i - 1]);
    EXPECT_GT(ys[i], ys[i - 1]);
  }
  // Below the centre for a bottom rounding.
  e.up = false;
  elliptic_rounding_points(e, 0.003f, xs, ys);
  EXPECT_LT(ys[1], e.y0);
}

TEST_F(RotorAsyn, TheInnerCircleOfTheGeneratedPitchesHasTheValueZero) {
  Rotor rotor;
  rotor.ipar = {kSlots, 3};
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0);
  const auto [on_circle, zero] = inner_circle_codes(rotor.ri());
  EXPECT_EQ(zero, on_circle);
  EXPECT_GT(on_circle, 6);
  // The rotor's air-gap corners: the end of the last pitch and the start of the first.
  const TplGeomState& tpl = ndchn_state().tpl;
  const float end = (kTheta0 + 45.0f) * kDeg, start = kTheta0 * kDeg;
  EXPECT_NEAR(tpl.airgap_corners.px(2), rotor.ro() * std::cos(end), 1e-6f);
  EXPECT_NEAR(tpl.airgap_corners.py(3), rotor.ro() * std::sin(start), 1e-6f);
  EXPECT_EQ(log->summary.size(), 80u);
  EXPECT_EQ(log->summary.substr(0, 38), "      Airgap mesh width:   0.20 [Degr]");
  char count[8];
  std::snprintf(count, sizeof count, "%6d", get_numel());
  EXPECT_EQ(log->summary.substr(38), std::string(7, ' ') + "Number of Elements: " + count +
                                          std::string(9, ' '));
}

TEST_F(RotorAsyn, TheShaftSectorIsInEveryPitchForBothSides) {
  for (const int side : {1, 0}) {
    SCOPED_TRACE(side);
    fresh();
    Rotor rotor;
    rotor.ipar = {kSlots, 3};
    rotor.side = side;
    rotor.shaft = 1;
    rotor.materials = {0.0f, 0.0f, 0.0f, 0.0f};
    rotor.run();
    ASSERT_EQ(rotor.ierr, 0);
    EXPECT_NEAR(ndchn_state().tpl.airgap_mesh_width, rotor.mm(2) / 14.0f, 1e-9f);
    // The middle of each pitch's shaft sector (side 0 sectors begin half a pitch earlier).
    const float first = side == 1 ? kTheta0 + 7.5f : kTheta0;
    for (int k = 0; k < 3; ++k) {
      const Region shaft = region_polar(rotor.ri() / 2.0f, first + 15.0f * static_cast<float>(k));
      EXPECT_EQ(shaft.sr_colour, 15) << k;
      EXPECT_NEAR(shaft.reluc, 1e-3f, 1e-6f) << k;
      // The iron of the same pitch outside the bars.
      EXPECT_GT(region_polar(rotor.ri() + 0.002f, first + 15.0f * static_cast<float>(k)).se, 0);
    }
    EXPECT_EQ(region_polar(rotor.ri() / 2.0f, first + 45.0f).se, 0);
  }
}

TEST_F(RotorAsyn, SideFlagZeroCopiesTheSectorBetweenSlotAxes) {
  Rotor rotor;
  rotor.ipar = {kSlots, 2};
  rotor.side = 0;
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0);
  // The pitches run from slot axis to slot axis, 75 to 90 and 90 to 105 degrees: a whole bar
  // about 90 degrees, half bars inside the two ends, nothing beyond them; iron in both teeth.
  const float r_bar = rotor.ro() - 0.011f;
  for (const float deg : {76.5f, 88.5f, 91.5f, 103.5f})
    EXPECT_EQ(region_polar(r_bar, deg).sr_colour, 10) << deg;
  for (const float deg : {73.5f, 106.5f}) EXPECT_EQ(region_polar(r_bar, deg).se, 0) << deg;
  for (const float deg : {82.5f, 97.5f})
    EXPECT_NEAR(region_polar(r_bar, deg).reluc, 1e-3f, 1e-6f) << deg;
  // The inner circle carries the value zero from 75 to 105 degrees.
  const auto [on_circle, zero] = inner_circle_codes(rotor.ri());
  EXPECT_GT(on_circle, 6);
  EXPECT_EQ(zero, on_circle);
}

TEST_F(RotorAsyn, InsideTheAutomaticDesignTheRotorBuildsTheAirGapBand) {
  ndchn_state().tpl.auto_design_mode = 1;
  Rotor rotor;
  rotor.ipar = {kSlots, 2};
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0);
  EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], 1);
  const float g = 2.0f * rotor.mm(3) / 3.0f;
  // Two rings of air over both pitches (82.5 to 112.5 degrees), none beyond.
  for (const float deg : {84.0f, 97.5f, 111.0f}) {
    for (const float r : {rotor.ro() + g / 4.0f, rotor.ro() + 0.75f * g}) {
      const Region ring = region_polar(r, deg);
      EXPECT_GT(ring.se, 0) << deg;
      EXPECT_EQ(ring.reluc, 1.0f) << deg;
    }
  }
  EXPECT_NE(region_polar(rotor.ro() + g / 4.0f, 84.0f).se,
            region_polar(rotor.ro() + 0.75f * g, 84.0f).se);
  EXPECT_EQ(region_polar(rotor.ro() + g / 2.0f, 114.0f).se, 0);
}

TEST_F(RotorAsyn, ASecondRunWithTheBandBuiltLeavesParameterTwentyAlone) {
  Rotor rotor;
  rotor.run();
  EXPECT_EQ(rotor.par[19], 1.0f);
  ndchn_state().tpl.airgap_band_flags[0] = 1;
  rotor.par[19] = 7.0f;
  const float step = ndchn_state().tpl.airgap_angle_step;
  rotor.ierr = 0;
  rotor.run();
  EXPECT_EQ(rotor.par[19], 7.0f);
  EXPECT_EQ(ndchn_state().tpl.airgap_angle_step, step);
}

TEST_F(RotorAsyn, InContourModeNothingIsStored) {
  control().ndchn_with_nodes = 0;
  Rotor rotor;
  rotor.ipar = {kSlots, 3};
  rotor.shaft = 1;
  rotor.run();
  EXPECT_EQ(rotor.ierr, 0);
  EXPECT_EQ(get_numnd(), 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 0);
  EXPECT_TRUE(log->summary.empty());
}

}  // namespace rotor_asyn_test
}  // namespace quelm::model
