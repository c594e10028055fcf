#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/part_measures.h"
#include "model/templates/stator_s5_layout.h"
#include "model/templates/stator_s5_template.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {
namespace stator_s5_test {

using test::nodes_on_circle;

// Eight poles: outer ring 150..160 mm, yoke 130..150 mm, bore 80 mm; the face arc and the side
// arcs are centred at the origin (E1 = E2 = 0), the side arc 2 R0 above the face, so that the
// tip is a half circle of 2 mm about a centre 82 mm from the origin. Shoe 60 mm, body 36 mm
// wide, winding boundary 15 degrees off the pole axis. The reference angle 67.5 degrees puts
// the first pole axis on the +y axis, so the local frame is the model frame.
struct S5Call {
  TplPar par{160, 150, 130, 80, 0, 80, 2, 60, 36, 15, 0, 84, 1.0f, 1.0f};
  TplGpar gpar{0, 0, 67.5f};
  TplIpar ipar{8, 1};
  int ierr = -5;
  void run() { nodechain_s5(par, gpar, ipar, ierr); }
  double mm(int i) const { return par[static_cast<std::size_t>(i - 1)] * 1e-3; }
};

// Half-pole areas from the pole geometry (Green's theorem over arcs about the origin and
// straight pieces), for a call with E1 = E2 = 0 and R2 = RI + 2 R0.
struct HalfPoleAreas {
  double body = 0, shoe = 0, winding = 0, yoke = 0, ring = 0;
};

HalfPoleAreas half_pole_areas(const S5Call& c, double winding_angle) {
  const double re = c.mm(1), ra = c.mm(2), rp = c.mm(3), ri = c.mm(4), r0 = c.mm(7);
  const double b1 = c.mm(8), b = c.mm(9) / 2.0, r2 = c.mm(12);
  const double u = kPiDouble / c.ipar[0];
  // The tip circle touches the face from outside the bore and reaches out to B1/2.
  const double xc = b1 / 2.0 - r0;
  const double phic = std::acos(xc / (ri + r0));
  const double y12 = std::sqrt(r2 * r2 - b * b), y15 = std::sqrt(rp * rp - b * b);
  const double phi12 = std::atan2(y12, b), phi15 = std::atan2(y15, b);
  const double h = kPiDouble / 2.0;
  HalfPoleAreas a;
  a.body = rp * rp * (h - phi15) / 2.0 - r2 * r2 * (h - phi12) / 2.0 + b * (y15 - y12) / 2.0;
  const double pole = ri * ri * (phic - h) / 2.0 + kPiDouble * r0 * r0 / 2.0 +
                      r2 * r2 * (phi12 - phic) / 2.0 + b * (y15 - y12) / 2.0 +
                      rp * rp * (h - phi15) / 2.0;
  a.shoe = pole - a.body;
  // The winding boundary leaves the side arc at the winding angle, or at the tip when the
  // angle lies beyond it.
  const double phi14 = h - winding_angle, phi16 = std::max(phi14, phic);
  const double x16 = r2 * std::cos(phi16), y16 = r2 * std::sin(phi16);
  const double x14 = rp * std::cos(phi14), y14 = rp * std::sin(phi14);
  a.winding = b * (y12 - y15) / 2.0 + r2 * r2 * (phi16 - phi12) / 2.0 +
              (x16 * y14 - y16 * x14) / 2.0 + rp * rp * (phi15 - phi14) / 2.0;
  a.yoke = (ra * ra - rp * rp) * u / 2.0;
  a.ring = (re * re - ra * ra) * u / 2.0;
  return a;
}

class StatorS5 : public test::TemplateFixture {
 protected:
  StatorS5() : TemplateFixture("stator.I7") {}
};

TEST_F(StatorS5, PoleWindingYokeAndRingAreasFollowThePoleGeometry) {
  S5Call c;
  const float pick = grf::view().max_dist;
  c.run();
  ASSERT_EQ(c.ierr, 0);
  EXPECT_TRUE(messages.empty());
  const double m = 15.0 * kPiDouble / 180.0;
  const HalfPoleAreas a = half_pole_areas(c, m);
  // One pole: two halves.
  test::expect_sound_mesh(2.0 * (a.body + a.shoe + a.winding + a.yoke + a.ring), 2e-3);
  struct Region {
    const char* what;
    double x, y;  // a point inside (the +x half)
    double area;
    int colour;    // of its subregion; 0: in none
    bool iron;
  } const regions[] = {
      {"pole body", 0.009, 0.110, a.body, 15, true},
      {"pole shoe", 0.005, 0.082, a.shoe, 15, true},
      {"winding", 0.025, 0.110, a.winding, 0, false},
      {"yoke", 0.020, 0.140, a.yoke, 15, true},
      {"outer ring", 0.020, 0.155, a.ring, 7, false},
  };
  int iron_sr = 0;
  for (const Region& r : regions) {
    for (double side : {1.0, -1.0}) {
      SCOPED_TRACE(std::string(r.what) + (side > 0 ? " +x" : " -x"));
      const test::MeshRegion at =
          test::mesh_region_at(static_cast<float>(side * r.x), static_cast<float>(r.y));
      ASSERT_GT(at.se, 0);
      EXPECT_NEAR(test::se_area(at.se), r.area, 3e-3 * r.area);
      EXPECT_EQ(at.sr_colour, r.colour);
      if (r.colour == 0) {
        EXPECT_EQ(at.sr, 0);
      }
      if (r.iron) {
        // Body, shoe and yoke of both halves form one subregion of iron.
        if (iron_sr == 0) iron_sr = at.sr;
        EXPECT_EQ(at.sr, iron_sr);
        EXPECT_NEAR(at.reluc, 1.0f / 1000.0f, 1e-6f);
      } else if (r.colour != 0) {
        EXPECT_NE(at.sr, iron_sr);
      }
    }
  }
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (!e.name.empty()) {
      EXPECT_EQ(e.name, "Stpo");
    }
  }
  // Nothing between the pole shoes and inside the bore.
  EXPECT_EQ(test::mesh_region_at(0.040, 0.075).se, 0);
  EXPECT_EQ(test::mesh_region_at(0.0, 0.070).se, 0);
  // The first coil point lies in the winding region of the first pole.
  const CoilRefPoints& refs = windings().coil_ref_points;
  const test::MeshRegion w = test::mesh_region_at(refs.x[0], refs.y[0]);
  EXPECT_EQ(w.se, test::mesh_region_at(0.025f, 0.110f).se);
  EXPECT_EQ(grf::view().max_dist, pick);
}

