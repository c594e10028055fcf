#include "model/templates/magnets/magnet_iron_v_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/cad_param_table.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/magnets/magnet_iron_v_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace magnet_iron_v_test {

constexpr double kPi = std::numbers::pi;

// An 8-pole rotor of RA 50 mm on a yoke radius of 20 mm with a conducting shaft from 10 mm: two
// magnets 15 x 4 mm per pole in a V of 120 degrees, a 2 mm bridge between them, 2 mm of iron
// to the air gap, 0.5 mm of air beside each magnet, air end triangles, two pieces per magnet
// and a 1 mm band.
struct VPart {
  //          RA     RI     HM    BM     ALPHA   HS    BR    DE    BS    HA
  TplPar par{50.0f, 20.0f, 4.0f, 15.0f, 120.0f, 2.0f, 2.0f, 0.5f, 1.0f, 0.0f,
             //  NM   Br    nd    RS     ag
             2.0f, 1.2f, 1.0f, 10.0f, 1.0f};
  TplGpar gpar{8.0f, 2.0f, 0.0f};
  TplIpar ipar{8, 2};
  int ierr = 0;

  double mm(int i) const { return 0.001 * par.at(static_cast<std::size_t>(i - 1)); }
  void run() { nodechain_magnet_v(par, gpar, ipar, ierr); }
  // The area of the generated poles: the band's outer circle down to the shaft (or RI) for a
  // rotor; RI down to the band's inner circle for a stator.
  double part_area(bool shaft) const {
    const double ra = mm(1), ri = mm(2), ag = mm(15);
    const double share = static_cast<double>(ipar[1]) / ipar[0];
    if (ri > ra) return kPi * (ri * ri - (ra - ag) * (ra - ag)) * share;
    const double r_in = shaft ? mm(14) : ri;
    return kPi * ((ra + ag) * (ra + ag) - r_in * r_in) * share;
  }
};

class MagnetIronV : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
};

double area_named(const std::string& name) {
  double a = 0.0;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.name != name) continue;
    int type = 0;
    a += test::element_area(test::corners_of(e.k, type));
  }
  return a;
}

// The superelements of the subregions of a name (the magnet pieces, for "PMag").
int superelements_named(const std::string& name) {
  std::set<int> se;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.name == name) se.insert(db().ele_table.sekey[static_cast<std::size_t>(e.k)]);
  }
  return static_cast<int>(se.size());
}

// Each shape builds a closed part whose elements fill the generated poles: two magnets per pole
// of 2 BM HM together (BM as the part left it in par(4)), in the number of pieces asked for (at
// most 49 per magnet), iron, and a shaft ring only where the shaft radius is below RI. A magnet
// whose pocket would pass the side of the pole is shortened to end there (par(4)). The
// corrected values are written back: ALPHA below 20 becomes 20, a V wider than the pole
// 180 + half a pitch of the 8 poles, a yoke radius that the V bottom reaches moves below it by BR.
TEST_F(MagnetIronV, EachShapeBuildsAClosedPartWithItsMagnets) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entries (1-based)
    int generated;
    int pieces;      // per magnet
    bool shaft;
    float alpha;     // par(5) after the run
  };
  const Case cases[] = {
      {"air triangles, gap strips, two pieces", {}, 2, 2, true, 120.0f},
      {"iron triangles, no gap, one piece, no shaft", {{9, 0.0f}, {8, 0.1f}, {11, 1.0f},
        {14, 19.8f}}, 2, 1, false, 120.0f},
      {"contour arc of 40 mm, odd count", {{10, 40.0f}}, 3, 2, true, 120.0f},
      {"flat bar across the axis", {{5, 180.0f}, {4, 12.0f}}, 2, 2, true, 180.0f},
      {"narrow V: 10 degrees build 20", {{5, 10.0f}}, 2, 2, true, 20.0f},
      {"V wider than the pole", {{5, 250.0f}, {4, 10.0f}}, 2, 2, true, 202.5f},
      {"60 pieces build 49", {{11, 60.0f}, {13, 2.0f}}, 2, 49, true, 120.0f},
      {"full circle", {}, 8, 2, true, 120.0f},
      {"stator", {{2, 80.0f}, {14, 0.0f}}, 2, 2, false, 120.0f},
      {"stator, legs close to the side", {{2, 80.0f}, {5, 150.0f}, {14, 0.0f}}, 2, 2, false,
       150.0f},
      {"magnet cut at the side", {{4, 25.0f}}, 2, 2, true, 120.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    control().ndchn_with_nodes = 1;
    VPart p;
    for (const auto& [i, v] : c.changes) p.par.at(static_cast<std::size_t>(i - 1)) = v;
    p.ipar[1] = c.generated;
    const float given_bm = p.par[3];
    const float given_alpha = p.par[4];
    p.run();
    ASSERT_EQ(p.ierr, 0);
    // A corrected V angle is named on the message line, a kept one is not.
    const bool angle_named = std::any_of(messages.begin(), messages.end(), [](const std::string& t) {
      return t.find("m.magn_angle = ") != std::string::npos && t.find(" taken as ") != std::string::npos;
    });
    EXPECT_EQ(angle_named, std::abs(c.alpha - given_alpha) >= 0.005f);
    const test::MeshCheck m = test::expect_closed_mesh();
    EXPECT_NEAR(m.area, p.part_area(c.shaft), 3e-3 * p.part_area(c.shaft));
    EXPECT_NEAR(p.par[4], c.alpha, 1e-3);
    // Only a magnet whose pocket would pass the side of the pole is shortened.
    EXPECT_EQ(p.par[3] < given_bm - 0.01f, std::string(c.name) == "magnet cut at the side");
    const double magnets = 2.0 * p.mm(4) * p.mm(3);
    EXPECT_NEAR(area_named("PMag") / c.generated, magnets, 2e-3 * magnets);
    EXPECT_EQ(superelements_named("PMag"), 2 * c.pieces * c.generated);
    EXPECT_GT(area_named("Iron"), 0.0);
    EXPECT_EQ(area_named("Shaf") > 0.0, c.shaft);
    EXPECT_NEAR(state().model.magnet->remanence, 1.2f, 1e-6);
    EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 1);
  }
}

