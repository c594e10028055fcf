#include "model/templates/magnets/magnet_iron5_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/magnets/magnet_iron5_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {
namespace magnet_iron5_test {

constexpr double kPi = std::numbers::pi;

// An 8-pole rotor of RA 50 mm on RI 20 mm: a magnet asked 40 mm wide (narrowed to the pole),
// 4 mm high, 5 mm under RA, pockets 2 mm long as high as the magnet with 0.5 mm corners, ribs of
// 2 mm, a 1 mm band.
struct Mi5Part {
  //          RA     RI     HM    BM     DM    DE    BFE   H_air R1    kind
  TplPar par{50.0f, 20.0f, 4.0f, 40.0f, 5.0f, 0.0f, 2.0f, 4.0f, 0.5f, 0.0f,
             //  pieces HA  B_air  nd    ag
             1.0f, 0.0f, 2.0f, 1.0f, 1.0f};
  TplGpar gpar{8.0f, 2.0f, 0.0f};
  TplIpar ipar{8, 2};
  int ierr = 0;

  double mm(int i) const { return 0.001 * par.at(static_cast<std::size_t>(i - 1)); }
  void run() { nodechain_magnet_eb16(par, gpar, ipar, ierr); }
  // The generated poles from RI out to the band's outer circle.
  double part_area() const {
    const double ra = mm(1), ri = mm(2), ag = par[14] == 0.0f ? 0.0015 : mm(15);
    return kPi * ((ra + ag) * (ra + ag) - ri * ri) * ipar[1] / ipar[0];
  }
  // The magnet width after the narrowing to the chord at the magnet's mid-depth.
  double magnet_width() const {
    const double chord = (mm(1) - mm(5) - mm(3) / 2.0) * 2.0 * std::tan(kPi / ipar[0]);
    const double reserve = 2.0 * mm(7) + 2.0 * mm(13) + 0.004;
    return std::min(mm(4), chord - reserve);
  }
  MagnetIron5Layout layout() const {
    MagnetIron5Input in;
    in.par = par;
    in.poles = ipar[0];
    in.airgap_step = kPi / 180.0;
    return magnet_iron5_layout(in);
  }
};

class MagnetIron5 : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    start();
  }
  void start() {
    fresh();
    control().ndchn_with_nodes = 1;
    state().model.magnet->remanence = 1.2f;
  }
};

int elements_named(const std::string& name) {
  int n = 0;
  for (const test::SubregionElement& e : test::subregion_elements()) n += e.name == name;
  return n;
}

