#include "model/templates/magnets/magnet_iron2_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/part_measures.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {
namespace magnet_iron2_test {

constexpr double kPi = std::numbers::pi;

// An 8-pole rotor of RA 50 mm on a yoke radius of 20 mm with a conducting shaft from 10 mm: a
// magnet 20 x 4 mm in a pocket with side gaps BR 3 mm and BL 1 mm and air triangles, 2 mm of
// iron above the pocket, a 1 mm band.
struct Mi2Part {
  //          RA     RI     HM    BM     DE    BS    HS    BR    BL    Br
  TplPar par{50.0f, 20.0f, 4.0f, 20.0f, 0.0f, 1.0f, 2.0f, 3.0f, 1.0f, 1.2f,
             //  RS  kind   HA    nd    ag
             10.0f, 1.0f, 0.0f, 1.0f, 1.0f};
  TplGpar gpar{8.0f, 2.0f, 0.0f};
  TplIpar ipar{8, 2};
  int ierr = 0;

  double mm(int i) const { return 0.001 * par.at(static_cast<std::size_t>(i - 1)); }
  void set(int i, float v) { par.at(static_cast<std::size_t>(i - 1)) = v; }
  void run() { nodechain_magnet_eb11(par, gpar, ipar, ierr); }
  bool shaft() const { return mm(11) < 0.98 * mm(2); }
  // The generated poles from the band's outer circle (the rotor surface without a band) down
  // to the shaft bore (RI without a shaft).
  double part_area() const {
    const double ro = mm(1) + mm(15), r_in = shaft() ? mm(11) : mm(2);
    return kPi * (ro * ro - r_in * r_in) * ipar[1] / ipar[0];
  }
  // The magnet of one pole: BM x HM, or the pocket narrowed to the chord of the pole less the
  // two side gaps.
  double magnet_area() const {
    const double th = kPi / ipar[0];
    const double half = ((mm(1) - mm(7)) - std::cos(th) * (mm(3) + mm(5))) * std::sin(th);
    const double width = std::min(mm(4), 2.0 * half - mm(8) - mm(9));
    return width * mm(3);
  }
};

class MagnetIron2 : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
  void restart() {
    fresh();
    control().ndchn_with_nodes = 1;
  }
};

double mi2_area_named(const std::string& name) {
  double a = 0.0;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.name != name) continue;
    int type = 0;
    a += test::element_area(test::corners_of(e.k, type));
  }
  return a;
}

std::string mi2_sr_name(int sr) {
  return std::string(db().sr_table.name[static_cast<std::size_t>(sr)].data(), 4);
}

