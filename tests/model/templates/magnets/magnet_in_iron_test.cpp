#include "model/templates/magnets/magnet_in_iron_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/airgap/airgap_join.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/magnets/magnet_in_iron_layout.h"
#include "model/templates/magnets/magnet_reluct_template.h"
#include "model/templates/part_measures.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"
#include "model/templates/stator_sr_template.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {
namespace magnet_in_iron_test {

constexpr double kPi = std::numbers::pi;

// An 8-pole rotor of RA 50 mm on a yoke radius of 20 mm with a conducting shaft from 10 mm: a
// magnet 20 x 4 mm with air triangles, 2 mm of iron above the pocket, a 1 mm band.
struct MiiPart {
  //          RA     RI     HM    BM     DE    BS    HS    Br    RS     kind
  TplPar par{50.0f, 20.0f, 4.0f, 20.0f, 0.0f, 1.0f, 2.0f, 1.2f, 10.0f, 1.0f,
             //  HA  BH    BW    nd    ag
             0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
  TplGpar gpar{8.0f, 2.0f, 0.0f};
  TplIpar ipar{8, 2};
  int ierr = 0;

  double mm(int i) const { return 0.001 * par.at(static_cast<std::size_t>(i - 1)); }
  void run() { nodechain_magnet_eb1(par, gpar, ipar, ierr); }
  // The area of the generated poles: the band's outer circle down to the shaft (or RI) for a
  // rotor; RI down to the band's inner circle for a stator.
  double part_area(bool shaft) const {
    const double ra = mm(1), ri = mm(2), ag = mm(15);
    const double share = static_cast<double>(ipar[1]) / ipar[0];
    if (ri > ra) return kPi * (ri * ri - (ra - ag) * (ra - ag)) * share;
    const double r_in = shaft ? mm(9) : ri;
    return kPi * ((ra + ag) * (ra + ag) - r_in * r_in) * share;
  }
};

class MagnetInIron : public test::TemplateFixture {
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

// Each shape builds a closed part whose elements fill the generated poles, with one magnet per
// pole of the magnet's own area, the iron, and a shaft ring only where the shaft radius is
// below the yoke radius.
TEST_F(MagnetInIron, EachShapeBuildsAClosedPartWithItsMagnets) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entries (1-based)
    int generated;
    double magnet_mm2;  // per pole
    bool shaft;
  };
  const Case cases[] = {
      {"air triangles, no layer", {}, 2, 20.0 * 4.0, true},
      {"air layer at the end and under the magnet", {{5, 0.5f}, {6, 0.0f}}, 2,
       (20.0 - 1.0) * 4.0, true},
      {"hole, cosine contour, odd count, no shaft", {{12, 1.0f}, {13, 2.0f}, {11, 2.0f},
        {9, 19.8f}}, 3, 80.0, false},
      {"eccentric contour, full circle", {{11, 45.0f}}, 8, 80.0, true},
      {"field-shaped contour, full shaft", {{11, -2.0f}, {9, 0.0f}}, 2, 80.0, true},
      {"Halbach, coarse", {{10, 3.0f}, {14, 2.0f}}, 2, 80.0, true},
      {"stator", {{2, 70.0f}, {9, 0.0f}}, 2, 80.0, false},
      {"narrow magnet in a wide pole", {{1, 80.0f}, {2, 30.0f}}, 2, 80.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    control().ndchn_with_nodes = 1;
    MiiPart p;
    for (const auto& [i, v] : c.changes) p.par.at(static_cast<std::size_t>(i - 1)) = v;
    p.ipar[1] = c.generated;
    p.run();
    ASSERT_EQ(p.ierr, 0);
    const test::MeshCheck m = test::expect_closed_mesh();
    EXPECT_NEAR(m.area, p.part_area(c.shaft), 3e-3 * p.part_area(c.shaft));
    const double magnet = c.magnet_mm2 * 1e-6;
    EXPECT_NEAR(area_named("PMag") / c.generated, magnet, 2e-3 * magnet);
    EXPECT_GT(area_named("Iron"), 0.0);
    EXPECT_EQ(area_named("Shaf") > 0.0, c.shaft);
    EXPECT_NE(log->summary.find("Elements Total"), std::string::npos);
    // The iron and the first magnet group are the reference subregions of the part.
    const SrRefTable& refs = ndchn_state().tpl.sr_ref_table;
    const bool stator = p.par[1] > p.par[0];
    const SrRefEntry& iron = refs.entry(stator ? 1 : 3);
    EXPECT_EQ(test::mesh_region_at(iron.x, iron.y).sr, iron.sr_key);
    EXPECT_EQ(std::string(db().sr_table.name[static_cast<std::size_t>(iron.sr_key)].data(), 4),
              "Iron");
    EXPECT_EQ(iron.code, 4);
    EXPECT_EQ(test::mesh_region_at(refs.entry(5).x, refs.entry(5).y).sr, refs.entry(5).sr_key);
    EXPECT_EQ(refs.counts[0], 5);
  }
}

// Without meshing the part is drawn only: chains, no elements, no magnets, no band flags.
// The shaft ring takes the curve key kept for conducting shafts and rings, not the neighbouring
// magnet-scan word.
TEST_F(MagnetInIron, ShaftRingTakesTheConductorCurveKey) {
  for (const int key : {0, 2}) {
    SCOPED_TRACE(key);
    fresh();
    control().ndchn_with_nodes = 1;
    control().ctrl_word_block.set_integer(kWordConductorCurveKey, key);
    control().ctrl_word_block.set_integer(kWordMagnets, 1);
    MiiPart p;
    p.run();
    ASSERT_EQ(p.ierr, 0);
    int shaft_elements = 0;
    for (const test::SubregionElement& e : test::subregion_elements()) {
      if (e.name != "Shaf") continue;
      ++shaft_elements;
      const auto se = static_cast<std::size_t>(db().ele_table.sekey[static_cast<std::size_t>(e.k)]);
      EXPECT_EQ(db().se_table.mcv_typ[se], key);
    }
    EXPECT_GT(shaft_elements, 0);
  }
}

TEST_F(MagnetInIron, ContourModeLaysChainsOnly) {
  control().ndchn_with_nodes = 0;
  MiiPart p;
  p.run();
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], 0);
  EXPECT_EQ(ndchn_state().tpl.sr_ref_table.counts[0], 0);
}