// Each variant builds a closed part filling the generated poles out to the band, with the
// narrowed magnet of area BM x HM per pole in its pieces, the iron as one subregion and the
// iron reference of the part on an element of that subregion.
TEST_F(MagnetIron5, EachVariantBuildsAClosedPartWithItsMagnets) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entries (1-based)
    int generated;
    int pieces;  // magnet definitions per pole (0: none)
    int poles = 8;
  };
  const Case cases[] = {
      {"narrowed magnet", {}, 2, 1},
      {"pocket walls perpendicular to the sector edge", {{10, 1.0f}}, 2, 1},
      {"three pieces over an air layer", {{11, 3.0f}, {6, 0.5f}}, 2, 3},
      {"low pockets, sharp corners, odd count, DE 0.005 written back as 0",
       {{8, 2.0f}, {9, 0.0f}, {6, 0.005f}}, 3, 1},
      {"reduced edge radius, deeper magnet, large corner radius",
       {{12, -3.0f}, {5, 8.0f}, {9, 3.0f}}, 2, 1},
      {"eccentric contour, narrow magnet, full circle", {{12, 45.0f}, {4, 16.0f}}, 8, 1},
      {"no magnets defined, coarse", {{11, 0.0f}, {14, 2.0f}}, 2, 0},
      {"air gap 0 taken as 1.5 mm", {{15, 0.0f}}, 2, 1},
      {"three poles: a pitch of 120 degrees, counted as four", {{4, 20.0f}}, 2, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    Mi5Part p;
    for (const auto& [i, v] : c.changes) p.par.at(static_cast<std::size_t>(i - 1)) = v;
    p.ipar = {c.poles, c.generated};
    p.gpar = {static_cast<float>(c.poles), static_cast<float>(c.generated), 0.0f};
    p.run();
    ASSERT_EQ(p.ierr, 0);
    EXPECT_TRUE(p.par[5] == 0.0f || p.par[5] >= 0.01f) << p.par[5];
    const test::MeshCheck m = test::expect_closed_mesh();
    EXPECT_NEAR(m.area, p.part_area(), 3e-3 * p.part_area());
    const double magnet = p.magnet_width() * p.mm(3);
    const double pmag = test::subregion_area("PMag");
    if (c.pieces > 0) {
      EXPECT_NEAR(pmag / c.generated, magnet, 3e-3 * magnet);
    } else {
      EXPECT_EQ(pmag, 0.0);
    }
    EXPECT_GT(test::subregion_area("Iron"), 0.0);
    EXPECT_NE(log->summary.find("Elements Total"), std::string::npos);
    const TplGeomState& tpl = ndchn_state().tpl;
    const SrRefEntry& iron = tpl.sr_ref_table.entry(3);
    EXPECT_GT(iron.sr_key, 0);
    EXPECT_EQ(test::mesh_region_at(iron.x, iron.y).sr, iron.sr_key);
    EXPECT_EQ(std::string(db().sr_table.name[static_cast<std::size_t>(iron.sr_key)].data(), 4),
              "Iron");
    EXPECT_EQ(iron.kind, 6);
    EXPECT_EQ(iron.code, 4);
    EXPECT_EQ(tpl.sr_ref_table.counts[0], 3);
    EXPECT_EQ(tpl.stator_rotor_present[1], 3);
    EXPECT_EQ(tpl.tpl_counts[2], std::max(4, c.poles));
    EXPECT_EQ(state().base.machine->num_pol_pair, std::max(4, c.poles) / 2);
    EXPECT_EQ(tpl.tpl_done_flag, 1);
    // The yoke arc is the flux boundary: every node on RI carries the zero value.
    EXPECT_GT(test::nodes_on_circle(p.mm(2)), 2);
    EXPECT_EQ(test::nodes_on_circle(p.mm(2), 1), test::nodes_on_circle(p.mm(2)));
    EXPECT_EQ(test::nodes_on_circle(test::outer_node_radius(), 1), 0);
  }
}

// The dimensions the pole takes: BM = 40 narrowed to 23.6 mm; R1 larger than the pocket length
// cut to 0.6 B_air; pockets perpendicular to the sector edge straight above the notch corners;
// the edge-depth contour the same for HA = 3 and -3 (47 mm at the pole edge, 50 at the rib); an
// eccentric arc for HA = 45; DE below 0.01 mm no air layer.
TEST(MagnetIron5Layout, DimensionsOfThePole) {
  Mi5Part p;
  MagnetIron5Layout L = p.layout();
  EXPECT_NEAR(L.bm, 0.0236, 5e-5);
  EXPECT_NEAR(L.bm, p.magnet_width(), 1e-9);
  EXPECT_EQ(L.refusal, "");
  p.par[8] = 3.0f;
  EXPECT_NEAR(p.layout().r1, 0.0012, 1e-9);
  p.par[9] = 1.0f;
  L = p.layout();
  EXPECT_NEAR(L.p[1].x, L.p[32].x, 1e-12);
  EXPECT_NEAR(L.p[28].x, L.p[33].x, 1e-12);
  EXPECT_EQ(L.p[1].y, 0.0);
  p.par[4] = 8.0f;  // the magnet deeper: the notch clear of the pole edge at 47 mm
  for (const float ha : {3.0f, -3.0f}) {
    SCOPED_TRACE(ha);
    p.par[11] = ha;
    L = p.layout();
    EXPECT_NEAR(L.edge_radius, 0.047, 1e-9);
    EXPECT_NEAR(std::hypot(L.p[49].x, L.p[49].y), 0.050, 1e-9);
    EXPECT_NEAR(std::hypot(L.p[50].x, L.p[50].y), 0.050, 1e-9);
  }
  p.par[11] = 45.0f;
  L = p.layout();
  EXPECT_EQ(L.contour.kind, PoleContourKind::eccentric);
  EXPECT_NEAR(L.rc, 0.045, 1e-9);
  EXPECT_LT(L.edge_radius, 0.050);
  EXPECT_NEAR(std::hypot(L.p[8].x - L.centre.x, L.p[8].y - L.centre.y), 0.045, 1e-9);
  p.par[5] = 0.005f;
  EXPECT_EQ(p.layout().de, 0.0);
}