// Each shape builds a closed part that fills the generated poles, with one magnet of BM x HM
// per pole whatever the side gaps, the iron, a shaft ring only below 0.98 RI, and the iron
// and magnet reference entries pointing into their subregions.
TEST_F(MagnetIron2, EachShapeBuildsAClosedPartWithItsMagnets) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entries (1-based)
    int poles, generated;
    float start = 0.0f;  // degrees
  };
  const Case cases[] = {
      {"BR > BL, air triangles", {}, 8, 2},
      {"BL > BR, air layer, no triangles", {{8, 1.0f}, {9, 3.0f}, {5, 0.5f}, {6, 0.0f}}, 8, 2},
      {"equal gaps", {{8, 2.0f}, {9, 2.0f}}, 8, 2},
      {"one gap zero, air layer, triangles", {{8, 0.0f}, {9, 2.0f}, {5, 0.5f}}, 8, 2},
      {"negative gaps and iron height count by value", {{8, -3.0f}, {9, -1.0f}, {7, -2.0f}},
       8, 2},
      {"cosine contour, odd count, no shaft", {{13, 2.0f}, {11, 19.8f}}, 8, 3},
      {"eccentric contour, full circle", {{13, 45.0f}}, 8, 8},
      {"field-shaped contour, full shaft", {{13, -2.0f}, {11, 0.0f}}, 8, 2},
      {"Halbach, coarse", {{12, 3.0f}, {14, 2.0f}}, 8, 2},
      {"no band", {{15, 0.0f}}, 8, 2},
      {"three poles", {}, 3, 2},
      {"pocket narrowed to the chord", {{4, 40.0f}}, 8, 2},
      {"narrowed pocket without triangles", {{4, 40.0f}, {6, 0.0f}, {5, 0.5f}}, 8, 2},
      {"turned by the start angle", {{5, 0.5f}}, 8, 3, 100.0f},
      {"thin yoke under the pocket ends", {{2, 41.0f}, {11, 30.0f}}, 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    Mi2Part p;
    for (const auto& [i, v] : c.changes) p.set(i, v);
    p.ipar = {c.poles, c.generated};
    p.gpar = {static_cast<float>(c.poles), static_cast<float>(c.generated), c.start};
    p.run();
    ASSERT_EQ(p.ierr, 0);
    const test::MeshCheck m = test::expect_closed_mesh();
    EXPECT_NEAR(m.area, p.part_area(), 3e-3 * p.part_area());
    EXPECT_NEAR(mi2_area_named("PMag") / c.generated, p.magnet_area(), 3e-3 * p.magnet_area());
    EXPECT_GT(mi2_area_named("Iron"), 0.0);
    EXPECT_EQ(mi2_area_named("Shaf") > 0.0, p.shaft());
    EXPECT_NE(log->summary.find("Elements Total"), std::string::npos);
    const SrRefTable& refs = ndchn_state().tpl.sr_ref_table;
    const SrRefEntry& iron = refs.entry(3);
    EXPECT_EQ(test::mesh_region_at(iron.x, iron.y).sr, iron.sr_key);
    EXPECT_EQ(mi2_sr_name(iron.sr_key), "Iron");
    EXPECT_EQ(iron.code, 4);
    const SrRefEntry& magnet = refs.entry(5);
    EXPECT_EQ(test::mesh_region_at(magnet.x, magnet.y).sr, magnet.sr_key);
    EXPECT_EQ(mi2_sr_name(magnet.sr_key), "PMag");
    EXPECT_EQ(refs.counts[0], 5);
  }
}

// The magnet sits off the pole axis by half the difference of its side gaps, towards the
// narrow one: in the odd poles BR lies at the end towards the lower angles, in the even poles
// at the other end. The magnetisation of each pole follows its kind: 1 along the pole's axis
// (22.5 degrees with +Br, 67.5 with -Br), 2 radial with alternating remanence, 3 the Halbach
// magnetisation of 4 pole pairs with +Br on both poles.
TEST_F(MagnetIron2, TheWideGapChangesEndsFromPoleToPole) {
  struct Case {
    float br_gap, bl_gap, kind;
  };
  const Case cases[] = {{3.0f, 1.0f, 1.0f}, {1.0f, 3.0f, 2.0f}, {2.0f, 2.0f, 1.0f},
                        {0.0f, 2.5f, 3.0f}};
  const double tau = kPi / 4.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.br_gap << " " << c.bl_gap << " " << c.kind);
    restart();
    Mi2Part p;
    p.set(8, c.br_gap);
    p.set(9, c.bl_gap);
    p.set(12, c.kind);
    p.run();
    ASSERT_EQ(p.ierr, 0);
    double area[2] = {0.0, 0.0}, moment[2] = {0.0, 0.0};
    for (const test::SubregionElement& e : test::subregion_elements()) {
      if (e.name != "PMag") continue;
      const double phi = std::atan2(e.cy, e.cx);
      const int pole = phi < tau ? 0 : 1;
      EXPECT_EQ(e.colour, pole + 1);
      const double axis = (pole + 0.5) * tau;
      int type = 0;
      const double a = test::element_area(test::corners_of(e.k, type));
      area[pole] += a;
      moment[pole] += a * (-e.cx * std::sin(axis) + e.cy * std::cos(axis));
      const double sign = c.kind <= 2.0f && pole == 1 ? -1.0 : 1.0;
      double mx = 0.0, my = 0.0;
      if (c.kind == 1.0f) {
        mx = std::cos(axis), my = std::sin(axis);
      } else if (c.kind == 2.0f) {
        mx = std::cos(phi), my = std::sin(phi);
      } else {
        const double rad = std::sin(4.0 * phi), tan = std::cos(4.0 * phi);
        mx = rad * std::cos(phi) - tan * std::sin(phi);
        my = rad * std::sin(phi) + tan * std::cos(phi);
      }
      const double expected = std::atan2(sign * my, sign * mx);
      EXPECT_NEAR(std::remainder(e.magnet_angle - expected, 2.0 * kPi), 0.0, 0.02);
    }
    const double shift = 0.0005 * (c.br_gap - c.bl_gap);  // half the difference, m
    ASSERT_GT(area[0], 0.0);
    ASSERT_GT(area[1], 0.0);
    EXPECT_NEAR(moment[0] / area[0], shift, 2e-5);
    EXPECT_NEAR(moment[1] / area[1], -shift, 2e-5);
    EXPECT_NEAR(area[0], p.magnet_area(), 3e-3 * p.magnet_area());
    EXPECT_NEAR(area[1], p.magnet_area(), 3e-3 * p.magnet_area());
  }
}