TEST_F(StatorS5, TheWordsItLeavesForTheRestOfTheModel) {
  S5Call c;
  c.par[13] = -0.5f;  // the air gap counts by its size
  ndchn_state().tpl.period_bcond_kind = 7;
  c.run();
  ASSERT_EQ(c.ierr, 0);
  const TplGeomState& tpl = ndchn_state().tpl;
  EXPECT_EQ(tpl.tpl_counts[0], 8);
  EXPECT_EQ(tpl.tpl_counts[1], 1);
  EXPECT_EQ(tpl.tpl_full_circle, 0);
  EXPECT_FLOAT_EQ(tpl.tpl_radii[0], 0.080f);
  EXPECT_FLOAT_EQ(tpl.tpl_radii[1], 0.150f);
  EXPECT_EQ(tpl.stator_rotor_present[0], 3);
  EXPECT_EQ(tpl.period_bcond_kind, 7);
  EXPECT_EQ(tpl.airgap_height_ref, 0.0f);
  EXPECT_FLOAT_EQ(state().model.tpl_params->inside_diam, 0.160f);
  EXPECT_FLOAT_EQ(state().model.tpl_params->airgap, 0.0005f);
  // The step comes from at least 1 mm of air gap; the node distance is the step at the bore.
  EXPECT_GT(tpl.airgap_angle_step, 0.0f);
  EXPECT_FLOAT_EQ(tpl.airgap_mesh_width, tpl.airgap_angle_step * 0.080f);
  EXPECT_EQ(control().model_part_idx, 1);
  const CadParamHistory::Slot& h = state().model.cad_history->slot(1);
  EXPECT_EQ(h.values[0], 160.0f);
  EXPECT_EQ(h.values[13], -0.5f);
  EXPECT_EQ(h.ints[0], 8);
  EXPECT_NE(log->summary.find("Elements Total:"), std::string::npos);
}

