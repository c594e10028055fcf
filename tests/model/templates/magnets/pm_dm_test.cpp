#include "model/templates/magnets/pm_dm_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/geometry/window_extent.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/magnets/pm_dm_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace pm_dm_test {

constexpr double kPi = 3.14159265358979;

// An 8-pole rotor of RA 50 mm: slots 10 mm wide from Ri 30 mm up to 1.5 mm under the surface,
// magnets 8 x 6 mm at the slot top, ears of 1 mm, shaft 15 mm, band of 1 mm.
struct PmCall {
  TplPar par{30, 50, 1.5f, 8, 10, 6, 1, 15, 1, 1};
  TplGpar gpar{0, 0, 0};
  TplIpar ipar{8, 2};
  int ierr = -5;
  void set(int k, float v) { par.at(static_cast<std::size_t>(k - 1)) = v; }
  double mm(int k) const { return 0.001 * par.at(static_cast<std::size_t>(k - 1)); }
  void run() { nodechain_pm_dm(par, gpar, ipar, ierr); }
};

// Area of the iron subregion (colour 15) and of the elements in no subregion.
struct IronMeasure {
  double iron = 0.0, bare = 0.0;
};
IronMeasure iron_measure() {
  IronMeasure m;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    int type = 0;
    const double a = test::element_area(test::corners_of(e.k, type));
    if (e.colour == 15) m.iron += a;
    if (e.colour == -1) m.bare += a;
  }
  return m;
}

class PmDm : public test::TemplateFixture {};

// Built cases: the part covers the ring sector from the shaft to the band's outer circle of the
// generated poles (and the shaft bore of a full circle). The iron is the ring sector up to RA
// less the slot over the magnet's height (BN x H2: magnet and pockets) and the two ears (half
// circles of four chords); the slot under the magnet belongs to the hub. Every magnet is one
// superelement of BM x H2 outside any subregion.
TEST_F(PmDm, PolesAreClosedMeshedWithIronAroundTheSlot) {
  struct Case {
    const char* what;
    int k1;
    float v1;
    int k2;
    float v2;
    int c, u;
    int generated;
    int se_per_pole;
  } cases[] = {
      {"nominal", 0, 0, 0, 0, 8, 2, 2, 11},
      {"one pole", 0, 0, 0, 0, 8, 1, 1, 11},
      {"no ears", 7, 0, 0, 0, 8, 2, 2, 9},
      {"more poles asked than the circle holds", 0, 0, 0, 0, 4, 6, 4, 11},
      {"no band", 10, 0, 0, 0, 8, 2, 2, 9},
      {"magnet as wide as the slot", 4, 10, 0, 0, 8, 2, 2, 9},
      {"no shaft", 8, 0, 0, 0, 8, 2, 2, 11},
      {"thin hub", 8, 28, 0, 0, 8, 2, 2, 11},
      {"high band over a low bridge", 10, 8, 3, 0.5f, 8, 2, 2, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    PmCall call;
    if (c.k1 > 0) call.set(c.k1, c.v1);
    if (c.k2 > 0) call.set(c.k2, c.v2);
    call.ipar = {c.c, c.u};
    call.run();
    ASSERT_EQ(call.ierr, 0);
    const double g = kPi / c.c;
    const double ra = call.mm(2), rw = call.mm(8), e = ra + call.mm(10);
    const double bm = call.mm(4), w = call.mm(5) / 2.0, h2 = call.mm(6), ro = call.mm(7);
    // On the full circle the shaft bore is closed too: the meshing of the model meshes it.
    const bool bore = c.generated == c.c && rw > 0.0;
    const double all = c.generated * g * (e * e - rw * rw) + (bore ? kPi * rw * rw : 0.0);
    test::expect_sound_mesh(all, 0.003);
    EXPECT_EQ(get_numse(), c.generated * c.se_per_pole + (bore ? 1 : 0));
    const double slot = 2.0 * w * h2 + 2.0 * std::sqrt(2.0) * ro * ro;
    const double iron = c.generated * (g * (ra * ra - rw * rw) - slot);
    const IronMeasure m = iron_measure();
    EXPECT_NEAR(m.iron, iron, 0.003 * iron);
    EXPECT_NEAR(m.iron + m.bare, all, 0.003 * iron);
    const double v = ra - call.mm(3);
    for (int i = 0; i < c.generated; ++i) {
      // Pole i has its axis at g + 2 i g; its magnet's middle lies on it.
      const double axis = (2 * i + 1) * g;
      const auto x = static_cast<float>((v - h2 / 2.0) * std::cos(axis));
      const auto y = static_cast<float>((v - h2 / 2.0) * std::sin(axis));
      const test::MeshRegion r = test::mesh_region_at(x, y);
      EXPECT_EQ(r.sr, 0) << i;
      EXPECT_NEAR(test::se_area(r.se), bm * h2, 1e-4 * bm * h2) << i;
    }
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[2], c.c);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[3], c.generated);
  }
}