// The magnets of two poles of an 8-pole rotor started at 0 degrees, read back element by
// element: all pieces of a pole along its axis, 22.5 degrees with +Br on the first pole and
// 67.5 degrees with -Br on the second (so the magnetisation points the other way).
TEST_F(MagnetIron5, MagnetsPointAlongThePoleAxesWithAlternatingSign) {
  for (const float pieces : {1.0f, 3.0f}) {
    SCOPED_TRACE(pieces);
    start();
    Mi5Part p;
    p.par[10] = pieces;
    p.run();
    ASSERT_EQ(p.ierr, 0);
    int magnets[2] = {0, 0};
    const double tau = kPi / 4.0;
    for (const test::SubregionElement& e : test::subregion_elements()) {
      if (e.name != "PMag") continue;
      const int pole = std::atan2(e.cy, e.cx) < tau ? 0 : 1;
      ++magnets[pole];
      EXPECT_EQ(e.colour, pole + 1);
      const double axis = (pole + 0.5) * tau + (pole == 1 ? kPi : 0.0);
      EXPECT_NEAR(std::remainder(e.magnet_angle - axis, 2.0 * kPi), 0.0, 0.02)
          << e.cx << " " << e.cy;
    }
    EXPECT_GT(magnets[0], 0);
    EXPECT_GT(magnets[1], 0);
  }
  // A negative default remanence magnetises the first pole inwards and is made positive after.
  start();
  state().model.magnet->remanence = -1.1f;
  Mi5Part p;
  p.run();
  ASSERT_EQ(p.ierr, 0);
  EXPECT_FLOAT_EQ(state().model.magnet->remanence, 1.1f);
}

// The band is laid by a part that finds none and has no negative air gap: par(15) = 0 gives
// 1.5 mm, par(15) = -1 no band (the part ends on its contour) and no force radius.
TEST_F(MagnetIron5, BandOnlyWhenNoneIsBuiltAndTheGapIsNotNegative) {
  struct Case {
    const char* name;
    float ag;
    bool band;
    double outer;  // m
  };
  const Case cases[] = {
      {"band 1 mm", 1.0f, true, 0.051},
      {"gap 0: band 1.5 mm", 0.0f, true, 0.0515},
      {"negative gap: no band", -1.0f, false, 0.050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    state().base.machine->fc_radius = 0.123f;
    Mi5Part p;
    p.par[14] = c.ag;
    p.run();
    ASSERT_EQ(p.ierr, 0);
    EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], c.band ? 1 : 0);
    const double fc = c.band ? 0.050 + 0.75 * (c.outer - 0.050) : 0.123;
    EXPECT_NEAR(state().base.machine->fc_radius, fc, 1e-7);
    EXPECT_NEAR(test::outer_node_radius(), c.outer, 1e-6);
    const CornerPoints<2>& corner = ndchn_state().tpl.airgap_corners.ag_pair_rotor;
    EXPECT_NEAR(std::hypot(corner.x[1], corner.y[1]), c.outer, 1e-6);
    // The step the part fixes for the model divides the pitch: the band nodes of both poles
    // lie on it.
    const double steps = (kPi / 4.0) / ndchn_state().tpl.airgap_angle_step;
    EXPECT_NEAR(steps, std::round(steps), 1e-3);
    if (c.band) {
      EXPECT_EQ(test::nodes_on_circle(c.outer), 2 * static_cast<int>(std::round(steps)) + 1);
    }
  }
  // A second rotor in a model with a band lays none and keeps the force radius.
  start();
  Mi5Part first;
  first.run();
  ASSERT_EQ(first.ierr, 0);
  state().base.machine->fc_radius = 0.123f;
  const int before = get_numel();
  Mi5Part second;
  second.gpar[2] = 180.0f;
  second.run();
  ASSERT_EQ(second.ierr, 0);
  EXPECT_GT(get_numel(), before);
  EXPECT_NEAR(state().base.machine->fc_radius, 0.123f, 1e-7);
}

