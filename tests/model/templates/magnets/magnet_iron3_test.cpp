#include "model/templates/magnets/magnet_iron3_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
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
#include "model/db/model_scans.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/magnets/magnet_iron3_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {
namespace magnet_iron3_test {

constexpr double kPi = std::numbers::pi;

// An 8-pole rotor of RA 50 mm on RI 20 mm with a conducting shaft from 10 mm: one magnet 4 mm
// high in a pocket with air triangles, 1 mm free at each end, 2 mm bridges and 2 mm of iron
// over the pocket, a 1 mm band.
struct Mi3Part {
  //          RA     RI     HM    BFE   DE    BS    HS    BR    BL    RS
  TplPar par{50.0f, 20.0f, 4.0f, 2.0f, 0.0f, 1.0f, 2.0f, 1.0f, 1.0f, 10.0f,
             // NM kind  HA    nd    ag
             1.0f, 1.0f, 0.0f, 1.0f, 1.0f};
  TplGpar gpar{8.0f, 2.0f, 0.0f};
  TplIpar ipar{8, 2};
  int ierr = 0;

  double mm(int i) const { return 0.001 * par.at(static_cast<std::size_t>(i - 1)); }
  void set(int i, float v) { par.at(static_cast<std::size_t>(i - 1)) = v; }
  void run() { nodechain_magnet_eb13(par, gpar, ipar, ierr); }
  bool shaft() const { return mm(10) < 0.98 * mm(2); }
  // The generated poles from the band's outer circle down to the shaft (or RI).
  double part_area() const {
    const double ra = mm(1), ag = mm(15), r_in = shaft() ? mm(10) : mm(2);
    return kPi * ((ra + ag) * (ra + ag) - r_in * r_in) * ipar[1] / ipar[0];
  }
  // The outline of the generated poles: the two arcs and, short of the full circle, the sides.
  double outline() const {
    const double r_out = mm(1) + mm(15), r_in = shaft() ? mm(10) : mm(2);
    const double sides = ipar[1] < ipar[0] ? 2.0 * (r_out - r_in) : 0.0;
    return 2.0 * kPi * (r_out + r_in) * ipar[1] / ipar[0] + sides;
  }
  // The layout of the first pole as an empty model with a 1 degree step would lay it.
  MagnetIron3Layout layout(double step = kPi / 180.0) const {
    MagnetIron3Input in;
    in.par = par;
    in.poles = ipar[0];
    in.poles_total = std::max(4, ipar[0]);
    in.airgap_step = step;
    in.model_airgap = mm(15);
    return magnet_iron3_layout(in);
  }
};

double shoelace(const std::vector<TplPoint>& pts) {
  double a = 0.0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const TplPoint& p = pts[i];
    const TplPoint& q = pts[(i + 1) % pts.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::abs(a) / 2.0;
}

double dist(TplPoint a, TplPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

class MagnetIron3 : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    prepare();
  }
  static void prepare() {
    control().ndchn_with_nodes = 1;
    state().model.magnet->remanence = 1.2f;
    control().ctrl_word_block.set_real(static_cast<std::size_t>(kWordMagnetPerm), 1.05f);
  }
};

// Each shape builds a closed, conforming part that fills the generated poles from the band down
// to the shaft (or RI), with the magnets of the pocket's own area, the iron and a shaft ring
// only where the shaft radius is below 0.98 RI; the iron reference entry lies in the iron.
TEST_F(MagnetIron3, EachShapeBuildsAClosedPartWithItsMagnets) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entries (1-based)
    int poles, generated;
  };
  const Case cases[] = {
      {"one magnet, air triangles", {}, 8, 2},
      {"V of two, air layer, unequal free ends, cosine, no shaft",
       {{11, 2.0f}, {5, 0.5f}, {6, 0.0f}, {8, 2.0f}, {9, 0.5f}, {13, 3.0f}, {10, 19.8f}}, 8, 3},
      {"eccentric contour, full circle", {{13, 45.0f}}, 8, 8},
      {"field-shaped contour, V of two, shaft to the centre",
       {{13, -2.0f}, {11, 2.0f}, {10, 0.0f}}, 8, 2},
      {"no bridge, Halbach, coarse", {{4, 0.0f}, {12, 3.0f}, {14, 2.0f}}, 8, 2},
      {"no bridge, iron ends: the iron beside the pocket ends", {{4, 0.0f}, {6, 0.0f}}, 8, 2},
      {"no bridge, iron ends, V of two", {{4, 0.0f}, {6, 0.0f}, {11, 2.0f}}, 8, 3},
      {"iron ends without free air, air layer", {{6, 0.0f}, {8, 0.0f}, {9, 0.0f}, {5, 0.5f}},
       8, 2},
      {"thin yoke under the pocket", {{2, 42.5f}, {10, 30.0f}}, 16, 2},
      {"three poles: the machine counts four", {{2, 15.0f}, {10, 5.0f}}, 3, 1},
      {"solid iron to the centre", {{2, 0.0f}}, 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    prepare();
    Mi3Part p;
    for (const auto& [i, v] : c.changes) p.set(i, v);
    p.ipar = {c.poles, c.generated};
    p.gpar[0] = static_cast<float>(c.poles);
    p.gpar[1] = static_cast<float>(c.generated);
    const MagnetIron3Layout L = p.layout();
    ASSERT_TRUE(L.refusal.empty()) << L.refusal;
    p.run();
    ASSERT_EQ(p.ierr, 0);
    const test::MeshCheck m = test::expect_closed_mesh();
    EXPECT_NEAR(m.area, p.part_area(), 3e-3 * p.part_area());
    // Only the outline of the generated poles is held once: the seams between the poles meet.
    EXPECT_NEAR(m.open_length, p.outline(), 2e-3 * p.outline());
    // The magnets: a bar HM high over the floor less the free ends, or the two quadrilaterals.
    const auto& P = L.p;
    const double magnet =
        L.two_magnets ? shoelace({P[62], P[64], P[65], P[63]}) + shoelace({P[64], P[42], P[43],
                                                                            P[66]})
                      : p.mm(3) * (dist(P[2], P[3]) - p.mm(8) - p.mm(9));
    EXPECT_NEAR(test::subregion_area("PMag") / c.generated, magnet, 3e-3 * magnet);
    EXPECT_GT(test::subregion_area("Iron"), 0.0);
    EXPECT_EQ(test::subregion_area("Shaf") > 0.0, p.shaft());
    EXPECT_NE(log->summary.find("Elements Total"), std::string::npos);
    const SrRefTable& refs = ndchn_state().tpl.sr_ref_table;
    const SrRefEntry& iron = refs.entry(3);
    EXPECT_GT(iron.sr_key, 0);
    EXPECT_EQ(test::mesh_region_at(iron.x, iron.y).sr, iron.sr_key);
    EXPECT_EQ(std::string(db().sr_table.name[static_cast<std::size_t>(iron.sr_key)].data(), 4),
              "Iron");
    EXPECT_EQ(refs.counts[0], 3);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[2], std::max(4, c.poles));
    EXPECT_EQ(state().base.machine->num_pol_pair, std::max(4, c.poles) / 2);
  }
}

