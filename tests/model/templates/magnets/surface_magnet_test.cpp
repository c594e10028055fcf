#include "model/templates/magnets/surface_magnet_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/magnets/surface_magnet_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace surface_magnet_test {

constexpr double kPi = std::numbers::pi;

// The template arguments by name (lengths in mm).
struct SmArgs {
  float das = 0, hms = 0, bms = 0, d4s = 0, drs = 0, ns = 0;
  float hmr = 0, bmr = 0, d4r = 0, drr = 0, dir = 0, nr = 0;
  float nodedist = 1.0f, airgap = 1.0f;
  int total = 4, generated = 1;
  TplPar par() const {
    return TplPar{das, hms, bms, d4s, drs, ns, hmr, bmr, d4r, drr, dir, nr, nodedist, airgap};
  }
  TplIpar ipar() const { return TplIpar{total, generated}; }
};

// Rotor magnets 20 x 4 mm, one per pole, on iron of 80 mm under an air-gap circle of 92 mm.
SmArgs rotor_one() {
  SmArgs a;
  a.hmr = 4, a.bmr = 20, a.d4r = 80, a.drr = 92, a.dir = 20, a.nr = 1;
  return a;
}

// Stator magnets 12 x 4 mm, three per pole, on the iron surface of 110 mm, bore 100 mm.
SmArgs stator_three() {
  SmArgs a;
  a.das = 150, a.hms = 4, a.bms = 12, a.d4s = 110, a.drs = 100, a.ns = 3;
  return a;
}

// ---------------------------------------------------------------------------------------
// The pure layout.

TEST(SurfaceMagnetLayout, StepTable) {
  struct Case {
    float deg, step;
  };
  const Case cases[] = {{0.05f, 0.1f}, {0.1f, 0.2f},  {0.2f, 0.2f}, {0.21f, 0.25f},
                        {0.35f, 0.4f}, {0.44f, 0.4f}, {0.45f, 0.5f}, {0.6f, 1.0f},
                        {1.79f, 1.0f}, {1.8f, 2.0f},  {2.4f, 2.0f}, {2.5f, 3.0f},
                        {3.49f, 3.0f}, {3.5f, 4.0f}};
  for (const Case& c : cases) EXPECT_EQ(sm_step_table(c.deg), c.step) << c.deg;
}

TEST(SurfaceMagnetLayout, DimensionsAndDefaults) {
  struct Case {
    const char* name;
    float d4r, dir, nodedist;
    float r_4r, r_i, f_nd;
  };
  const Case cases[] = {
      {"given", 80, 20, 1.0f, 0.04f, 0.01f, 1.0f},
      {"no iron diameter: Drr/20", 0, 20, 1.0f, 0.0046f, 0.01f, 1.0f},
      {"no inner diameter: a tenth of the iron radius", 80, 0, 1.0f, 0.04f, 0.004f, 1.0f},
      {"node distance 0.1 is taken as 0.3", 80, 20, 0.1f, 0.04f, 0.01f, 0.3f},
      {"node distance 0.11 stays", 80, 20, 0.11f, 0.04f, 0.01f, 0.11f},
      {"node distance 0 is taken as 0.3", 80, 20, 0.0f, 0.04f, 0.01f, 0.3f},
  };
  for (const Case& c : cases) {
    SmArgs a = rotor_one();
    a.d4r = c.d4r, a.dir = c.dir, a.nodedist = c.nodedist;
    const SmDims d = sm_dims(a.par(), TplGpar{}, a.ipar());
    EXPECT_FLOAT_EQ(d.r_4r, c.r_4r) << c.name;
    EXPECT_FLOAT_EQ(d.r_i, c.r_i) << c.name;
    EXPECT_FLOAT_EQ(d.f_nd, c.f_nd) << c.name;
  }
}