// The end triangles are air with BS > 0 and a second iron subregion of colour 2 with BS = 0;
// the gap strips beside the magnets are air.
TEST_F(MagnetIronV, EndTrianglesAreAirOrIronByBs) {
  for (const float bs : {1.0f, 0.0f}) {
    SCOPED_TRACE(bs);
    fresh();
    control().ndchn_with_nodes = 1;
    VPart p;
    p.par[8] = bs;
    p.run();
    ASSERT_EQ(p.ierr, 0);
    double iron2 = 0.0, air = 0.0;
    for (const test::SubregionElement& e : test::subregion_elements()) {
      int type = 0;
      const double a = test::element_area(test::corners_of(e.k, type));
      if (e.name == "Iron" && e.colour == 2) iron2 += a;
      if (e.name.empty() && std::hypot(e.cx, e.cy) < p.mm(1)) air += a;
    }
    // Air inside RA: the gap strips (0.5 mm beside each magnet) and the triangles when air.
    const double strips = 4.0 * p.mm(4) * p.mm(8);
    if (bs > 0.0f) {
      EXPECT_EQ(iron2, 0.0);
      EXPECT_GT(air, strips * 1.05);
    } else {
      EXPECT_GT(iron2, 0.0);
      EXPECT_NEAR(air, strips, 2e-3 * strips);
    }
  }
}

// A V bottom beyond the yoke radius moves the yoke radius BR below it (written into par(2));
// one inside it leaves the radius alone.
TEST_F(MagnetIronV, AVBottomBeyondTheYokeRadiusMovesIt) {
  const double q0 = 1.0, bm = 15.0, g = kPi / 3.0, d = 4.5;
  const double y12 = q0 + bm * std::sin(g);
  const double x15 = std::sqrt(48.0 * 48.0 - y12 * y12) - bm * std::cos(g) - d * std::sin(g);
  const double bottom = std::hypot(x15, q0);  // |P16|, about 34.5 mm
  struct Case {
    float ri;
    double expected;
  };
  const Case cases[] = {{36.0f, bottom - 2.0}, {static_cast<float>(bottom - 0.1), bottom - 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ri);
    fresh();
    control().ndchn_with_nodes = 1;
    VPart p;
    p.par[1] = c.ri;
    p.par[13] = 40.0f;  // no shaft
    p.run();
    ASSERT_EQ(p.ierr, 0);
    EXPECT_NEAR(p.par[1], c.expected, 1e-3);
    EXPECT_NEAR(test::inner_node_radius(), 0.001 * c.expected, 1e-6);
    test::expect_sound_mesh(p.part_area(false), 3e-3);
  }
}

// The magnets are magnetised across their bars: on the first pole (+Br) the upper leg at
// pole axis + gamma - 90 degrees, the lower at pole axis - gamma + 90, so that both point into
// the V (rotor) or out of it (stator); the second pole the same with -Br.
TEST_F(MagnetIronV, MagnetsAreMagnetisedAcrossTheirBars) {
  struct Case {
    float ri;
    double sign;  // +1 rotor, -1 stator
  };
  const Case cases[] = {{20.0f, 1.0}, {80.0f, -1.0}};
  const double tau = kPi / 4.0, gamma = kPi / 3.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ri);
    fresh();
    control().ndchn_with_nodes = 1;
    VPart p;
    p.par[1] = c.ri;
    p.par[13] = 0.0f;
    p.run();
    ASSERT_EQ(p.ierr, 0);
    int count[2][2] = {{0, 0}, {0, 0}};
    for (const test::SubregionElement& e : test::subregion_elements()) {
      if (e.name != "PMag") continue;
      const double phi = std::atan2(e.cy, e.cx);
      const int pole = phi < tau ? 0 : 1;
      const double axis = (pole + 0.5) * tau;
      const int upper = phi > axis ? 1 : 0;
      ++count[pole][upper];
      EXPECT_EQ(e.colour, pole + 1);
      const double across = c.sign * (gamma - kPi / 2.0);
      double expected = upper ? axis + across : axis - across;
      if (pole == 1) expected += kPi;  // -Br
      EXPECT_NEAR(std::remainder(e.magnet_angle - expected, 2.0 * kPi), 0.0, 1e-3)
          << e.cx << " " << e.cy;
    }
    for (const auto& pole : count) {
      EXPECT_GT(pole[0], 0);
      EXPECT_EQ(pole[0], pole[1]);
    }
  }
}