// The magnetisation of two poles of an 8-pole rotor started at 0 degrees, read back element by
// element: kind 1 along each pole axis (22.5 degrees with +Br, 67.5 with -Br), kind 2 radial
// with alternating remanence, kind 3 the sin/cos magnetisation of 4 pole pairs with +Br on both
// poles, kind -3 the same turned the other way with alternating remanence.
TEST_F(MagnetInIron, MagnetsAreMagnetisedByKind) {
  struct Case {
    float kind;
    bool alternating;
  };
  const Case cases[] = {{1.0f, true}, {2.0f, true}, {3.0f, false}, {-3.0f, true}};
  const double tau = kPi / 4.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    fresh();
    control().ndchn_with_nodes = 1;
    MiiPart p;
    p.par[9] = c.kind;
    p.run();
    ASSERT_EQ(p.ierr, 0);
    int magnets[2] = {0, 0};
    for (const test::SubregionElement& e : test::subregion_elements()) {
      if (e.name != "PMag") continue;
      const double phi = std::atan2(e.cy, e.cx);
      const int pole = phi < tau ? 0 : 1;
      ++magnets[pole];
      EXPECT_EQ(e.colour, pole + 1);
      const double sign = c.alternating && pole == 1 ? -1.0 : 1.0;
      double mx = 0.0, my = 0.0;
      if (c.kind == 1.0f) {
        const double axis = (pole + 0.5) * tau;
        mx = std::cos(axis), my = std::sin(axis);
      } else if (c.kind == 2.0f) {
        mx = std::cos(phi), my = std::sin(phi);
      } else {
        // radial sin(4 phi), tangential +-cos(4 phi)
        const double rad = std::sin(4.0 * phi);
        const double tan = (c.kind > 0 ? 1.0 : -1.0) * std::cos(4.0 * phi);
        mx = rad * std::cos(phi) - tan * std::sin(phi);
        my = rad * std::sin(phi) + tan * std::cos(phi);
      }
      const double expected = std::atan2(sign * my, sign * mx);
      EXPECT_NEAR(std::remainder(e.magnet_angle - expected, 2.0 * kPi), 0.0, 0.02)
          << e.cx << " " << e.cy;
    }
    EXPECT_GT(magnets[0], 0);
    EXPECT_GT(magnets[1], 0);
  }
}