TEST(SurfaceMagnetLayout, AirgapStep) {
  struct Case {
    const char* name;
    float drr, airgap;
    SmModelWords words;
    float step_deg;
    const char* text;
    int n_ag, uncapped;
    bool band;
  };
  const float half_degree = 0.5f * 3.1415927f / 180.0f;
  const Case cases[] = {
      // r_ag 40 mm without a mesh height: width 0.00042 m, 0.6016 degrees, tabled 1.
      {"no mesh height at 40 mm", 80, 0.0f, {}, 1.0f, "  1.000", 88, 88, false},
      // 0.7 x 0.344 / 46 mm = 0.30 degrees.
      {"mesh height: own step", 92, 0.344f, {}, 0.25f, "  0.250", 360, 360, true},
      // 0.7 x 0.2 / 100 mm = 0.08 degrees: 900 steps a pole, the layers take 798.
      {"more than 800 steps", 200, 0.2f, {}, 0.1f, "  0.100", 798, 900, true},
      {"a layer built earlier: the stored step", 92, 1.0f, {true, half_degree}, 0.5f,
       "  0.500", 180, 180, false},
      {"no band yet: a stored step is not taken", 92, 1.0f, {false, half_degree}, 1.0f,
       "  1.000", 88, 88, true},
  };
  for (const Case& c : cases) {
    SmArgs a = rotor_one();
    a.drr = c.drr, a.d4r = c.drr - 12.0f, a.airgap = c.airgap;
    SmDims d = sm_dims(a.par(), TplGpar{}, a.ipar());
    const SmStep st = sm_airgap_step(d, c.words);
    EXPECT_FLOAT_EQ(st.step_deg, c.step_deg) << c.name;
    EXPECT_EQ(st.text, c.text) << c.name;
    EXPECT_EQ(st.n_ag, c.n_ag) << c.name;
    EXPECT_FLOAT_EQ(st.stored_step, d.tau / static_cast<float>(c.uncapped)) << c.name;
    EXPECT_EQ(st.build_band, c.band) << c.name;
    EXPECT_EQ(d.h_ag > 0.0f, c.band) << c.name;
  }
}