// Without meshing the part is drawn only: no elements, magnets, band or reference entry.
TEST_F(MagnetIron5, ContourModeLaysChainsOnly) {
  control().ndchn_with_nodes = 0;
  Mi5Part p;
  p.run();
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], 0);
  EXPECT_EQ(ndchn_state().tpl.sr_ref_table.counts[0], 0);
  EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 0);
}

// Too many elements for an empty model: the rotor is put back and built again coarser, the
// relative node distance raised and written back into par(14) and the history; the pass after
// four rebuilds of the same count is taken as it is.
TEST_F(MagnetIron5, ElementBudgetRebuildsCoarserAndWritesTheNodeDistance) {
  Mi5Part p;
  p.par[13] = 0.3f;
  p.par[14] = 0.3f;  // a thin gap: a fine step along it
  p.ipar[1] = 3;     // three of the eight poles
  p.run();
  ASSERT_EQ(p.ierr, 0) << (messages.empty() ? std::string() : messages.back());
  EXPECT_GE(p.par[13], 0.55f - 1e-6f);  // 0.3 raised by 0.25 at least once
  // Within the budget, or accepted after four rebuilds that did not change the count.
  EXPECT_TRUE(get_numel() <= 24500 || p.par[13] >= 1.3f - 1e-6f) << get_numel() << " " << p.par[13];
  test::expect_sound_mesh(p.part_area(), 3e-3);
  EXPECT_EQ(state().model.cad_history->slot(2).values[13], p.par[13]);
}

// Each refusal writes its message, sets ierr and leaves the model empty; a copy that fails ends
// with the rotate message, the element count as before and no magnets.
TEST_F(MagnetIron5, RefusalsAndAFailedCopyLeaveTheModelAsItWas) {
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
      {"RI above RA", 2, 60.0f, " Radius RI >= RA "},
      {"magnet at the surface", 5, 0.0f, " Magnet distance from RA DM <= 0 "},
      {"no magnet height", 3, 0.0f, " Magnet height HM <= 0 "},
      {"no pocket height", 8, 0.0f, " Air pocket height H_air = 0 "},
      {"no magnet width", 4, -5.0f, " No room for the magnet: width BM <= 0 "},
      {"pocket through the yoke", 2, 44.0f, " Magnet and air pockets do not fit into the pole "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    Mi5Part p;
    if (c.index > 0) p.par.at(static_cast<std::size_t>(c.index - 1)) = c.value;
    if (c.index < 0) p.ipar.at(static_cast<std::size_t>(-c.index - 1)) = static_cast<int>(c.value);
    p.run();
    EXPECT_EQ(p.ierr, 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
  }
  // A node chain of the model lies where the second pole is copied to: the copy fails.
  start();
  const double a1 = 50.0 * kPi / 180.0, a2 = 80.0 * kPi / 180.0;
  float x2 = static_cast<float>(0.045 * std::cos(a2));
  float y2 = static_cast<float>(0.045 * std::sin(a2));
  ndchn_line(static_cast<float>(0.030 * std::cos(a1)), static_cast<float>(0.030 * std::sin(a1)),
             x2, y2, 6, 0.0f);
  const int chains = get_numnc();
  Mi5Part p;
  p.run();
  EXPECT_EQ(p.ierr, 1);
  EXPECT_EQ(messages.back(), "Error in Rotate, delete all Nd-chains");
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numnc(), chains);
  EXPECT_EQ(test::subregion_area("PMag"), 0.0);
  EXPECT_EQ(ndchn_state().tpl.sr_ref_table.counts[0], 0);
}

}  // namespace magnet_iron5_test
}  // namespace quelm::model
