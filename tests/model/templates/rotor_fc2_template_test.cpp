#include "model/templates/rotor_fc2_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/pole_surface.h"
#include "model/templates/rotor_fc_fixture.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_frame.h"

namespace quelm::model {
namespace rotor_fc2_template_test {

using rotor_fc_fixture::FcModel;
using rotor_fc_fixture::regions;

// An 8-pole Rotor_FC2 of 100 mm diameter with a coarse mesh (mm, as the argument record holds
// it): RI, HJ, RA, H1, H2, BS, BM, HM, NS, BFE, RAI, HP, BFO, node distance, air gap.
struct Fc2Rotor : rotor_fc_fixture::FcRotor {
  Fc2Rotor() {
    par = {20.0f, 5.0f, 50.0f, 2.0f, 1.0f, 3.0f, 4.0f, 12.0f, 1.0f, 3.0f,
           40.0f, 8.0f, 3.0f, 2.0f, 1.0f};
  }
  void run() { nodechain_rotor_fc2(par, gpar, ipar, ierr); }
};

// The pole surface of the rotor as built (the step the run settled).
PoleSurface surface_of(const Fc2Rotor& r) {
  const double hp = std::numbers::pi / r.ipar[0], r2 = r.mm(3);
  const double step = ndchn_state().tpl.airgap_angle_step;
  if (r.mm(11) <= r2) return pole_surface_arc(r2, r.mm(11), hp, step, std::min(r.mm(6), r.mm(7)) / 2.0);
  return pole_surface_inverse_cos(r2, r.mm(15), hp, step, r2 - r.mm(4));
}

// The area inside the boundary loop of the generated poles: per half pole the polygon origin,
// pole surface, opening top, less the sector inside the inner radius.
double loop_area(const Fc2Rotor& r, const PoleSurface& s) {
  const double hp = std::numbers::pi / r.ipar[0];
  std::vector<std::pair<double, double>> poly{{0.0, 0.0}};
  for (std::size_t i = 0; i < s.r.size(); ++i)
    poly.emplace_back(s.r[i] * std::cos(s.phi[i]), s.r[i] * std::sin(s.phi[i]));
  poly.emplace_back(0.0, s.y2);
  double twice = 0.0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const auto& p = poly[i];
    const auto& q = poly[(i + 1) % poly.size()];
    twice += p.first * q.second - q.first * p.second;
  }
  const double r1 = r.mm(1);
  return 2.0 * r.ipar[1] * (std::abs(twice) / 2.0 - r1 * r1 * hp / 2.0);
}

// Each shape of the pole piece, each magnet stack and pole count builds a closed, sound part
// whose areas fill its boundary loop, with the subregions and magnets of the template.
TEST_F(FcModel, RotorFc2BuildsASoundPartForEachShape) {
  struct Case {
    const char* name;
    int index;  // par entry changed (1-based), 0 none
    float value;
    int generated;
    int layers;
    int index2 = 0;  // a second par entry changed, 0 none
    float value2 = 0.0f;
  };
  const Case cases[] = {
      {"pole arc of its own radius (RAI < RA)", 0, 0.0f, 1, 1},
      {"pole arc concentric (RAI = RA)", 11, 50.0f, 1, 1},
      {"inverse-cosine surface (RAI > RA)", 11, 60.0f, 1, 1, 4, 6.0f},
      {"no web (BFO = 0)", 13, 0.0f, 1, 1},
      {"no iron top height (HP = 0)", 12, 0.0f, 1, 1},
      {"opening wider than the magnet (BS > BM)", 6, 6.0f, 1, 1},
      {"three magnet layers", 9, 3.0f, 1, 3},
      {"fifteen layers asked: ten", 9, 15.0f, 1, 10},
      {"no layer asked: one", 9, 0.0f, 1, 1},
      {"three poles generated", 0, 0.0f, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    Fc2Rotor r;
    if (c.index != 0) r.set(c.index, c.value);
    if (c.index2 != 0) r.set(c.index2, c.value2);
    r.poles(8, c.generated);
    r.run();
    ASSERT_EQ(r.ierr, 0) << (texts.empty() ? "" : texts.front());
    EXPECT_TRUE(texts.empty()) << texts.front();
    test::expect_closed_mesh();
    const PoleSurface s = surface_of(r);
    ASSERT_TRUE(s.ok);
    const auto areas = regions();
    EXPECT_NEAR(areas.total, loop_area(r, s), 3e-3 * areas.total);
    const int n = c.generated;
    auto area_of = [&areas](const char* name, int colour) {
      const auto it = areas.area_by_name_colour.find({name, colour});
      return it == areas.area_by_name_colour.end() ? 0.0 : it->second;
    };
    const double magnet = r.mm(7) * r.mm(8);
    const int first = tpl_first_group_count(n);
    EXPECT_NEAR(area_of("PMag", 1), first * magnet, 1e-5 * n * magnet);
    EXPECT_NEAR(area_of("PMag", 2), (n - first) * magnet, 1e-5 * n * magnet);
    EXPECT_NEAR(area_of("Slot", 3), n * 2.0 * s.x2 * r.mm(4), 1e-9);
    const double r1 = r.mm(1), ry = r1 + r.mm(2);
    const double ring = n * std::numbers::pi * (ry * ry - r1 * r1) / 8.0;
    EXPECT_NEAR(area_of("YOKE", 4), ring, 5e-3 * ring);
    EXPECT_GT(area_of("Pole", 4), 0.0);
    EXPECT_GT(area_of("PAR1", 2), 0.0);
    // The magnet layers: NS meshed superelements per pole inside the magnet.
    int layer_ses = 0;
    for (int se = 1; se <= db().se_table.hwm; ++se) {
      const int sr = db().se_table.srkey[static_cast<std::size_t>(se)];
      if (sr <= 0) continue;
      const auto& nm = db().sr_table.name[static_cast<std::size_t>(sr)];
      if (std::string(nm.begin(), nm.end()) == "PMag") ++layer_ses;
    }
    EXPECT_EQ(layer_ses, n * c.layers);
  }
}

// The iron takes permeability 1000; each magnet is magnetised across the pitch, +90 degrees to
// its polar angle in the first group and -90 in the second, the groups alternating.
TEST_F(FcModel, RotorFc2MagnetsAlternateAcrossThePitch) {
  Fc2Rotor r;
  r.poles(8, 4);
  r.run();
  ASSERT_EQ(r.ierr, 0) << (texts.empty() ? "" : texts.front());
  int magnets = 0, iron = 0;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.name == "Pole") {
      ++iron;
      EXPECT_NEAR(e.reluc, 1e-3, 1e-6);
    }
    if (e.name != "PMag") continue;
    ++magnets;
    // Pole pitch 45 degrees; the magnet axis of pitch j at 112.5 + 45 j degrees, the first
    // group on the even pitches.
    const double deg = std::atan2(e.cy, e.cx) * 180.0 / std::numbers::pi;
    const long j = std::lround((deg - 112.5) / 45.0);
    const double axis = (112.5 + 45.0 * static_cast<double>(j)) * std::numbers::pi / 180.0;
    const double turn = std::remainder(e.magnet_angle - axis, 2.0 * std::numbers::pi);
    EXPECT_NEAR(turn, e.colour == 1 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0, 1e-3);
    EXPECT_EQ(e.colour, j % 2 == 0 ? 1 : 2);
  }
  EXPECT_GT(magnets, 0);
  EXPECT_GT(iron, 0);
}