// The band is laid only by a part that finds none and has a band height >= 0; it sets the band
// flag and the force path at RA + 0.825 ag; without it the corners end at the contour.
TEST_F(MagnetIronV, BandOnlyWithAHeightAndNoneBuilt) {
  struct Case {
    float ag;
    bool band;
  };
  const Case cases[] = {{1.0f, true}, {-1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ag);
    fresh();
    control().ndchn_with_nodes = 1;
    state().base.machine->fc_radius = 0.123f;
    VPart p;
    p.par[14] = c.ag;
    p.run();
    ASSERT_EQ(p.ierr, 0);
    EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], c.band ? 1 : 0);
    EXPECT_NEAR(state().base.machine->fc_radius, c.band ? 0.050825f : 0.123f, 1e-7);
    EXPECT_NEAR(test::outer_node_radius(), c.band ? 0.051 : 0.050, 1e-6);
    const CornerPoints<2>& corner = ndchn_state().tpl.airgap_corners.ag_pair_rotor;
    EXPECT_NEAR(std::hypot(corner.x[1], corner.y[1]), c.band ? 0.051 : 0.050, 1e-6);
  }
}

// Too many elements for an empty model: the rotor is put back and built again coarser
// (+ 0.25 a pass from the node distance given), the node distance written back and recorded.
TEST_F(MagnetIronV, ElementBudgetRebuildsCoarserAndWritesTheNodeDistance) {
  VPart p;
  // The thin band's fine step along the gap keeps the whole rotor over the budget up to a
  // coarse node distance; the test starts a few passes below it.
  p.par[12] = 7.3f;
  p.par[14] = 0.3f;
  p.ipar[1] = 8;
  p.run();
  ASSERT_EQ(p.ierr, 0);
  EXPECT_GE(p.par[12], 7.55f - 1e-5f);
  const float passes = (p.par[12] - 7.3f) / 0.25f;
  EXPECT_NEAR(passes, std::round(passes), 1e-4);
  EXPECT_LE(get_numel(), 24500);
  test::expect_sound_mesh(p.part_area(true), 3e-3);
  EXPECT_EQ(state().model.cad_history->slot(2).values[12], p.par[12]);
}

// The summary line: the step of the first part in degrees ("( F7.3 )", six of its seven
// characters), the elements of the part and of the model.
TEST_F(MagnetIronV, SummaryLineShowsTheStepAndTheElements) {
  VPart p;
  p.run();
  ASSERT_EQ(p.ierr, 0);
  float width = 0.001f, step = 0.0f;
  calc_airgap_mesh_step(width, 0.05f, step);
  const std::string deg = io::fmt_string("( F7.3 )", step * 180.0f / 3.1415927f).substr(0, 6);
  const std::string n = io::fmt_string("( I6 )", get_numel());
  const std::string line =
      " Airgap mesh width: " + deg + " [Degr] Elements Model: " + n + "  Elements Total:" + n + " ";
  EXPECT_EQ(log->summary, line);
  // The first part fits the step to the half pole.
  const double half = kPi / 8.0;
  const double fitted = ndchn_state().tpl.airgap_angle_step;
  EXPECT_NEAR(half / fitted, std::round(half / fitted), 1e-4);
}

// Each refusal writes its message, sets ierr and builds nothing: a magnet too wide even at the
// width of the pole lays no chain.
TEST_F(MagnetIronV, RefusalsBuildNothing) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;
    int poles;
    const char* message;
  };
  const Case cases[] = {
      {"magnet too wide", {{4, 200.0f}}, 2, " Magnet width BM too large "},
      {"no radius RI", {{2, 0.0f}}, 8, " Radius RI too small "},
      {"no magnet height", {{3, 0.0f}}, 8, " Magnet height HM too small "},
      {"no poles", {}, 0, " Number of poles not defined "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    control().ndchn_with_nodes = 1;
    const float max_dist = 0.0123f;
    grf::view().max_dist = max_dist;
    VPart p;
    for (const auto& [i, v] : c.changes) p.par.at(static_cast<std::size_t>(i - 1)) = v;
    p.ipar = {c.poles, 1};
    p.run();
    EXPECT_EQ(p.ierr, 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(grf::view().max_dist, max_dist);
  }
}

// Without meshing the outline is drawn only: no elements, no band flag, no summary.
TEST_F(MagnetIronV, ContourModeLaysChainsOnly) {
  control().ndchn_with_nodes = 0;
  VPart p;
  p.run();
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], 0);
  EXPECT_TRUE(log->summary.empty());
}

}  // namespace magnet_iron_v_test
}  // namespace quelm::model