TEST(SurfaceMagnetLayout, ChecksAndWidthCorrections) {
  struct Case {
    const char* name;
    SmArgs args;
    std::string refusal;
    std::string note;
    int n_r;
  };
  SmArgs at_limit = rotor_one();  // Drr = 0.7 (D4r + 2 hmr) = 70
  at_limit.d4r = 80, at_limit.hmr = 10, at_limit.drr = 70, at_limit.bmr = 10;
  SmArgs below = at_limit;
  below.drr = 69.99f;
  SmArgs das_small = stator_three();
  das_small.das = 140.0f;  // 1.3 (100 + 8) = 140.4
  SmArgs das_zero = rotor_one();
  das_zero.drs = 100.0f;
  SmArgs too_wide = rotor_one();
  too_wide.bmr = 90.0f;  // wider than the chord 80 mm and than tau x 40 mm
  SmArgs fewer = rotor_one();
  fewer.nr = 3, fewer.bmr = 22.0f;  // chord of 30 degrees 21.4 mm: two fit
  SmArgs no_poles = rotor_one();
  no_poles.total = 0;
  SmArgs no_magnets = rotor_one();
  no_magnets.nr = 0;
  SmArgs fine = rotor_one();  // 0.1 degree steps at a node distance of 0.11
  fine.bmr = 30, fine.d4r = 188, fine.drr = 200, fine.airgap = 0.2f, fine.nodedist = 0.11f;
  const Case cases[] = {
      {"Drr at 0.7 (D4r + 2 hmr) passes", at_limit, "", "", 1},
      {"Drr below it", below, std::string(kSmDrrTooSmall), "", 1},
      {"Das below 1.3 (Drs + 2 hms)", das_small, std::string(kSmDasTooSmall), "", 0},
      {"rotor magnets only, Das 0 with a bore", das_zero, std::string(kSmDasTooSmall), "", 1},
      {"rotor magnets only, no stator at all", rotor_one(), "", "", 1},
      {"magnet wider than its chord", too_wide, "", std::string(kSmBmrCorrected), 1},
      {"two of three magnets fit", fewer, "", "", 2},
      {"no poles", no_poles, std::string(kSmNoPoles), "", 1},
      {"no magnets", no_magnets, std::string(kSmNoMagnets), "", 0},
      {"a chain of more than 800 points", fine, std::string(kSmListFull), "", 1},
  };
  for (const Case& c : cases) {
    const SmPlan p = sm_plan(c.args.par(), TplGpar{}, c.args.ipar(), {});
    EXPECT_EQ(p.refusal, c.refusal) << c.name;
    if (!c.refusal.empty()) {
      EXPECT_TRUE(p.ops.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(p.notes.empty() ? std::string() : p.notes.front(), c.note) << c.name;
    EXPECT_EQ(p.d.n_r, c.n_r) << c.name;
    for (const SmOp& o : p.ops) ASSERT_LE(o.r.size(), 800u) << c.name;
  }
  // The corrected width is the chord less 1 mm.
  const SmPlan wide = sm_plan(too_wide.par(), TplGpar{}, too_wide.ipar(), {});
  EXPECT_NEAR(wide.d.b, 0.08f - 0.001f, 1e-6f);
  // A stator magnet without a given iron diameter is checked against the outer radius it
  // then sits on.
  SmArgs stator_wide = stator_three();
  stator_wide.d4s = 0.0f, stator_wide.bms = 130.0f;
  const SmPlan sw = sm_plan(stator_wide.par(), TplGpar{}, stator_wide.ipar(), {});
  ASSERT_EQ(sw.notes.size(), 1u);
  EXPECT_EQ(sw.notes.front(), kSmBmsCorrected);
  EXPECT_EQ(sw.d.n_s, 3);
  EXPECT_FLOAT_EQ(sw.d.r_4s, 0.075f);
}

// ---------------------------------------------------------------------------------------
// The template on the model.

class SurfaceMagnet : public test::TemplateFixture {
 protected:
  SurfaceMagnet() : TemplateFixture("magnet.I7") {}
  void SetUp() override {
    TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
  void restart() {
    fresh();
    control().ndchn_with_nodes = 1;
  }
  int run(const SmArgs& a, float zero_angle = 0.0f) {
    TplPar par = a.par();
    TplGpar gpar{};
    gpar[2] = zero_angle;
    TplIpar ipar = a.ipar();
    int ierr = -7;
    nodechain_ma(par, gpar, ipar, ierr);
    return ierr;
  }
};

// The area of the polygon of the nodes on the circle of radius r between the angles a0 and a1
// (the sector as the mesh sees it).
double circle_polygon(double r, double a0, double a1) {
  std::vector<double> angles;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    if (std::fabs(std::hypot(static_cast<double>(t.x[u]), t.y[u]) - r) > 2e-6) continue;
    double a = std::atan2(static_cast<double>(t.y[u]), t.x[u]);
    if (a < a0 - 1e-4) a += 2.0 * kPi;
    if (a > a1 + 1e-4) continue;
    angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  if (!angles.empty() && a1 - a0 > 2.0 * kPi - 1e-6) angles.push_back(angles.front() + 2.0 * kPi);
  double area = 0.0;
  for (std::size_t i = 1; i < angles.size(); ++i)
    area += 0.5 * r * r * std::sin(angles[i] - angles[i - 1]);
  return area;
}

// Area of the superelement at the point (0 when no element lies there).
double region_area(double r, double angle) {
  const test::MeshRegion m = test::mesh_region_at(static_cast<float>(r * std::cos(angle)),
                                                  static_cast<float>(r * std::sin(angle)));
  return m.se > 0 ? test::se_area(m.se) : 0.0;
}

// No superelement has a subregion or a curve, no element a magnetisation, and every element the
// reluctivity of air.
void expect_no_material() {
  const SeTable& se = db().se_table;
  for (int k = 1; k <= se.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (se.flag[u] != 1) continue;
    EXPECT_EQ(se.srkey[u], 0) << k;
    EXPECT_EQ(se.mcv_typ[u], 0) << k;
  }
  const EleTable& el = db().ele_table;
  float air = -1.0f;
  for (int k = 1; k <= el.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (el.flag[u] != 1) continue;
    if (air < 0.0f) air = el.reluc_1[u];
    EXPECT_EQ(el.reluc_1[u], air) << k;
    EXPECT_EQ(el.mag_1[u], 0.0f) << k;
    EXPECT_EQ(el.mag_2[u], 0.0f) << k;
  }
}

std::string expected_summary(const std::string& step6, int new_elements, int total) {
  return " Airgap mesh width: " + step6 + " [Degr] Elements Model: " +
         io::fmt_string("( I6 )", new_elements) + "  Elements Total:" +
         io::fmt_string("( I6 )", total) + " ";
}

// A magnet: a point inside it (radius, angle from the first pole boundary) and its area.
struct SmMagnetProbe {
  double r, angle, area;
};

// Every closed loop is meshed, the superelements fill the rings of the parts (from the limit
// circle to the outer radius of the air-gap band, as polygons of their nodes), each magnet is
// its own rectangle, nothing has a material, and the summary shows the step.
TEST_F(SurfaceMagnet, PartsAreClosedMeshedAndFillTheirRings) {
  struct Ring {
    double inner, outer;
  };
  struct Case {
    const char* name;
    SmArgs args;
    std::vector<Ring> rings;
    std::vector<SmMagnetProbe> magnets;
    const char* step6;
  };
  const double tau = kPi / 2.0;
  SmArgs gaps = rotor_one();  // three 10 mm magnets per pole with gaps, two poles
  gaps.bmr = 10, gaps.nr = 3, gaps.generated = 2;
  SmArgs touching = rotor_one();  // the air-gap circle through the magnet corners
  touching.bmr = 30, touching.nr = 2, touching.drr = 88;
  const double beta = 2.0 * std::atan2(0.015, 0.04);
  const double r_touch = std::hypot(0.015, 0.044);
  SmArgs fine = rotor_one();  // 0.3 degrees: tabled 0.25
  fine.airgap = 0.344f;
  SmArgs stator = stator_three();
  const double alpha_s = 2.0 * std::atan2(0.006, 0.051);
  SmArgs whole = rotor_one();  // every pole of the machine
  whole.generated = 4;
  SmArgs both = stator_three();  // rotor and stator magnets in one call: the gap stays open
  both.hmr = 4, both.bmr = 20, both.d4r = 80, both.drr = 92, both.dir = 20, both.nr = 1;
  const Case cases[] = {
      {"rotor, one magnet a pole", rotor_one(), {{0.01, 0.047}}, {{0.042, tau / 2, 8e-5}},
       "  1.00"},
      {"rotor, the whole machine: the shaft circle closes and is meshed too",
       whole,
       {{0.0, 0.047}},
       {{0.042, tau / 2, 8e-5}, {0.042, 3.5 * tau, 8e-5}},
       "  1.00"},
      {"rotor and stator in one call",
       both,
       {{0.01, 0.046}, {0.049, 0.075}},
       {{0.042, tau / 2, 8e-5}, {0.053, tau / 2, 4.8e-5}},
       "  1.00"},
      {"rotor, three magnets a pole with gaps",
       gaps,
       {{0.01, 0.047}},
       {{0.042, tau / 2, 4e-5},
        {0.042, tau / 2 - kPi / 6.0, 4e-5},
        {0.042, 1.5 * tau + kPi / 6.0, 4e-5}},
       "  1.00"},
      {"rotor, touching magnets",
       touching,
       {{0.01, r_touch + 0.001}},
       {{0.042, tau / 2 - beta / 2, 1.2e-4}, {0.042, tau / 2 + beta / 2, 1.2e-4}},
       "  1.00"},
      {"rotor, step 0.25 degrees", fine, {{0.01, 0.046344}}, {{0.042, tau / 2, 8e-5}},
       "  0.25"},
      {"stator, three magnets a pole",
       stator,
       {{0.049, 0.075}},
       {{0.053, tau / 2, 4.8e-5}, {0.053, tau / 2 + alpha_s, 4.8e-5}},
       "  1.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    const float pick = grf::view().max_dist;
    ASSERT_EQ(run(c.args), 0);
    EXPECT_EQ(grf::view().max_dist, pick);
    const test::MeshCheck m = test::expect_closed_mesh();
    ASSERT_GT(m.elements, 0);
    const double span = tau * c.args.generated;
    double ring = 0.0;
    for (const Ring& r : c.rings)
      ring += circle_polygon(r.outer, 0.0, span) - circle_polygon(r.inner, 0.0, span);
    EXPECT_NEAR(m.area, ring, 1e-9);
    double se_sum = 0.0;
    for (int k = 1; k <= db().se_table.hwm; ++k)
      if (db().se_table.flag[static_cast<std::size_t>(k)] == 1) se_sum += test::se_area(k);
    EXPECT_NEAR(se_sum, ring, 1e-9);
    for (const SmMagnetProbe& p : c.magnets) EXPECT_NEAR(region_area(p.r, p.angle), p.area, 1e-10);
    expect_no_material();
    const TplPar par = c.args.par();
    for (std::size_t k = 0; k < 14; ++k)
      EXPECT_EQ(state().model.cad_history->slot(2).values[k], par[k]) << k;
    EXPECT_EQ(log->summary, expected_summary(c.step6, get_numel(), get_numel()));
    EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, 100);
    EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, c.args.total == c.args.generated ? 1 : 0);
    EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 1);
  }
}

// The corners of the air gap: a rotor gives 3 and 4 on the outer layer, a stator 1 and 2 on its
// inner layer; the first part builds the layers and keeps the step, a second builds none.
TEST_F(SurfaceMagnet, CornersAndTheSecondPartKeepsTheStep) {
  ASSERT_EQ(run(rotor_one()), 0);
  TplGeomState& tpl = ndchn_state().tpl;
  const AirgapCorners& c = tpl.airgap_corners;
  EXPECT_NEAR(c.px(3), 0.047f, 1e-7f);  // corner 4: start of the outer layer
  EXPECT_NEAR(c.py(3), 0.0f, 1e-7f);
  EXPECT_NEAR(c.px(2), 0.0f, 1e-7f);  // corner 3: its end at a quarter turn
  EXPECT_NEAR(c.py(2), 0.047f, 1e-7f);
  EXPECT_EQ(tpl.airgap_band_flags[0], 1);
  EXPECT_FLOAT_EQ(tpl.airgap_angle_step, (3.1415927f / 2.0f) / 88.0f);
  EXPECT_FLOAT_EQ(tpl.airgap_mesh_width, (3.1415927f / 2.0f) / 88.0f);
  EXPECT_FLOAT_EQ(tpl.airgap_height_ref, 0.001f);
  EXPECT_EQ(tpl.tpl_counts[2], 4);
  EXPECT_EQ(tpl.tpl_counts[3], 1);
  const int rotor_elements = get_numel();
  const int rotor_chains = get_numnc();

  // The stator, with a mesh height of its own: no layers (the band exists), the stored step.
  SmArgs s = stator_three();
  s.airgap = 0.5f;
  ASSERT_EQ(run(s), 0);
  EXPECT_NEAR(c.px(1), 0.05f, 1e-7f);  // corner 2 on the bore itself
  EXPECT_NEAR(c.py(1), 0.0f, 1e-7f);
  EXPECT_NEAR(c.px(0), 0.0f, 1e-7f);
  EXPECT_NEAR(c.py(0), 0.05f, 1e-7f);
  EXPECT_NEAR(c.px(3), 0.047f, 1e-7f);  // the rotor's corners stay
  EXPECT_EQ(test::nodes_on_circle(0.0495), 0);  // no stator layer
  EXPECT_FLOAT_EQ(tpl.airgap_angle_step, (3.1415927f / 2.0f) / 88.0f);
  EXPECT_FLOAT_EQ(tpl.airgap_height_ref, 0.001f);
  const test::MeshCheck m = test::expect_closed_mesh();
  const double tau = kPi / 2.0;
  const double stator_ring = circle_polygon(0.075, 0.0, tau) - circle_polygon(0.05, 0.0, tau);
  const double rotor_ring = circle_polygon(0.047, 0.0, tau) - circle_polygon(0.01, 0.0, tau);
  EXPECT_NEAR(m.area, stator_ring + rotor_ring, 1e-9);
  EXPECT_GT(get_numnc(), rotor_chains);
  EXPECT_EQ(log->summary,
            expected_summary("  1.00", get_numel() - rotor_elements, get_numel()));
}

// One magnet per stator pole: the stator side lays no chain of its own, only the two layers
// inward from the bore with the lines at the sector sides. Alone, without a stator that closes
// them, they end in the open and nothing could be meshed: the template refuses with its text and
// leaves nothing.
TEST_F(SurfaceMagnet, OneMagnetPerStatorPoleWithoutAStatorIsRefused) {
  SmArgs s = stator_three();
  s.ns = 1;
  EXPECT_EQ(run(s), 1);
  EXPECT_TRUE(said(std::string(kSmOpenChains)));
  EXPECT_EQ(test::nodes_on_circle(0.0495), 0);
  EXPECT_EQ(test::nodes_on_circle(0.049), 0);
  EXPECT_EQ(get_numel(), 0);
}

// A script that starts a new machine on a complete one (both parts marked, batch mode) drops
// the mesh and the air-gap words first: the part counts all elements as its own and builds the
// layers again.
TEST_F(SurfaceMagnet, ANewMachineInAScriptStartsAfresh) {
  ASSERT_EQ(run(rotor_one()), 0);
  const int first = get_numel();
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.stator_rotor_present = {3, 3};
  control().batch_mode = 1;
  ASSERT_EQ(run(rotor_one()), 0);
  EXPECT_EQ(get_numel(), first);
  EXPECT_EQ(log->summary, expected_summary("  1.00", first, first));
  // The marks cleared with the machine; the rotor built marks itself.
  EXPECT_EQ(tpl.stator_rotor_present, (std::array<std::int32_t, 2>{0, 3}));
  EXPECT_EQ(tpl.airgap_band_flags[0], 1);
  // Without batch mode the part joins the model: the elements are the first part's.
  tpl.stator_rotor_present = {3, 3};
  control().batch_mode = 0;
  ASSERT_EQ(run(rotor_one()), 0);
  EXPECT_EQ(log->summary, expected_summary("  1.00", 0, first));
}

// A refusal builds nothing, writes no history and leaves the template words and the pick
// distance as they were.
TEST_F(SurfaceMagnet, RefusalsBuildNothing) {
  struct Case {
    const char* name;
    SmArgs args;
    std::string_view message;
  };
  SmArgs below = rotor_one();
  below.d4r = 80, below.hmr = 10, below.drr = 69.99f, below.bmr = 10;
  SmArgs das_small = stator_three();
  das_small.das = 140.0f;
  SmArgs no_poles = rotor_one();
  no_poles.generated = 0;
  SmArgs no_magnets = rotor_one();
  no_magnets.nr = 0;
  SmArgs fine = rotor_one();
  fine.bmr = 30, fine.d4r = 188, fine.drr = 200, fine.airgap = 0.2f, fine.nodedist = 0.11f;
  const Case cases[] = {
      {"Drr too small", below, kSmDrrTooSmall},
      {"Das too small", das_small, kSmDasTooSmall},
      {"no poles to generate", no_poles, kSmNoPoles},
      {"no magnets", no_magnets, kSmNoMagnets},
      {"chain beyond the point list", fine, kSmListFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    TplGeomState& tpl = ndchn_state().tpl;
    tpl.airgap_angle_step = 0.25f;
    tpl.airgap_height_ref = 0.003f;
    const TplGeomState words = tpl;
    const CadParamHistory::Slot history = state().model.cad_history->slot(2);
    const float pick = grf::view().max_dist;
    EXPECT_EQ(run(c.args), 1);
    EXPECT_TRUE(said(std::string(c.message)));
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_TRUE(ndchn_state().tpl == words);
    EXPECT_EQ(grf::view().max_dist, pick);
    EXPECT_TRUE(state().model.cad_history->slot(2) == history);
    EXPECT_TRUE(log->summary.empty());
  }
}

// With node chains as contours only nothing is stored or meshed.
TEST_F(SurfaceMagnet, ContourModeStoresNothing) {
  control().ndchn_with_nodes = 0;
  ASSERT_EQ(run(rotor_one()), 0);
  EXPECT_EQ(get_numnc(), 0);
  EXPECT_EQ(get_numel(), 0);
}

}  // namespace surface_magnet_test
}  // namespace quelm::model
