#include "model/templates/magnets/rotor_pm_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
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
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/magnets/rotor_pm_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace rotor_pm_test {

constexpr double kPi = 3.14159265358979;

// A 4-pole rotor in a bore of 100 mm: magnets 5 mm high under a 1.5 mm bridge, shaft 30 mm.
// The old lists (ROTOR_1PM, ROTOR_3PM) and the new ones (ROTOR_11PM, ROTOR_31PM) of the same
// rotor.
struct RpmCall {
  int variant = kRotorPm1;
  TplPar par{100.0f, 5.0f, 3.0f, 1.0f, 1.0f, 1.5f, 0.5f, 2.0f, 0.0f, 30.0f,
             50.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  TplGpar gpar{0.0f, 0.0f, 0.0f};
  TplIpar ipar{4, 1};
  int ierr = -5;

  explicit RpmCall(int v = kRotorPm1) : variant(v) {
    if (v == kRotorPm11 || v == kRotorPm31) {
      // DA HM B3 H1 D2 D4 DELTA D3 AMPLCOS DI DL H2 B2 H4 (B1)
      par = {100.0f, 5.0f, 1.0f, 1.0f, 1.5f, 1.5f, 0.5f, 2.0f, 0.0f, 30.0f,
             50.0f, 0.0f, 0.0f, 0.0f, v == kRotorPm31 ? 3.0f : 0.0f};
    }
  }
  void set(int k, float v) { par.at(static_cast<std::size_t>(k - 1)) = v; }
  RpmDims dims() const { return rpm_dims(par, gpar, ipar, variant); }
  void run() { nodechain_rotor_pm(par, gpar, ipar, variant, ierr); }
};

double shoelace(std::initializer_list<RpmPoint> pts) {
  std::vector<RpmPoint> v(pts);
  double a = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const RpmPoint p = v[i], q = v[(i + 1) % v.size()];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return std::fabs(a) / 2.0;
}

// A call of the rotor variant with nodes on its chains, an air gap of 1.5 mm and the entries
// `changes` (entry number, value).
RpmCall drawn_rotor(int variant, const std::vector<std::pair<int, float>>& changes) {
  control().ndchn_with_nodes = 1;
  RpmCall call(variant);
  call.set(7, 1.5f);
  for (const auto& [k, v] : changes) call.set(k, v);
  return call;
}

// The areas of one pole the dimensions give: all inside its outer contour (the shaft is taken
// off by the caller), the magnets and the air (pockets, flux barriers, cooling channels).
struct PoleAreas {
  double whole = 0.0, magnets = 0.0, air = 0.0;
};

PoleAreas pole_areas(const RpmDims& d) {
  RpmLayout L = rpm_geometry(d);
  rpm_chains(d, L.dag, L);
  const auto& P = L.p;
  PoleAreas a;
  if (L.contour_r.empty()) {
    a.whole = L.h * static_cast<double>(L.ro) * L.ro;
  } else {
    for (std::size_t k = 0; k + 1 < L.contour_r.size(); ++k) {
      a.whole += 0.5 * L.contour_r[k] * L.contour_r[k + 1] *
                 std::sin(L.contour_t[k + 1] - L.contour_t[k]);
    }
  }
  const double top = L.u + d.hm + d.d3;
  if (d.magnets == 1) {
    a.magnets = 2.0 * L.vb * d.hm;
    a.air = 2.0 * L.vb * d.d3;
  } else {
    a.magnets = 2.0 * (L.vb - d.b1) * d.hm;
    a.air = 2.0 * (L.vb - d.b1) * d.d3 + 2.0 * (top - L.w) * (d.b1 - L.f);
  }
  a.air += 2.0 * shoelace({P[6], P[7], P[11], P[12], P[42], P[43]});
  if (L.channels) {
    const double hb = std::fabs(d.h2);
    a.air += hb * (d.b2 + hb * L.s);
    if (L.two_channels) {
      const double b2 = d.b2 / 2.0 - d.h4 * L.s;
      a.air += L.l2 * (2.0 * b2 - L.l2 * L.s);
    }
  }
  return a;
}

// Areas of the built model by subregion colour (15 iron, 1 and 2 the magnet groups, -1 air)
// and the subregions of each colour.
struct BuiltAreas {
  std::map<int, double> area;
  std::map<int, std::set<int>> subregions;
};

BuiltAreas built_areas() {
  BuiltAreas b;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    int type = 0;
    b.area[e.colour] += test::element_area(test::corners_of(e.k, type));
    const int se = db().ele_table.sekey[static_cast<std::size_t>(e.k)];
    b.subregions[e.colour].insert(db().se_table.srkey[static_cast<std::size_t>(se)]);
  }
  return b;
}

// The second cooling channel: H3 high in the old lists; in the new lists as large as the first
// (both trapezoids under one line of slope sin h through the first channel's corner), or as high
// as the first when no such height exists.
TEST(RotorPmLayout, TheSecondChannelTakesH3OrTheAreaOfTheFirst) {
  struct Case {
    int variant;
    std::vector<std::pair<int, float>> changes;
    bool equal_area;
    float l2_mm;  // expected height when not by area
  };
  const Case cases[] = {
      {kRotorPm1, {{12, 3.0f}, {13, 2.0f}, {14, 6.0f}, {15, 2.0f}}, false, 2.0f},
      {kRotorPm3, {{12, -3.0f}, {13, 1.5f}, {14, 6.0f}, {15, 2.0f}}, false, 1.5f},
      {kRotorPm11, {{12, -2.0f}, {13, 10.0f}, {14, 1.0f}}, true, 0.0f},
      {kRotorPm31, {{12, -1.0f}, {13, 8.0f}, {14, 1.0f}}, true, 0.0f},
      {kRotorPm11, {{12, -3.0f}, {13, 6.0f}, {14, 2.0f}}, false, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l2_mm);
    RpmCall call(c.variant);
    for (const auto& [k, v] : c.changes) call.set(k, v);
    const RpmDims d = call.dims();
    const RpmLayout L = rpm_geometry(d);
    ASSERT_TRUE(L.two_channels);
    const double hb = std::fabs(d.h2), b2 = d.b2 / 2.0 - d.h4 * L.s;
    if (c.equal_area) {
      const double first = hb * (d.b2 + hb * L.s);
      const double second = L.l2 * (2.0 * b2 - L.l2 * L.s);
      EXPECT_NEAR(second, first, 1e-4 * first);
    } else {
      EXPECT_FLOAT_EQ(L.l2, 0.001f * c.l2_mm);
    }
    // The upper sides of both channels lie on one line through P27 of slope sin h.
    const auto& P = L.p;
    for (const int k : {28, 31, 32}) {
      EXPECT_NEAR((P[k].y - P[27].y) / (P[k].x - P[27].x), L.s, 1e-4);
    }
  }
}

// The air-gap step: two thirds of the air gap (3 mm when none is given) as an angle at the
// radius R, on the table of steps; the node distance is that step at R.
TEST(RotorPmLayout, TheAirGapStepFollowsTheAirGap) {
  struct Case {
    float delta_mm;
    float step_deg;
  };
  const Case cases[] = {{0.0f, 1.0f}, {0.5f, 0.25f}, {0.2f, 0.1f}, {1.5f, 1.0f},
                        {4.0f, 2.0f}, {6.0f, 3.0f}, {10.0f, 5.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta_mm);
    RpmCall call;
    call.set(7, c.delta_mm);
    const RpmLayout L = rpm_geometry(call.dims());
    EXPECT_FLOAT_EQ(L.step_deg, c.step_deg);
    EXPECT_NEAR(L.dag, c.step_deg * kPi / 180.0 * 0.05, 1e-8);
    EXPECT_FLOAT_EQ(L.ro, 0.05f - (c.delta_mm == 0.0f ? 0.003f : 0.001f * c.delta_mm));
  }
}

class RotorPm : public test::TemplateFixture {
 protected:
  RotorPm() : test::TemplateFixture("rotorpm.I7") {}
  void SetUp() override {
    test::TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
};

// Every variant and construction builds a closed, conforming rotor that fills its outline:
// the magnets have the area of the flat magnets, the air that of the pockets, barriers and
// channels, the rest is iron in one subregion; each polarity has one magnet subregion. The
// rotors have an air gap of 1.5 mm unless the case sets its own: the outline does not need the
// fine air-gap step of a narrower gap.
TEST_F(RotorPm, EachConstructionFillsItsOutline) {
  struct Case {
    const char* name;
    int variant;
    std::vector<std::pair<int, float>> changes;
    int generated;
    bool channels, two_channels;
  };
  const Case cases[] = {
      {"1PM plain", kRotorPm1, {}, 1, false, false},
      {"1PM, H2 without H4: no channel", kRotorPm1, {{12, 3.0f}, {14, 6.0f}}, 1, false, false},
      {"1PM one channel, two poles", kRotorPm1, {{12, 3.0f}, {14, 6.0f}, {15, 2.0f}}, 2, true,
       false},
      {"1PM two channels (H3 > 0)", kRotorPm1,
       {{12, 3.0f}, {13, 2.0f}, {14, 6.0f}, {15, 2.0f}}, 1, true, true},
      {"1PM cosine contour", kRotorPm1, {{9, 1.0f}}, 1, false, false},
      {"1PM negative entries taken by size", kRotorPm1, {{2, -5.0f}, {8, -2.0f}}, 1, false,
       false},
      {"3PM three magnets, full rotor", kRotorPm3, {}, 4, false, false},
      {"3PM three magnets, one channel", kRotorPm3, {{12, 3.0f}, {14, 6.0f}, {15, 2.0f}}, 1,
       true, false},
      {"11PM plain, three poles", kRotorPm11, {}, 3, false, false},
      {"11PM two channels of one area", kRotorPm11, {{12, -2.0f}, {13, 10.0f}, {14, 1.0f}}, 1,
       true, true},
      {"11PM inverse-sine contour", kRotorPm11, {{9, -1.0f}}, 1, false, false},
      {"11PM cosine contour, coarse air gap", kRotorPm11, {{9, 1.0f}, {7, 10.0f}}, 1, false,
       false},
      {"11PM no web foot (B3 = 0)", kRotorPm11, {{3, 0.0f}}, 1, false, false},
      {"31PM three magnets, cosine contour", kRotorPm31, {{9, 1.0f}}, 2, false, false},
      {"31PM three magnets, no air gap given", kRotorPm31, {{7, 0.0f}}, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    RpmCall call = drawn_rotor(c.variant, c.changes);
    call.ipar[1] = c.generated;
    const RpmDims d = call.dims();
    const RpmLayout lay = rpm_geometry(d);
    EXPECT_EQ(lay.channels, c.channels);
    EXPECT_EQ(lay.two_channels, c.two_channels);
    call.run();
    ASSERT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
    const PoleAreas pole = pole_areas(d);
    const double n = c.generated;
    // The shaft circle is a polygon through its nodes.
    const double ri = d.di / 2.0, sector = 2.0 * kPi / d.poles * n;
    const int shaft_nodes = test::nodes_on_circle(ri);
    ASSERT_GE(shaft_nodes, 3);
    const int sides = c.generated == d.poles ? shaft_nodes : shaft_nodes - 1;
    const double shaft = 0.5 * ri * ri * std::sin(sector / sides) * sides;
    const double whole = n * pole.whole - shaft;
    const test::MeshCheck m = test::expect_closed_mesh();
    EXPECT_NEAR(m.area, whole, 2e-3 * whole);
    const BuiltAreas b = built_areas();
    const double magnets = b.area.count(1) ? b.area.at(1) : 0.0;
    const double magnets2 = b.area.count(2) ? b.area.at(2) : 0.0;
    EXPECT_NEAR(magnets + magnets2, n * pole.magnets, 1e-3 * n * pole.magnets);
    const double air = b.area.count(-1) ? b.area.at(-1) : 0.0;
    EXPECT_NEAR(air, n * pole.air, 2e-3 * n * pole.air);
    EXPECT_NEAR(b.area.at(15), m.area - n * (pole.magnets + pole.air), 2e-3 * m.area);
    EXPECT_EQ(b.subregions.at(1).size(), 1u);
    EXPECT_EQ(b.subregions.count(2), c.generated > 1 ? 1u : 0u);
    EXPECT_EQ(b.subregions.at(15).size(), 1u);
  }
}

// The poles alternate: n_g = 4 puts the first polarity (colour 1, magnetised outwards along
// the pole axis) at gpar(3) + h and + 5h, the second (colour 2, inwards) at + 3h and + 7h.
// The words for the join and the calculations: the machine's poles, the air-gap node distance,
// the rotor corners at Ro for the stator-rotor join, the reference entries, the period kind.
TEST_F(RotorPm, PolesAlternateAndTheJoinWordsAreLeft) {
  struct Case {
    int poles, generated;
    float ref_deg;
  };
  const Case cases[] = {{8, 4, 10.0f}, {4, 1, 0.0f}, {8, 3, -20.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generated);
    fresh();
    control().ndchn_with_nodes = 1;
    RpmCall call(kRotorPm11);
    call.set(7, 1.5f);
    call.ipar = {c.poles, c.generated};
    call.gpar[2] = c.ref_deg;
    const float pick = grf::view().max_dist;
    call.run();
    ASSERT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
    EXPECT_EQ(grf::view().max_dist, pick);
    const double h = kPi / c.poles, ref = c.ref_deg * kPi / 180.0;
    // Every magnet element lies in the pole whose axis is nearest; its group alternates.
    int seen1 = 0, seen2 = 0;
    for (const test::SubregionElement& e : test::subregion_elements()) {
      if (e.colour != 1 && e.colour != 2) continue;
      const double a = std::atan2(e.cy, e.cx) - ref;
      const double pole = std::floor(std::remainder(a - h, 2.0 * kPi) / (2.0 * h) + 0.5);
      const int k = static_cast<int>(pole);
      ASSERT_GE(k, 0);
      ASSERT_LT(k, c.generated);
      const double axis = ref + h + 2.0 * h * k;
      EXPECT_EQ(e.colour, k % 2 == 0 ? 1 : 2);
      const double outwards = k % 2 == 0 ? axis : axis + kPi;
      EXPECT_NEAR(std::remainder(e.magnet_angle - outwards, 2.0 * kPi), 0.0, 1e-4);
      (k % 2 == 0 ? seen1 : seen2)++;
    }
    EXPECT_GT(seen1, 0);
    EXPECT_EQ(seen2 > 0, c.generated > 1);

    const RpmLayout lay = rpm_geometry(call.dims());
    const MachineParam& machine = *state().base.machine;
    EXPECT_EQ(machine.num_pol_pair, c.poles / 2);
    EXPECT_EQ(machine.npols_gen, c.generated);
    const TplGeomState& tpl = ndchn_state().tpl;
    EXPECT_FLOAT_EQ(tpl.airgap_mesh_width, lay.dag);
    EXPECT_EQ(tpl.period_bcond_kind, c.generated % 2 != 0 ? 3 : 4);
    EXPECT_EQ(tpl.tpl_done_flag, 1);
    EXPECT_FLOAT_EQ(tpl.tpl_radii[0], 0.015f);
    EXPECT_FLOAT_EQ(tpl.tpl_radii[1], 0.05f);
    // Rotor air-gap pair: the outer corner at the end of the sector, then at its start.
    const double end = ref + 2.0 * h * c.generated;
    const AirgapCorners& ag = tpl.airgap_corners;
    EXPECT_NEAR(ag.px(2), lay.ro * std::cos(end), 2e-6);
    EXPECT_NEAR(ag.py(2), lay.ro * std::sin(end), 2e-6);
    EXPECT_NEAR(ag.px(3), lay.ro * std::cos(ref), 2e-6);
    EXPECT_NEAR(ag.py(3), lay.ro * std::sin(ref), 2e-6);
    // Reference entries: the pole shoe (iron), the magnet groups; the second only with poles.
    const SrRefTable& refs = tpl.sr_ref_table;
    EXPECT_EQ(refs.entry(3).kind, 4);
    EXPECT_EQ(refs.entry(3).code, 6);
    EXPECT_GT(refs.entry(3).sr_key, 0);
    EXPECT_NEAR(std::atan2(refs.entry(3).y, refs.entry(3).x), ref + h, 1e-5);
    EXPECT_EQ(refs.entry(5).kind, 1);
    EXPECT_GT(refs.entry(5).sr_key, 0);
    const int last = c.generated > 1 ? 6 : 5;
    EXPECT_EQ(refs.counts[0], last);
    EXPECT_EQ(refs.entry(6).kind, c.generated > 1 ? 2 : 0);
  }
}

// Dimensions that cannot be built are refused before anything is laid: the message, ierr 1,
// the model, the template words and the pick distance as they were.
TEST_F(RotorPm, RefusalsLeaveTheModelAsItWas) {
  struct Case {
    const char* message;
    int variant;
    std::vector<std::pair<int, float>> changes;
    TplIpar ipar;
  };
  const Case cases[] = {
      {kRotorPmOddPoles, kRotorPm1, {}, {5, 1}},
      {kRotorPmNoPoles, kRotorPm1, {}, {0, 1}},
      {kRotorPmNoPoles, kRotorPm11, {}, {4, 0}},
      {kRotorPmWebD2, kRotorPm3, {{6, 3.5f}}, {4, 1}},
      {kRotorPmWebD4, kRotorPm31, {{6, 3.5f}}, {4, 1}},
      {kRotorPmContour, kRotorPm11, {{9, -25.0f}}, {4, 1}},
      {kRotorPmWeb, kRotorPm11, {{6, 0.0f}}, {4, 1}},
      {kRotorPmMagnetWidth, kRotorPm11, {{2, 70.0f}}, {4, 1}},
      {kRotorPmPocket, kRotorPm1, {{8, 0.1f}, {2, 1.5f}}, {4, 1}},
      {kRotorPmShaft, kRotorPm1, {{10, 70.0f}}, {4, 1}},
      {kRotorPmChannel, kRotorPm1, {{11, 70.0f}, {12, 3.0f}, {14, 6.0f}, {15, 2.0f}}, {4, 1}},
      {kRotorPmChannel, kRotorPm11, {{12, -3.0f}, {13, 6.0f}, {14, 2.0f}}, {4, 1}},
  };
  // A first rotor the refused call must not touch.
  RpmCall first;
  first.set(7, 1.5f);
  first.run();
  ASSERT_EQ(first.ierr, 0);
  const test::ModelPrint before = test::model_print();
  const TplGeomState words = ndchn_state().tpl;
  const float pick = grf::view().max_dist;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    messages.clear();
    RpmCall call(c.variant);
    for (const auto& [k, v] : c.changes) call.set(k, v);
    call.ipar = c.ipar;
    call.run();
    EXPECT_EQ(call.ierr, 1);
    EXPECT_TRUE(said(c.message)) << ::testing::PrintToString(messages);
    EXPECT_EQ(test::model_print(), before);
    EXPECT_EQ(ndchn_state().tpl, words);
    EXPECT_EQ(grf::view().max_dist, pick);
  }
}

// A copy round the machine that fails (here: the element capacity) leaves the model as it was
// and reports the failure.
TEST_F(RotorPm, AFailedCopyPutsTheModelBack) {
  const test::ModelPrint before = test::model_print();
  const TplGeomState words = ndchn_state().tpl;
  RpmCall call(kRotorPm3);
  call.set(1, 200.0f);  // a rotor of 200 mm: four poles do not fit the element table
  call.ipar = {4, 4};
  call.run();
  EXPECT_EQ(call.ierr, 1);
  EXPECT_TRUE(said(kRotorPmCopyFailed)) << ::testing::PrintToString(messages);
  EXPECT_EQ(test::model_print(), before);
  EXPECT_EQ(ndchn_state().tpl, words);
}

// A mesh that cannot be made (here a stray open chain inside the pole) reports the failure and
// puts the model back as it was, the stray chain included.
TEST_F(RotorPm, AFailedMeshPutsTheModelBack) {
  float x2 = 0.021f, y2 = 0.022f;
  ndchn_line(0.02f, 0.02f, x2, y2, 3, 0.0f);
  const test::ModelPrint before = test::model_print();
  const TplGeomState words = ndchn_state().tpl;
  RpmCall call;
  call.set(7, 1.5f);
  call.run();
  EXPECT_EQ(call.ierr, 1);
  EXPECT_TRUE(said(kRotorPmMeshFailed)) << ::testing::PrintToString(messages);
  EXPECT_EQ(test::model_print(), before);
  EXPECT_EQ(ndchn_state().tpl, words);
}

// Contour mode draws the outline only: no chain, element or template word is stored.
TEST_F(RotorPm, ContourModeStoresNothing) {
  control().ndchn_with_nodes = 0;
  const test::ModelPrint before = test::model_print();
  RpmCall call(kRotorPm31);
  call.set(9, 1.0f);
  call.ipar = {4, 2};
  call.run();
  EXPECT_EQ(call.ierr, 0);
  EXPECT_EQ(test::model_print(), before);
  EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 0);
}

// Nodes of the model on the straight piece from a to b (within 1e-6 m).
int nodes_on_piece(RpmPoint a, RpmPoint b) {
  const NodTable& t = db().nod_table;
  const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const double px = t.x[u] - a.x, py = t.y[u] - a.y;
    const double along = (px * dx + py * dy) / len, off = (px * dy - py * dx) / len;
    if (std::fabs(off) <= 1e-6 && along >= -1e-6 && along <= len + 1e-6) ++n;
  }
  return n;
}