// The poles turn with the reference angle: the first pole's axis lies at gpar(3) + g, the bridge
// above its magnet is iron and the band above it is not.
TEST_F(PmDm, BridgeIsIronAndTheBandIsAir) {
  PmCall call;
  call.gpar[2] = 30.0f;
  call.set(3, 0.5f);
  call.set(10, 8.0f);
  call.run();
  ASSERT_EQ(call.ierr, 0);
  const double axis = (30.0 + 22.5) * kPi / 180.0;
  struct Probe {
    double r;
    bool iron;
  } probes[] = {{0.04975, true}, {0.052, false}, {0.056, false}, {0.0455, false}, {0.035, true}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.r);
    const test::MeshRegion m = test::mesh_region_at(static_cast<float>(p.r * std::cos(axis)),
                                                    static_cast<float>(p.r * std::sin(axis)));
    EXPECT_GT(m.se, 0);
    EXPECT_EQ(m.sr_colour == 15, p.iron);
  }
}

// Dimensions that give no rotor pole are refused with a message before anything is built; the
// model and the pick distance stay as they were.
TEST_F(PmDm, RefusalsBuildNothing) {
  struct Case {
    int k;
    float v;
    int c, u;
    const char* message;
  } cases[] = {
      {5, 70, 8, 2, kPmDmSlotWidth},  // w > Ri
      {5, 110, 8, 2, kPmDmSlotWidth},  // w > RA
      {5, 24, 8, 2, kPmDmSlotWidth},   // the slot reaches the pole edge at Ri
      {4, 12, 8, 2, kPmDmMagnet},      // BM > BN
      {6, 20, 8, 2, kPmDmMagnet},      // the magnet's bottom under Ri
      {3, 0, 8, 2, kPmDmBridge},
      {3, 0.2f, 8, 2, kPmDmBridge},    // the slot corner outside RA
      {7, 4, 8, 2, kPmDmEars},         // ears below the magnet's bottom
      {8, 29.9f, 8, 2, kPmDmShaft},
      {1, 50, 8, 2, kPmDmRadii},
      {8, 31, 8, 2, kPmDmRadii},
      {0, 0, 0, 2, kPmDmCounts},
      {0, 0, 8, 0, kPmDmCounts},
      {2, 0, 8, 2, kPmDmRadius},
      {0, 0, 400, 2, kPmDmPoleCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message) + " " + std::to_string(c.k));
    fresh();
    const float pick = grf::view().max_dist;
    PmCall call;
    if (c.k > 0) call.set(c.k, c.v);
    call.ipar = {c.c, c.u};
    call.run();
    EXPECT_EQ(call.ierr, 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(grf::view().max_dist, pick);
  }
}

// With an open chain in the model the meshing meshes nothing: the routine reports the failure
// and the model is as it was, the stray chain included.
TEST_F(PmDm, UnmeshedPolesAreAFailureAndRestoreTheModel) {
  set_window_extent(-0.1f, -0.1f, 0.3f, 0.3f, 0);
  float x2 = 0.25f, y2 = 0.2f;
  ndchn_line(0.2f, 0.2f, x2, y2, 3, 0.0f);
  const test::ModelPrint before = test::model_print();
  const float pick = grf::view().max_dist;
  PmCall call;
  call.run();
  EXPECT_EQ(call.ierr, 1);
  EXPECT_TRUE(said(kPmDmMesh));
  EXPECT_EQ(test::model_print(), before);
  EXPECT_EQ(grf::view().max_dist, pick);
}

// Without nodes the rotor is drawn only: no mesh, no iron, and no failure.
TEST_F(PmDm, ContourModeBuildsNoMesh) {
  control().ndchn_with_nodes = 0;
  PmCall call;
  call.run();
  EXPECT_EQ(call.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(get_numsr(), 0);
}

// The node distances: a degree of arc on RA (the half pitch in whole degrees), twice that in the
// iron scaled by the relative node distance (1 below 0.2, at least 0.5).
TEST(PmDmLayout, NodeDistancesFollowTheHalfPitch) {
  struct Case {
    int c;
    float nd;
    int ad;
    double k_over_ds;
  } cases[] = {{8, 1.0f, 23, 2.0}, {8, 0.1f, 23, 2.0}, {8, 0.3f, 23, 1.0}, {6, 2.0f, 30, 4.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    PmCall call;
    call.set(9, c.nd);
    const PmDmLayout L = pm_dm_layout(pm_dm_dims(call.par, c.c));
    EXPECT_EQ(L.ad, c.ad);
    EXPECT_NEAR(L.ds, 0.05 * (kPi / c.c) / c.ad, 1e-8);
    EXPECT_NEAR(L.k / L.ds, c.k_over_ds, 1e-5);
  }
}

}  // namespace pm_dm_test
}  // namespace quelm::model