// The band is laid only by a part that finds none and has a band height: after a band, or with
// par(15) = 0, no band is laid, fc_radius stays, and the part ends at its pole contour.
TEST_F(MagnetIron2, BandOnlyWhenNoneIsBuiltAndAHeightIsGiven) {
  struct Case {
    const char* name;
    float ag;
    bool band_before;
    bool band;
  };
  const Case cases[] = {
      {"band", 1.0f, false, true},
      {"no height", 0.0f, false, false},
      {"band built before", 1.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    state().base.machine->fc_radius = 0.123f;
    Mi2Part p;
    p.par[14] = c.ag;
    if (c.band_before) {
      // A first part of the model with its band: a second rotor far off needs no join.
      Mi2Part first;
      first.run();
      ASSERT_EQ(first.ierr, 0);
      state().base.machine->fc_radius = 0.123f;
      ASSERT_EQ(ndchn_state().tpl.airgap_band_flags[0], 1);
      const int before = get_numel();
      p.gpar[2] = 180.0f;
      p.run();
      ASSERT_EQ(p.ierr, 0);
      EXPECT_GT(get_numel(), before);
    } else {
      p.run();
      ASSERT_EQ(p.ierr, 0);
      EXPECT_NEAR(test::outer_node_radius(), c.band ? 0.051 : 0.050, 1e-6);
    }
    EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], c.band || c.band_before ? 1 : 0);
    EXPECT_NEAR(state().base.machine->fc_radius, c.band ? 0.05075f : 0.123f, 1e-7);
    const double outer = c.band ? 0.051 : 0.050;
    const CornerPoints<2>& corner = ndchn_state().tpl.airgap_corners.ag_pair_rotor;
    EXPECT_NEAR(std::hypot(corner.x[1], corner.y[1]), outer, 1e-6);
  }
}

// The vector potential is held at zero along the inner boundary of the first pole: the bore of
// the shaft ring, RI without a shaft; a full shaft has no inner boundary. The maximum pick
// distance is as before.
TEST_F(MagnetIron2, ValueZeroAlongTheInnerBoundary) {
  struct Case {
    float rs;
    double bore;       // m; 0: none
    double interface;  // a radius that gets no condition
  };
  const Case cases[] = {{10.0f, 0.010, 0.020}, {19.8f, 0.020, 0.010}, {0.0f, 0.0, 0.020}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rs);
    restart();
    const float pick = grf::view().max_dist;
    Mi2Part p;
    p.set(11, c.rs);
    p.run();
    ASSERT_EQ(p.ierr, 0);
    if (c.bore > 0.0) {
      EXPECT_GT(test::nodes_on_circle(c.bore, kBcZero), 2);
    }
    EXPECT_EQ(test::nodes_on_circle(c.interface, kBcZero), 0);
    EXPECT_EQ(test::nodes_on_circle(0.051, kBcZero), 0);
    EXPECT_EQ(grf::view().max_dist, pick);
  }
}