// The relative node distance sets the factor and the fine and coarse distances of the iron:
// below 0.2 as 1, from 0.2 to 0.5 as 0.5 (factor 0.5^0.6), above 1 the fine distance 1.5 h
// and the coarse 3.5 h f; up to 1 the air gap of the model sets them.
TEST(MagnetInIronLayout, NodeDistanceSetsTheIronDistances) {
  struct Case {
    float nodedist;
    double f, fine_h, coarse_h;  // fine and coarse distance in units of h (g = 0)
  };
  const double g = 0.001;
  const Case cases[] = {
      {0.1f, 1.0, -1.0, -1.0},
      {0.3f, 0.6597539, -1.0, -1.0},
      {2.0f, std::pow(2.0, 0.6), 1.5, 3.5 * std::pow(2.0, 0.6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nodedist);
    MagnetInIronInput in;
    in.par = MiiPart{}.par;
    in.par[13] = c.nodedist;
    in.poles = 8;
    in.poles_total = 8;
    in.airgap_step = kPi / 180.0;
    in.model_airgap = g;
    const MagnetInIronLayout L = magnet_in_iron_layout(in);
    EXPECT_NEAR(L.nf.f, c.f, 1e-7);
    EXPECT_NEAR(L.h, 0.05 * kPi / 180.0, 1e-12);
    if (c.fine_h > 0.0) {
      EXPECT_NEAR(L.d_fine, c.fine_h * L.h, 1e-12);
      EXPECT_NEAR(L.d_coarse, c.coarse_h * L.h, 1e-12);
    } else {
      EXPECT_NEAR(L.d_fine, g, 1e-12);
      EXPECT_NEAR(L.d_coarse, 2.1 * g, 1e-12);
    }
  }
}

// A stator (RI > RA): the pocket outside RA, the band inside it down to RA - ag, no shaft and a
// round contour whatever HA says; the stator marker and the stator's reference entry are set.
TEST_F(MagnetInIron, LargerYokeRadiusBuildsAStatorWithTheBandInside) {
  MiiPart p;
  p.par[1] = 70.0f;
  p.par[10] = -2.0f;  // a field-shaped contour for a rotor
  p.run();
  ASSERT_EQ(p.ierr, 0);
  test::expect_sound_mesh(p.part_area(false), 3e-3);
  EXPECT_NEAR(test::inner_node_radius(), 0.049, 1e-6);
  EXPECT_NEAR(test::outer_node_radius(), 0.070, 1e-6);
  EXPECT_GT(test::nodes_on_circle(0.050), 2);  // the round contour
  EXPECT_EQ(area_named("Shaf"), 0.0);
  const TplGeomState& tpl = ndchn_state().tpl;
  EXPECT_EQ(tpl.stator_rotor_present[0], 3);
  EXPECT_EQ(tpl.stator_rotor_present[1], 0);
  EXPECT_NEAR(state().base.machine->fc_radius, 0.050 - 0.75 * 0.001, 1e-7);
  EXPECT_EQ(tpl.sr_ref_table.entry(1).kind, 6);
  EXPECT_EQ(tpl.sr_ref_table.entry(1).code, 4);
  EXPECT_GT(tpl.sr_ref_table.entry(1).sr_key, 0);
}

// The band is laid only by a part that finds none and has a band height: after a band, or with
// par(15) = 0, no band is laid, fc_radius stays, and the part ends at its pole contour.
TEST_F(MagnetInIron, BandOnlyWhenNoneIsBuiltAndAHeightIsGiven) {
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
    fresh();
    control().ndchn_with_nodes = 1;
    state().base.machine->fc_radius = 0.123f;
    MiiPart p;
    p.par[14] = c.ag;
    if (c.band_before) {
      // A first part of the model with its band: a second rotor far off needs no join.
      MiiPart first;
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
    }
    EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], c.band || c.band_before ? 1 : 0);
    EXPECT_NEAR(state().base.machine->fc_radius, c.band ? 0.05075f : 0.123f, 1e-7);
    const double outer = c.band ? 0.051 : 0.050;
    const CornerPoints<2>& corner = ndchn_state().tpl.airgap_corners.ag_pair_rotor;
    EXPECT_NEAR(std::hypot(corner.x[1], corner.y[1]), outer, 1e-6);
  }
}