TEST_F(StatorS5, TheCorrectionsOfTheDimensions) {
  const float u = kPi / 8.0f;
  struct Case {
    const char* what;
    int index;    // par(index) changed (1-based)
    float value;
    float S5Dims::*field;
    float want;
  } const cases[] = {
      {"RA <= RP takes RP", 2, 120.0f, &S5Dims::ra, 0.130f},
      {"RA >= RE moves RE", 2, 170.0f, &S5Dims::re, 0.170f},
      {"R0 below 0.5 mm", 7, 0.3f, &S5Dims::r0, 0.0005f},
      {"A3 above 0.8 u", 10, 20.0f, &S5Dims::m0, 0.8f * u},
      {"A3 below 0.8 u", 10, 15.0f, &S5Dims::m0, 15.0f * kPi / 180.0f},
      {"B2 > B1 takes B1", 9, 70.0f, &S5Dims::b2, 0.060f},
      {"B2 > B1 opens the winding angle", 9, 70.0f, &S5Dims::m0, u},
      {"B1 above 2 RP", 8, 270.0f, &S5Dims::b1, 0.234f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    S5Call c;
    c.par[static_cast<std::size_t>(k.index - 1)] = k.value;
    const S5Dims d = s5_dims(c.par, c.ipar);
    EXPECT_FLOAT_EQ(d.*(k.field), k.want);
  }
}

TEST_F(StatorS5, CorrectedPolesStillMeshClosedWithoutTheRegionsTheyLose) {
  const double u = kPiDouble / 8.0;
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> changes;  // par(index) := value (1-based)
    bool winding, yoke, ring;
  } const cases[] = {
      {"RA = RP: no yoke", {{2, 125.0f}}, true, false, true},
      {"RA = RE: no ring", {{1, 140.0f}}, true, true, false},
      // A side arc about a centre 30 mm up meets a body as wide as the shoe above the tip.
      {"B2 > B1: no winding region", {{9, 70.0f}, {11, 30.0f}, {12, 60.0f}}, false, true, true},
      {"A3 above 0.8 u", {{10, 30.0f}}, true, true, true},
      {"R0 0.3 mm", {{7, 0.3f}}, true, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    S5Call c;
    for (const auto& [index, value] : k.changes) c.par[static_cast<std::size_t>(index - 1)] = value;
    c.ipar = {8, 2};
    c.run();
    ASSERT_EQ(c.ierr, 0) << (messages.empty() ? "" : messages.front());
    EXPECT_TRUE(messages.empty());
    const test::MeshCheck mesh = test::expect_closed_mesh();
    EXPECT_GT(mesh.elements, 0);
    const test::MeshRegion winding = test::mesh_region_at(0.025f, 0.110f);
    EXPECT_EQ(winding.se > 0 && winding.sr == 0, k.winding);
    EXPECT_EQ(test::mesh_region_at(0.020f, 0.1395f).sr_colour == 15, k.yoke);
    EXPECT_EQ(test::mesh_region_at(0.020f, 0.1555f).sr_colour == 7, k.ring);
    if (!k.winding) {
      EXPECT_EQ(windings().coil_ref_points.x[0], 0.0f);
      EXPECT_EQ(windings().coil_ref_points.y[0], 0.0f);
    }
    // The second pole: the first turned by a pole pitch.
    const double x = 0.009 * std::cos(2.0 * u) - 0.110 * std::sin(2.0 * u);
    const double y = 0.009 * std::sin(2.0 * u) + 0.110 * std::cos(2.0 * u);
    EXPECT_EQ(test::mesh_region_at(static_cast<float>(x), static_cast<float>(y)).sr_colour, 15);
  }
}

TEST_F(StatorS5, ASectorIsItsShareOfTheFullCircle) {
  S5Call one;
  one.run();
  ASSERT_EQ(one.ierr, 0);
  const int per_pole = get_numel();
  ASSERT_GT(per_pole, 100);
  // A single pole is open along its two sides (RP to RE, 30 mm each); copies share them.
  const double open_one = test::check_whole_mesh().open_length;
  const double sides = 2.0 * 0.030;
  const HalfPoleAreas a = half_pole_areas(one, 15.0 * kPiDouble / 180.0);
  const double pole = 2.0 * (a.body + a.shoe + a.winding + a.yoke + a.ring);
  for (int k : {3, 8}) {
    SCOPED_TRACE(k);
    fresh();
    S5Call c;
    c.ipar[1] = k;
    c.run();
    ASSERT_EQ(c.ierr, 0);
    EXPECT_EQ(get_numel(), k * per_pole);
    test::expect_sound_mesh(k * pole, 2e-3);
    const double open = test::check_whole_mesh().open_length;
    EXPECT_NEAR(open, k * (open_one - sides) + (k == 8 ? 0.0 : sides), 1e-6 * open);
    EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, k == 8 ? 1 : 0);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[1], k);
    // Value zero on the outer arc only.
    const int outer = nodes_on_circle(0.160);
    EXPECT_GT(outer, 8 * k);
    EXPECT_EQ(nodes_on_circle(0.160, kBcZero), outer);
    EXPECT_EQ(nodes_on_circle(0.150, kBcZero), 0);
  }
}