// The pole contour sets the edge radius: round RA, cosine RA - HA, field-shaped RA - |HA| /
// 0.66666, eccentric (HA 45 on RA 50, 8 poles) 49.58 mm. The pocket search leaves the iron
// height HS (and no more than a few thousandths of it besides) over the outer pocket corner.
TEST(MagnetIron3Layout, ContourSetsTheEdgeRadiusAndThePocketKeepsTheIronHeight) {
  struct Case {
    float ha, magnets;
    PoleContourKind kind;
    double edge_mm;
  };
  const Case cases[] = {
      {0.0f, 1.0f, PoleContourKind::round, 50.0},
      {3.0f, 2.0f, PoleContourKind::cosine, 47.0},
      {-2.0f, 1.0f, PoleContourKind::field_shaped, 50.0 - 2.0 / 0.66666},
      {45.0f, 2.0f, PoleContourKind::eccentric, 49.58},
      {20.0f, 1.0f, PoleContourKind::round, 50.0},   // between 0.2 RA and 0.8 RA
      {-12.0f, 1.0f, PoleContourKind::round, 50.0},  // at most -0.2 RA
      {60.0f, 1.0f, PoleContourKind::round, 50.0},   // beyond RA
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ha);
    Mi3Part p;
    p.set(13, c.ha);
    p.set(11, c.magnets);
    const MagnetIron3Layout L = p.layout();
    ASSERT_TRUE(L.refusal.empty());
    EXPECT_EQ(L.contour.kind, c.kind);
    EXPECT_NEAR(L.p[8].x * 1000.0, c.edge_mm, 0.005);
    const double over = L.p[8].x - std::hypot(L.p[9].x, L.p[9].y);
    EXPECT_GE(over, L.hs - 1e-12);
    EXPECT_LE(over, L.hs * 1.004);
  }
}