// With cooling channels the shaft arc of a half pole (DI/2, from the pole axis to the pole
// edge) takes its nodes from the boundary of the yoke below the innermost channel: the
// channel's inner side on the axis (P33-P32, none for one channel) and its side to the pole
// edge (P27-P35 for one channel, P32-P37 for two). The arc lies at DI/2 from the axis to the
// edge, every node one angular step from the next. Before, the arc took the air-gap rule of
// the graded chain's last step: 6 nodes per half pole where the one-channel rotor's side has 7.
TEST_F(RotorPm, WithChannelsTheShaftArcTakesTheNodesOfTheYokeBelowThem) {
  struct Case {
    const char* name;
    int variant;
    std::vector<std::pair<int, float>> changes;
  };
  const Case cases[] = {
      {"1PM one channel", kRotorPm1, {{12, 3.0f}, {14, 6.0f}, {15, 2.0f}}},
      {"1PM two channels (H3 > 0)", kRotorPm1, {{12, 3.0f}, {13, 2.0f}, {14, 6.0f}, {15, 2.0f}}},
      {"11PM two channels of one area", kRotorPm11, {{12, -2.0f}, {13, 10.0f}, {14, 1.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    RpmCall call = drawn_rotor(c.variant, c.changes);
    call.run();
    ASSERT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
    const RpmDims d = call.dims();
    const RpmLayout lay = rpm_geometry(d);
    ASSERT_TRUE(lay.channels);
    auto turned = [&](std::size_t i) {
      const RpmPoint q = lay.p[i];
      const float cs = std::cos(lay.theta), sn = std::sin(lay.theta);
      return RpmPoint{q.x * cs - q.y * sn, q.x * sn + q.y * cs};
    };
    const int below = lay.two_channels
                          ? nodes_on_piece(turned(kRpmChannel2InnerAxis), turned(kRpmChannel2InnerSide)) +
                                nodes_on_piece(turned(kRpmChannel2InnerSide), turned(kRpmEdgeChannelLast)) - 1
                          : nodes_on_piece(turned(kRpmChannelLast), turned(kRpmEdgeChannelLast));
    ASSERT_GE(below, 3);
    // One pole: the two half arcs share the node on the axis.
    const double ri = d.di / 2.0;
    EXPECT_EQ(test::nodes_on_circle(ri), 2 * below - 1);
    std::vector<double> angles;
    const NodTable& t = db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] == 1 && std::fabs(std::hypot(static_cast<double>(t.x[u]), t.y[u]) - ri) <= 1e-6)
        angles.push_back(std::atan2(static_cast<double>(t.y[u]), t.x[u]));
    }
    std::sort(angles.begin(), angles.end());
    ASSERT_EQ(angles.size(), static_cast<std::size_t>(2 * below - 1));
    const double step = 2.0 * lay.h / static_cast<double>(angles.size() - 1);
    for (std::size_t i = 0; i < angles.size(); ++i)
      EXPECT_NEAR(angles[i], static_cast<double>(i) * step, 1e-5) << i;
  }
}

}  // namespace rotor_pm_test
}  // namespace quelm::model