// The ring above the inner radius is a conductor with the model's conductor data (the curve
// key of the conducting parts, their permeability and conductivity); the pole pieces stay iron.
TEST_F(FcModel, RotorFc2RingIsAConductorWithTheModelsConductorData) {
  MagnetDefaults& m = *state().model.magnet;
  m.conrelperm = 50.0f;
  m.conduct = 3.0e6f;
  control().ctrl_word_block.set_integer(kWordConductorCurveKey, 0);
  Fc2Rotor r;
  r.poles(8, 1);
  r.run();
  ASSERT_EQ(r.ierr, 0) << (texts.empty() ? "" : texts.front());
  int ring = 0, pole = 0;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    const int se = db().ele_table.sekey[static_cast<std::size_t>(e.k)];
    const float conduc = db().se_table.conduc[static_cast<std::size_t>(se)];
    if (e.name == "YOKE") {
      ++ring;
      EXPECT_NEAR(e.reluc, 1.0 / 50.0, 1e-6);
      EXPECT_FLOAT_EQ(conduc, 3.0e6f);
    } else if (e.name == "Pole") {
      ++pole;
      EXPECT_NEAR(e.reluc, 1e-3, 1e-6);
      EXPECT_EQ(conduc, 0.0f);
    }
  }
  EXPECT_GT(ring, 0);
  EXPECT_GT(pole, 0);
}