TEST_F(StatorS5, EveryPoleCountClosesTheWholeCircle) {
  // The shoe covers 60 % of the pitch at the bore, the body 60 % of the shoe, the winding
  // boundary sits at 70 % of the half pitch.
  for (int p : {2, 3, 4, 6, 12}) {
    SCOPED_TRACE(p);
    fresh();
    S5Call c;
    const double u = kPiDouble / p;
    const double b1 = 2.0 * 80.0 * std::sin(0.6 * u);
    c.par[7] = static_cast<float>(b1);
    c.par[8] = static_cast<float>(0.6 * b1);
    c.par[9] = static_cast<float>(0.7 * u * 180.0 / kPiDouble);
    c.ipar = {p, p};
    c.gpar[2] = static_cast<float>(90.0 - 180.0 / p);
    c.run();
    ASSERT_EQ(c.ierr, 0) << (messages.empty() ? "" : messages.front());
    const HalfPoleAreas a = half_pole_areas(c, 0.7 * u);
    test::expect_sound_mesh(2.0 * p * (a.body + a.shoe + a.winding + a.yoke + a.ring), 3e-3);
    EXPECT_NEAR(test::se_area(test::mesh_region_at(0.0f, 0.110f).se), a.body, 3e-3 * a.body);
    EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, 1);
  }
}

TEST_F(StatorS5, GeometriesWithoutAPoleAreRefusedBeforeAnyChain) {
  auto text = [](S5Refusal r) { return std::string(s5_refusal_text(r)); };
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> changes;  // par(index) := value; index 0: ipar(1)
    std::string message;
  } const cases[] = {
      {"no poles", {{0, 0.0f}}, " Number of slots not defined "},
      {"bore at the root", {{4, 130.0f}}, text(S5Refusal::bore)},
      {"tip wider than the shoe", {{8, 3.0f}}, text(S5Refusal::tip_width)},
      {"shoe beyond R1 + 2 R0", {{6, 20.0f}}, text(S5Refusal::shoe_width)},
      {"R2 below B2/2", {{12, 17.0f}}, text(S5Refusal::side_radius)},
      {"R2 not above R0", {{7, 20.0f}, {8, 100.0f}, {12, 19.0f}, {9, 30.0f}},
       text(S5Refusal::side_radius)},
      // The side arc centred far above bends the tip end down to the x axis.
      {"tip end inside the body", {{9, 60.0f}, {11, 2300.0f}, {12, 60.0f}},
       text(S5Refusal::tip_radius)},
      {"side arc beyond the root", {{11, 50.0f}}, text(S5Refusal::pole_body)},
      {"body as wide as the shoe", {{9, 70.0f}}, text(S5Refusal::side_arc)},
      {"shoe over the pitch", {{8, 110.0f}}, text(S5Refusal::pitch)},
      {"winding angle in the body", {{10, 5.0f}}, text(S5Refusal::winding)},
      {"no node distance", {{13, 0.0f}}, text(S5Refusal::node_distance)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh();
    const float pick = grf::view().max_dist;
    S5Call c;
    for (const auto& [index, value] : k.changes) {
      if (index == 0) {
        c.ipar[0] = static_cast<int>(value);
      } else {
        c.par[static_cast<std::size_t>(index - 1)] = value;
      }
    }
    c.run();
    EXPECT_EQ(c.ierr, 1);
    EXPECT_TRUE(said(k.message)) << (messages.empty() ? "" : messages.front());
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(db().ndchn_table.hwm, 0);
    EXPECT_EQ(state().model.cad_history->slot(1).values[0], 0.0f);
    EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[0], 0);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[0], 0);
    EXPECT_EQ(grf::view().max_dist, pick);
  }
}

TEST_F(StatorS5, ASketchLaysTheOutlineWithoutMesh) {
  control().ndchn_with_nodes = 0;
  S5Call c;
  c.ipar[1] = 2;
  c.run();
  EXPECT_EQ(c.ierr, 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(state().model.cad_history->slot(1).values[3], 80.0f);
}

}  // namespace stator_s5_test
}  // namespace quelm::model