// The relative node distance: below 0.2 as 1, from 0.2 as 0.5 (factor 0.5^0.6), above 1 the
// pocket distance 1.5 w and the edge distance 3.5 w nd^0.6; up to 1 the model's air gap.
TEST(MagnetIron3Layout, NodeDistanceSetsThePocketAndEdgeDistances) {
  struct Case {
    float nodedist;
    double f, pocket_w, edge_w;  // in units of w; < 0: from the model's air gap
  };
  const Case cases[] = {
      {0.1f, 1.0, -1.0, -1.0},
      {0.3f, 0.6597539, -1.0, -1.0},
      {2.0f, std::pow(2.0, 0.6), 1.5, 3.5 * std::pow(2.0, 0.6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nodedist);
    Mi3Part p;
    p.set(14, c.nodedist);
    const MagnetIron3Layout L = p.layout();
    EXPECT_NEAR(L.nf.f, c.f, 1e-7);
    EXPECT_NEAR(L.w, 0.05 * kPi / 180.0, 1e-12);
    if (c.pocket_w > 0.0) {
      EXPECT_NEAR(L.d_pocket, c.pocket_w * L.w, 1e-12);
      EXPECT_NEAR(L.d_edge, c.edge_w * L.w, 1e-12);
    } else {
      EXPECT_NEAR(L.d_pocket, 0.001, 1e-12);
      EXPECT_NEAR(L.d_edge, 0.0021, 1e-12);
    }
  }
}

// The magnetisation of two poles of an 8-pole rotor started at 0 degrees, read back element by
// element: parallel along the pole axis (22.5 degrees +Br, 67.5 -Br), each magnet of a V across
// its own bar, polar radial with alternating remanence, Halbach the sin/cos magnetisation of 4
// pole pairs with +Br on both poles (its sign dropped like that of the other kinds).
TEST_F(MagnetIron3, MagnetsAreMagnetisedByKind) {
  struct Case {
    float kind, magnets;
    bool alternating;
  };
  const Case cases[] = {{1.0f, 1.0f, true}, {-1.0f, 2.0f, true}, {2.0f, 1.0f, true},
                        {3.0f, 1.0f, false}, {-3.0f, 2.0f, false}};
  const double tau = kPi / 4.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " x" << c.magnets);
    fresh();
    prepare();
    Mi3Part p;
    p.set(12, c.kind);
    p.set(11, c.magnets);
    const double theta_m = p.layout().theta_m;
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
      if (std::abs(c.kind) == 1.0f) {
        // One magnet: the pole axis; a V: the near bar across itself, the far one mirrored.
        const double start = pole * tau, local = phi - start;
        double axis = tau / 2.0;
        if (c.magnets == 2.0f) axis = local < tau / 2.0 ? theta_m : tau - theta_m;
        mx = std::cos(start + axis), my = std::sin(start + axis);
      } else if (c.kind == 2.0f) {
        mx = std::cos(phi), my = std::sin(phi);
      } else {
        const double rad = std::sin(4.0 * phi), tan = std::cos(4.0 * phi);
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

// The band is laid only by a part that finds none and has a band height: after a band, or with
// par(15) = 0, no band is laid, fc_radius stays, and the sector corners lie on the edge radius.
TEST_F(MagnetIron3, BandOnlyWhenNoneIsBuiltAndAHeightIsGiven) {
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
    prepare();
    state().base.machine->fc_radius = 0.123f;
    Mi3Part p;
    p.set(13, 3.0f);  // cosine contour: the edge radius 47 mm lies below RA
    p.set(15, c.ag);
    if (c.band_before) {
      Mi3Part first;
      first.run();
      ASSERT_EQ(first.ierr, 0);
      state().base.machine->fc_radius = 0.123f;
      ASSERT_EQ(ndchn_state().tpl.airgap_band_flags[0], 1);
      const int before = get_numel();
      p.gpar[2] = 180.0f;  // a second rotor far off
      p.run();
      ASSERT_EQ(p.ierr, 0);
      EXPECT_GT(get_numel(), before);
    } else {
      p.run();
      ASSERT_EQ(p.ierr, 0);
      test::expect_closed_mesh();
    }
    EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], c.band || c.band_before ? 1 : 0);
    EXPECT_NEAR(state().base.machine->fc_radius, c.band ? 0.05075f : 0.123f, 1e-7);
    const double outer = c.band ? 0.051 : 0.047;
    const CornerPoints<2>& corner = ndchn_state().tpl.airgap_corners.ag_pair_rotor;
    EXPECT_NEAR(std::hypot(corner.x[1], corner.y[1]), outer, 1e-6);
  }
}