// Refusals leave the model as it was: a message, ierr 1, no node and no element.
TEST_F(FcModel, RotorFc2RefusesImpossibleDimensions) {
  struct Case {
    const char* name;
    int index;
    float value;
    const char* message;
  };
  const Case cases[] = {
      {"pole surface radius below RA / 40", 11, 1.0f, " Radius R_RAI too small "},
      {"no opening width (BS = 0)", 6, 0.0f, " Slot width BS must be > 0 "},
      {"arc that never reaches the opening", 11, 3.0f, " Pole arc RAI does not reach the opening "},
      {"no magnet height", 8, 0.0f, " Magnet width or height is 0 "},
      {"inverse cosine without slot depth", 4, 0.0f, " RAI > RA needs a slot depth H1 > 0 "},
      {"magnet down into the ring", 8, 30.0f, " Magnet reaches below the ring RI + HJ "},
      // Outside the air gap the ring would lie beyond the rotor surface: no closed part.
      {"rotor outside the air gap (RI > RA)", 1, 90.0f, " Magnet reaches below the ring RI + HJ "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    Fc2Rotor r;
    if (c.index == 4) r.set(11, 60.0f);
    r.set(c.index, c.value);
    r.run();
    EXPECT_EQ(r.ierr, 1);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), c.message);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnd(), 0);
  }
}

// A mesh over the element budget is thrown away and rebuilt coarser; the coarser relative node
// distance goes back into par(14).
TEST_F(FcModel, RotorFc2RebuildsCoarserOverTheElementBudget) {
  Fc2Rotor r;
  r.set(14, 0.5f);
  r.set(15, 0.3f);
  r.poles(8, 8);
  r.run();
  ASSERT_EQ(r.ierr, 0) << (texts.empty() ? "" : texts.front());
  EXPECT_GT(r.par[13], 0.5f);
  EXPECT_LE(get_numel(), kRotorFc2ElementBudget);
  const test::MeshCheck m = test::check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.open_inside, 0);
}

TEST_F(FcModel, RotorFc2OnAnEmptyModelTakesItsOwnAirGapStepAndShowsIt) {
  Fc2Rotor r;
  r.set(14, 3.0f);  // a coarse relative node distance widens the rotor's own step
  r.poles(8, 2);
  r.run();
  ASSERT_EQ(r.ierr, 0) << (texts.empty() ? "" : texts.front());
  const double own = rotor_fc2_airgap_step(r.mm(15), 3.0, r.mm(3), 8, 0, 0.0);
  const float step = ndchn_state().tpl.airgap_angle_step;
  EXPECT_FLOAT_EQ(step, static_cast<float>(own));
  // The summary line shows that step in degrees, "( F6.4 )"-like, from column 21.
  const std::string shown = summary().substr(20, 6);
  EXPECT_NEAR(std::stod(shown), step * 180.0 / std::numbers::pi, 1e-3) << summary();
}

TEST(RotorFc2Steps, CommonMultipleOfSlotsAndPoles) {
  struct Case {
    int a, b, lcm;
  };
  for (const Case c : {Case{12, 2, 12}, Case{36, 3, 36}, Case{24, 5, 120}, Case{397, 3, 3}}) {
    EXPECT_EQ(calc_lcm_steps(c.a, c.b), c.lcm) << c.a << " " << c.b;
  }
}

TEST(RotorFc2Steps, AirGapStepNeverCoarserThanTheModelsOrTheGrid) {
  const double free_step = rotor_fc2_airgap_step(0.001, 1.0, 0.05, 8, 0, 0.0);
  EXPECT_GT(free_step, 0.0);
  EXPECT_LE(free_step, 2.0 * std::numbers::pi / (12.0 * 12.0) + 1e-12);
  EXPECT_DOUBLE_EQ(rotor_fc2_airgap_step(0.001, 1.0, 0.05, 8, 0, free_step / 3.0), free_step / 3.0);
  EXPECT_GE(rotor_fc2_airgap_step(0.001, 3.0, 0.05, 8, 0, 0.0), free_step);
}

TEST(RotorFc2Steps, SplitLineRunsFromBothEndsWithTheirSpacings) {
  const std::vector<TplPoint> p = line_split_points({0.0, 0.0}, {0.0, 1.0}, 0.01, 0.1, 12);
  ASSERT_GE(p.size(), 4u);
  EXPECT_DOUBLE_EQ(p.front().y, 0.0);
  EXPECT_DOUBLE_EQ(p.back().y, 1.0);
  for (std::size_t i = 1; i < p.size(); ++i) EXPECT_GT(p[i].y, p[i - 1].y);
  EXPECT_LT(p[1].y - p[0].y, p.back().y - p[p.size() - 2].y);
}

}  // namespace rotor_fc2_template_test
}  // namespace quelm::model