// Too many elements for an empty model: the rotor is put back and built again coarser, the
// relative node distance written back; the finished rotor keeps the budget.
TEST_F(MagnetInIron, ElementBudgetRebuildsCoarserAndWritesTheNodeDistance) {
  MiiPart p;
  p.par[13] = 1.0f;   // over the budget with the thin band
  p.par[14] = 0.25f;  // a thin band: a fine step along the gap
  p.run();
  ASSERT_EQ(p.ierr, 0);
  EXPECT_GT(p.par[13], 1.0f);  // raised by 0.25 at least once
  EXPECT_LE(get_numel(), 24500);
  test::expect_sound_mesh(p.part_area(true), 3e-3);
  EXPECT_EQ(state().model.cad_history->slot(2).values[13], p.par[13]);
}

// Each refusal writes its message, sets ierr and leaves the model as it was; a copy that fails
// ends with the rotate message, the element count as before and no magnets.
TEST_F(MagnetInIron, RefusalsAndAFailedCopyLeaveTheModelAsItWas) {
  struct Case {
    const char* name;
    int index;  // par entry (1-based) or -1, -2 for ipar(1), ipar(2)
    float value;
    const char* message;
  };
  const Case cases[] = {
      {"no poles", -1, 0.0f, " Number of poles not defined "},
      {"none generated", -2, 0.0f, " Number of poles not defined "},
      {"one pole", -1, 1.0f, " Number of poles < 2 "},
      {"no radius RA", 1, 0.0f, " Radius at the air gap too small "},
      {"no radius RI", 2, 0.0f, " Radius RI too small "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    control().ndchn_with_nodes = 1;
    MiiPart p;
    if (c.index > 0) p.par.at(static_cast<std::size_t>(c.index - 1)) = c.value;
    if (c.index < 0) p.ipar.at(static_cast<std::size_t>(-c.index - 1)) = static_cast<int>(c.value);
    p.run();
    EXPECT_EQ(p.ierr, 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(get_numel(), 0);
  }
  // A node chain of the model lies where the second pole is copied to: the copy fails.
  fresh();
  control().ndchn_with_nodes = 1;
  const double a1 = 50.0 * kPi / 180.0, a2 = 80.0 * kPi / 180.0;
  float x2 = static_cast<float>(0.045 * std::cos(a2));
  float y2 = static_cast<float>(0.045 * std::sin(a2));
  ndchn_line(static_cast<float>(0.030 * std::cos(a1)), static_cast<float>(0.030 * std::sin(a1)),
             x2, y2, 6, 0.0f);
  const int chains = get_numnc();
  MiiPart p;
  p.run();
  EXPECT_EQ(p.ierr, 1);
  EXPECT_EQ(messages.back(), "Error in Rotate, delete all Nd-chains");
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numnc(), chains);
  EXPECT_EQ(area_named("PMag"), 0.0);
  EXPECT_EQ(ndchn_state().tpl.sr_ref_table.counts[0], 0);
}

// A Magnet in Iron stator and a rotor built after it inside its band: the rotor lays no band of
// its own, the join closes the rest of the gap, and the half machine is one closed mesh
// filling its half of the disc up to the stator's yoke (less the hole of a rotor on RI).
TEST_F(MagnetInIron, RotorBuiltAfterAStatorJoinsItsBand) {
  struct Case {
    const char* name;
    bool reluct;
  };
  for (const Case& c : {Case{"Magnet in Iron rotor", false}, Case{"Magnet+Reluct rotor", true}}) {
    SCOPED_TRACE(c.name);
    fresh();
    control().ndchn_with_nodes = 1;
    // Two of 4 poles of a stator: bore 51 mm, a band of 1 mm inside it, yoke 70 mm.
    MiiPart st;
    st.par[0] = 51.0f;
    st.par[1] = 70.0f;
    st.par[13] = 2.0f;  // a coarse mesh: the test is about the join
    st.gpar = {4.0f, 2.0f, 0.0f};
    st.ipar = {4, 2};
    st.run();
    ASSERT_EQ(st.ierr, 0);
    const int stator_elements = get_numel();
    int ierr = 0;
    if (c.reluct) {
      // RA 49.5 mm on RI 10 mm, three barrier layers, a round contour.
      TplPar par{49.5f, 10.0f, 3.0f, 16.0f, 4.0f, 4.0f, 0.0f, 1.0f, 1.5f, 0.0f,
                 3.0f, 2.0f, 49.5f, 2.0f, 1.0f};
      TplGpar gpar{4.0f, 2.0f, 0.0f};
      TplIpar ipar{4, 2};
      nodechain_magnet_eb15(par, gpar, ipar, ierr);
    } else {
      MiiPart ro;
      ro.par[0] = 49.5f;
      ro.par[8] = 0.0f;  // no shaft: the rotor reaches the centre
      ro.par[13] = 2.0f;
      ro.gpar = {4.0f, 2.0f, 0.0f};
      ro.ipar = {4, 2};
      ro.run();
      ierr = ro.ierr;
    }
    ASSERT_EQ(ierr, 0) << (messages.empty() ? "" : messages.back());
    EXPECT_GT(get_numel(), stator_elements);
    std::string msg;
    int status = -1;
    join_airgap_models(msg, status, 80);
    ASSERT_EQ(status, 0) << msg;
    const test::MeshCheck mesh = test::expect_closed_mesh();
    const double ring = 0.5 * kPi * (0.070 * 0.070 - (c.reluct ? 0.010 * 0.010 : 0.0));
    EXPECT_NEAR(mesh.area, ring, 3e-3 * ring);
  }
}

// A stator of point lists (STATOR_SR keeps no air-gap step), meshed before the rotor: the rotor
// lays no band through its bore (which would cut the bore's chains and drop the stator's mesh);
// it ends at its surface, the stator keeps its mesh, and the join meshes the gap.
TEST_F(MagnetInIron, NoBandThroughTheBoreOfAStatorWithoutTheModelsStep) {
  //          RI     R2     R3     BeS    TpS    Fr    Gap   growth
  TplPar stator{51.0f, 65.0f, 75.0f, 20.0f, 20.0f, 0.0f, 1.0f, 1.0f};
  TplGpar sgpar{};
  TplIpar sipar{8, 2};
  int ierr = 0;
  nodechain_stator_sr(stator, sgpar, sipar, ierr);
  ASSERT_EQ(ierr, 0);
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  const int stator_elements = get_numel();
  const int bore_nodes = test::nodes_on_circle(0.051);
  MiiPart ro;
  ro.par[13] = 2.0f;  // a coarse mesh: the test is about the gap
  ro.run();
  ASSERT_EQ(ro.ierr, 0) << (messages.empty() ? "" : messages.back());
  EXPECT_EQ(test::nodes_on_circle(0.051), bore_nodes);
  int in_gap = 0;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    const double r = std::hypot(static_cast<double>(t.x[u]), static_cast<double>(t.y[u]));
    if (t.in_use(k) && r > 0.05005 && r < 0.05095) ++in_gap;
  }
  EXPECT_EQ(in_gap, 0);
  EXPECT_GT(get_numel(), stator_elements);
  std::string msg;
  int status = -1;
  join_airgap_models(msg, status, 80);
  ASSERT_EQ(status, 0) << msg;
  test::expect_closed_mesh();
}

}  // namespace magnet_in_iron_test
}  // namespace quelm::model