// Too many elements for an empty model: the rotor is put back and built again coarser, the
// relative node distance written back into the record and the history.
TEST_F(MagnetIron3, ElementBudgetRebuildsCoarserAndWritesTheNodeDistance) {
  Mi3Part p;
  p.set(14, 1.25f);  // over the budget with the thin band
  p.set(15, 0.3f);   // a thin band: a fine step along the gap
  p.ipar[1] = 3;     // three of the eight poles
  p.run();
  ASSERT_EQ(p.ierr, 0);
  EXPECT_GT(p.par[13], 1.25f);
  EXPECT_LE(get_numel(), 24500);
  test::expect_sound_mesh(p.part_area(), 3e-3);
  EXPECT_EQ(state().model.cad_history->slot(2).values[13], p.par[13]);
}

// Without meshing the part is drawn only: chains, no elements, no magnets, no band flags.
TEST_F(MagnetIron3, ContourModeLaysChainsOnly) {
  control().ndchn_with_nodes = 0;
  Mi3Part p;
  p.run();
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], 0);
  EXPECT_EQ(ndchn_state().tpl.sr_ref_table.counts[0], 0);
}

// Each refusal writes its message, sets ierr and leaves the model (and the pick distance) as it
// was; a copy that fails ends with the rotate message, the element count as before and no
// magnets.
TEST_F(MagnetIron3, RefusalsAndAFailedCopyLeaveTheModelAsItWas) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entries (1-based); -1, -2: ipar
    const char* message;
  };
  const Case cases[] = {
      {"no poles", {{-1, 0.0f}}, " Number of poles not defined "},
      {"none generated", {{-2, 0.0f}}, " Number of poles not defined "},
      {"one pole", {{-1, 1.0f}}, " Number of poles < 2 "},
      {"no radius RA", {{1, 0.0f}}, " Radius at the air gap too small "},
      {"RI beyond RA", {{2, 60.0f}}, " Radius RI > RA "},
      {"no magnet height", {{3, 0.0f}}, " Magnet height HM <= 0 "},
      {"negative magnet height", {{3, -4.0f}}, " Magnet height HM <= 0 "},
      {"pocket below RI", {{2, 42.0f}}, " Magnet pocket reaches the radius RI "},
      {"free ends longer than the pocket", {{8, 17.0f}, {9, 17.0f}},
       " Air BR, BL leave no room for the magnet "},
      {"free end longer than a V bar", {{11, 2.0f}, {8, 17.0f}},
       " Air BR, BL leave no room for the magnet "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    prepare();
    Mi3Part p;
    for (const auto& [i, v] : c.changes) {
      if (i > 0) p.set(i, v);
      if (i < 0) p.ipar.at(static_cast<std::size_t>(-i - 1)) = static_cast<int>(v);
    }
    grf::view().max_dist = 0.012f;
    p.run();
    EXPECT_EQ(p.ierr, 1);
    EXPECT_EQ(grf::view().max_dist, 0.012f);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[1], 0);
  }
  // A node chain of the model lies where the second pole is copied to: the copy fails.
  fresh();
  prepare();
  const double a1 = 50.0 * kPi / 180.0, a2 = 80.0 * kPi / 180.0;
  float x2 = static_cast<float>(0.045 * std::cos(a2));
  float y2 = static_cast<float>(0.045 * std::sin(a2));
  ndchn_line(static_cast<float>(0.030 * std::cos(a1)), static_cast<float>(0.030 * std::sin(a1)),
             x2, y2, 6, 0.0f);
  const int chains = get_numnc();
  Mi3Part p;
  grf::view().max_dist = 0.012f;
  p.run();
  EXPECT_EQ(p.ierr, 1);
  EXPECT_EQ(grf::view().max_dist, 0.012f);
  EXPECT_EQ(messages.back(), "Error in Rotate, delete all Nd-chains");
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numnc(), chains);
  EXPECT_EQ(test::subregion_area("PMag"), 0.0);
  EXPECT_EQ(ndchn_state().tpl.sr_ref_table.counts[0], 0);
}

}  // namespace magnet_iron3_test
}  // namespace quelm::model