// Without meshing the part is drawn only: no elements, no magnets, no band flags.
TEST_F(MagnetIron2, ContourModeDrawsOnly) {
  control().ndchn_with_nodes = 0;
  Mi2Part p;
  p.run();
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], 0);
  EXPECT_EQ(ndchn_state().tpl.sr_ref_table.counts[0], 0);
}

// Too many elements for an empty model: the rotor is put back and built again coarser, the
// relative node distance written back into par(14) and the history; the rotor keeps the budget.
TEST_F(MagnetIron2, ElementBudgetRebuildsCoarserAndWritesTheNodeDistance) {
  Mi2Part p;
  p.par[13] = 0.3f;  // counts as 0.5
  p.par[14] = 0.3f;  // a thin band: a fine step along the gap
  p.ipar[1] = 3;     // three of the eight poles
  p.run();
  ASSERT_EQ(p.ierr, 0);
  EXPECT_GT(p.par[13], 0.5f);
  EXPECT_LE(get_numel(), 24500);
  test::expect_sound_mesh(p.part_area(), 3e-3);
  EXPECT_EQ(state().model.cad_history->slot(2).values[13], p.par[13]);
}

// Each refusal writes its message, sets ierr and leaves the model as it was (no chains, no
// elements, no marker); a copy that fails ends with the rotate message, the element count as
// before and no magnets.
TEST_F(MagnetIron2, RefusalsAndAFailedCopyLeaveTheModelAsItWas) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entries; -1, -2: ipar(1), ipar(2)
    const char* message;
  };
  const Case cases[] = {
      {"no poles", {{-1, 0.0f}}, " Number of poles not defined "},
      {"none generated", {{-2, 0.0f}}, " Number of poles not defined "},
      {"two poles", {{-1, 2.0f}}, " Number of poles < 3 "},
      {"no radius RA", {{1, 0.0f}}, " Radius at the air gap too small "},
      {"no radius RI", {{2, 0.0f}}, " Radius RI too small "},
      {"RI above RA", {{2, 60.0f}}, " Radius RI not below RA: Magnet Iron 2 builds a rotor "},
      {"no magnet height", {{3, 0.0f}}, " Magnet height HM <= 0 "},
      {"no magnet width", {{4, 0.0f}}, " Magnet width BM <= 0 "},
      {"no iron over the pocket", {{7, 0.0f}}, " Iron height HS too small "},
      {"gaps wider than the magnet", {{4, 1.0f}, {8, 12.0f}, {9, 10.0f}},
       " Magnet too narrow for its side gaps BR, BL "},
      {"pocket down to RI", {{2, 43.0f}, {11, 0.0f}}, " Magnet pocket reaches the radius RI "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    Mi2Part p;
    for (const auto& [i, v] : c.changes) {
      if (i > 0) p.set(i, v);
      if (i < 0) p.ipar.at(static_cast<std::size_t>(-i - 1)) = static_cast<int>(v);
    }
    p.run();
    EXPECT_EQ(p.ierr, 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[1], 0);
  }
  // A node chain of the model lies where the second pole is copied to: the copy fails.
  restart();
  const double a1 = 50.0 * kPi / 180.0, a2 = 80.0 * kPi / 180.0;
  float x2 = static_cast<float>(0.045 * std::cos(a2));
  float y2 = static_cast<float>(0.045 * std::sin(a2));
  ndchn_line(static_cast<float>(0.030 * std::cos(a1)), static_cast<float>(0.030 * std::sin(a1)),
             x2, y2, 6, 0.0f);
  const int chains = get_numnc();
  Mi2Part p;
  p.run();
  EXPECT_EQ(p.ierr, 1);
  EXPECT_EQ(messages.back(), "Error in Rotate, delete all Nd-chains");
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numnc(), chains);
  EXPECT_EQ(mi2_area_named("PMag"), 0.0);
  EXPECT_EQ(ndchn_state().tpl.sr_ref_table.counts[0], 0);
}

}  // namespace magnet_iron2_test
}  // namespace quelm::model
