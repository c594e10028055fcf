#include "model/templates/unsym_slot_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_state.h"
#include "model/templates/template_fixture.h"
#include "model/templates/unsym_slot_layout.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {
namespace unsym_slot_test {

constexpr double kUsDeg = kPiDouble / 180.0;

// 36 slots on a 120 mm air-gap diameter (slot pitch 10 degrees): teeth of 3 and 4 mm, a 12 mm
// deep slot with rounded corners, a 2.5 mm opening at the head of the B2 tooth, 1 mm air gap.
// par(1) = 200 makes it a stator, 40 a rotor.
struct UsCall {
  TplPar par{200, 120, 12, 1, 3, 2.5f, 1.2f, 1, 1, 2.5f, 3, 4, 2.5f, 1, 1};
  TplGpar gpar{};
  TplIpar ipar{36, 1};
  int ierr = -5;

  double ry() const { return par[0] / 2000.0; }
  double rg() const { return par[1] / 2000.0; }
  bool stator() const { return par[0] > par[1]; }
  double g() const { return stator() ? -1.0 : 1.0; }
  double ag() const { return std::fabs(par[14]) / 1000.0; }
  double tau() const { return 2.0 * kPiDouble / ipar[0]; }
  // A point at radius r (m) and model angle a (rad).
  static std::pair<double, double> at(double r, double a) {
    return {r * std::cos(a), r * std::sin(a)};
  }
  // The ring sector of the generated part, band included: its area.
  double part_area(bool band = true) const {
    const double r_gap = band ? rg() + g() * ag() : rg();
    const double a = 2.0 * ipar[1] * tau();
    return 0.5 * a * std::fabs(ry() * ry() - r_gap * r_gap);
  }
  void run() { nodechain_r7(par, gpar, ipar, ierr); }
};

// Nodes on the circle of radius r (within 1e-6 m).
int us_nodes_on_circle(double r) {
  const NodTable& t = db().nod_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] == 1 && std::fabs(std::hypot(static_cast<double>(t.x[u]), t.y[u]) - r) < 1e-6)
      ++n;
  }
  return n;
}

// The smallest and the largest polar radius and angle of the live nodes.
struct UsNodeSpan {
  double r_min = 1e9, r_max = 0.0, a_min = 1e9, a_max = -1e9;
};
UsNodeSpan us_node_span() {
  UsNodeSpan s;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const double r = std::hypot(static_cast<double>(t.x[u]), t.y[u]);
    const double a = std::atan2(static_cast<double>(t.y[u]), t.x[u]);
    s.r_min = std::min(s.r_min, r);
    s.r_max = std::max(s.r_max, r);
    s.a_min = std::min(s.a_min, a);
    s.a_max = std::max(s.a_max, a);
  }
  return s;
}

test::MeshRegion us_region_at(double r, double a) {
  const auto [x, y] = UsCall::at(r, a);
  return test::mesh_region_at(static_cast<float>(x), static_cast<float>(y));
}

class UnsymSlot : public test::TemplateFixture {};

// The side follows from the two diameters: the larger yoke diameter builds a stator outside the
// air gap, the smaller a rotor inside it, with the slot turned towards the yoke. Teeth and yoke
// are one iron subregion; the slots, the openings and the band are meshed without one.
TEST_F(UnsymSlot, TheDiametersMakeAStatorOrARotor) {
  struct Case {
    float d;
    bool stator;
    int history_slot;  // a stator's record goes to slot 2, a rotor's to slot 1
  } cases[] = {{200.0f, true, 2}, {40.0f, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    fresh();
    UsCall call;
    call.par[0] = c.d;
    call.run();
    ASSERT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
    test::expect_sound_mesh(call.part_area(), 2e-3);
    const UsNodeSpan span = us_node_span();
    // The band lies on the air-gap side: inside the bore of a stator, outside a rotor.
    EXPECT_NEAR(span.r_min, c.stator ? call.rg() - call.ag() : call.ry(), 1e-6);
    EXPECT_NEAR(span.r_max, c.stator ? call.ry() : call.rg() + call.ag(), 1e-6);
    const auto& tpl = ndchn_state().tpl;
    EXPECT_EQ(tpl.stator_rotor_present[c.stator ? 0 : 1], 3);
    EXPECT_EQ(tpl.stator_rotor_present[c.stator ? 1 : 0], 0);
    const CadParamHistory::Slot& h = state().model.cad_history->slot(c.history_slot);
    EXPECT_EQ(h.values[0], c.d);
    EXPECT_EQ(h.values[1], 120.0f);
    EXPECT_EQ(state().model.cad_history->slot(3 - c.history_slot).values[0], 0.0f);
    // Probes half-way down the slot of the first pitch (between the B2 tooth at 0 degrees and
    // the B1 tooth at 10 degrees), in the B1 tooth, in the yoke and in the band.
    const double mid = call.rg() - call.g() * 0.006;
    const test::MeshRegion slot = us_region_at(mid, 5.0 * kUsDeg);
    const test::MeshRegion mirrored_slot = us_region_at(mid, 15.0 * kUsDeg);
    const test::MeshRegion tooth = us_region_at(mid, 10.0 * kUsDeg);
    const test::MeshRegion b2_tooth = us_region_at(mid, 0.2 * kUsDeg);
    const test::MeshRegion yoke =
        us_region_at((call.rg() - call.g() * 0.012 + call.ry()) / 2.0, 5.0 * kUsDeg);
    const test::MeshRegion band = us_region_at(call.rg() + call.g() * 0.0005, 5.0 * kUsDeg);
    for (const test::MeshRegion* air : {&slot, &mirrored_slot, &band}) {
      EXPECT_GT(air->se, 0);
      EXPECT_EQ(air->sr, 0);
    }
    EXPECT_GT(tooth.sr, 0);
    EXPECT_EQ(tooth.sr_colour, 2);
    EXPECT_NEAR(tooth.reluc, 1e-3f, 1e-6f);
    EXPECT_EQ(b2_tooth.sr, tooth.sr);
    EXPECT_EQ(yoke.sr, tooth.sr);
    // The coil point lies in the first slot.
    const CoilRefPoints& refs = windings().coil_ref_points;
    const test::MeshRegion coil = test::mesh_region_at(refs.x[0], refs.y[0]);
    EXPECT_EQ(coil.se, slot.se);
    EXPECT_FLOAT_EQ(state().base.machine->fc_radius,
                    static_cast<float>(call.rg() + 0.75 * call.g() * call.ag()));
    EXPECT_EQ(tpl.tpl_done_flag, 1);
    EXPECT_NE(log->summary.find("Elements Model:"), std::string::npos);
  }
}

// One two-slot sector of 20 degrees for Q = 36, K = 1; K sectors are K copies of it, up to the
// full circle at K = Q / 2. The two slots of a sector are mirror images: equal areas.
TEST_F(UnsymSlot, SectorsOfTwoSlotsCopiedRoundTheAxis) {
  struct Case {
    int k;
    bool full;
  } cases[] = {{1, false}, {3, false}, {18, true}};
  int sector_elements = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    fresh();
    UsCall call;
    call.ipar[1] = c.k;
    call.run();
    ASSERT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
    const test::MeshCheck m = test::check_whole_mesh();
    EXPECT_EQ(m.inverted + m.overused + m.open_inside, 0);
    EXPECT_NEAR(m.area, call.part_area(), 2e-3 * call.part_area());
    if (c.k == 1) sector_elements = m.elements;
    EXPECT_EQ(m.elements, c.k * sector_elements);
    EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, c.full ? 1 : 0);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[0], 36);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[1], c.k);
    // An air-gap step of 0.5 degrees gives 20 intervals a slot pitch on the bore.
    EXPECT_EQ(us_nodes_on_circle(call.rg()), c.full ? 2 * 18 * 20 : 2 * c.k * 20 + 1);
    if (c.k == 1) {
      const UsNodeSpan span = us_node_span();
      EXPECT_NEAR(span.a_min, 0.0, 1e-6);
      EXPECT_NEAR(span.a_max, 20.0 * kUsDeg, 1e-6);
      // Slot and opening of each half, away from the band.
      double area[2] = {0.0, 0.0};
      for (const test::SubregionElement& e : test::subregion_elements()) {
        if (!e.name.empty() || std::hypot(e.cx, e.cy) < call.rg()) continue;
        area[std::atan2(e.cy, e.cx) < 10.0 * kUsDeg ? 0 : 1] += [&] {
          int type = 0;
          return test::element_area(test::corners_of(e.k, type));
        }();
      }
      EXPECT_GT(area[0], 20e-6);
      EXPECT_NEAR(area[0], area[1], 1e-3 * area[0]);
    }
    if (c.k == 3) {
      // The corners of the generated part lie at 0 and 60 degrees.
      const AirgapCorners& corners = ndchn_state().tpl.airgap_corners;
      std::set<long> angles;
      for (int i = 0; i < 2; ++i)
        angles.insert(std::lround(std::atan2(corners.py(i), corners.px(i)) / kUsDeg));
      EXPECT_EQ(angles, (std::set<long>{0, 60}));
    }
  }
}

// Slot shapes at the limits of the rules: each still gives a closed part covering its ring
// sector exactly once.
TEST_F(UnsymSlot, EachSlotShapeIsAClosedPart) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entry (1-based), value
  } cases[] = {
      {"top corners below 1 % of the radius are sharp", {{8, 0.5f}}},
      {"no bottom fillets", {{9, 0.0f}}},
      {"opening wider than the pitch", {{10, 30.0f}}},
      {"B2 head no wider than the tooth", {{13, 1.0f}}},
      {"deep B1 wall top: straight underside", {{4, 2.0f}, {6, 8.0f}, {5, 5.0f}, {7, 2.0f}}},
      {"coarse node distance", {{14, 3.0f}}},
      {"no band for a negative air gap", {{15, -1.0f}}},
  };
  for (float d : {200.0f, 40.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (d > 100.0f ? ", stator" : ", rotor"));
      fresh();
      UsCall call;
      call.par[0] = d;
      call.ipar[1] = 2;
      for (const auto& [i, v] : c.changes) call.par.at(static_cast<std::size_t>(i - 1)) = v;
      call.run();
      ASSERT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
      test::expect_sound_mesh(call.part_area(call.par[14] > 0.0f), 2e-3);
    }
  }
}

// A refusal writes its text, sets ierr to 1 and leaves the model as it was: no chain, no
// history entry, the pick distance restored. The slot's own checks name the template (they
// named nothing).
TEST_F(UnsymSlot, RefusalsLeaveTheModelAsItWas) {
  struct Case {
    std::vector<std::pair<int, float>> changes;  // par entry (1-based), value
    int q, k;
    const char* text;
  } cases[] = {
      {{{3, -1.0f}}, 36, 1, " STATOR_7: H_HIGHT .LT. 0.0 "},
      {{{14, 0.0f}}, 36, 1, " STATOR_7: NODEDIST .LE. 0.0 "},
      {{}, 36, 19, " STATOR_7: NUM_SL_GEN .GT. TOT_NUM_SL/2: the copies would overlap "},
      {{{10, 0.0f}}, 36, 1, " STATOR_7: SLOT_WIDTH .LE. 0.0: the slot has no opening "},
      {{{3, 45.0f}}, 36, 1, " STATOR_7: Slot bottom beyond the yoke: H too large "},
      {{{1, 40.0f}, {11, 8.0f}, {12, 9.0f}}, 36, 1, " STATOR_7: Tooth widths B1, B2 too large "},
      {{{11, 8.0f}, {12, 9.0f}}, 36, 1, " STATOR_7: Slot opening over the B1 tooth: SW or B3 too large "},
      {{{6, 13.0f}}, 36, 1, " STATOR_7: Slot wall without length: H2, H3 or R1 too large "},
      {{{5, 12.0f}}, 36, 1, " STATOR_7: Slot wall without length: H2, H3 or R1 too large "},
      {{}, 0, 1, " Number of slots not defined "},
      {{}, 36, 0, " Number of slots not defined "},
      {{{1, 0.0f}, {2, 0.0f}}, 36, 1, " Radius at the air gap too small "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fresh();
    grf::view().max_dist = 0.0123f;
    UsCall call;
    for (const auto& [i, v] : c.changes) call.par.at(static_cast<std::size_t>(i - 1)) = v;
    call.ipar[0] = c.q;
    call.ipar[1] = c.k;
    call.run();
    EXPECT_EQ(call.ierr, 1);
    EXPECT_TRUE(said(c.text)) << ::testing::PrintToString(messages);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(state().model.cad_history->slot(1).values[0], 0.0f);
    EXPECT_EQ(state().model.cad_history->slot(2).values[0], 0.0f);
    EXPECT_EQ(ndchn_state().tpl.stator_rotor_present, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(grf::view().max_dist, 0.0123f);
  }
}

// A stator of the dialog's starting values (450 mm yoke, 8 slots) with an air-gap diameter of
// 0.011 mm: the slot opening does not fit the B1 tooth at that bore, so the call is refused,
// with the model as it was, by the template, its own words and the field at fault: the bore,
// whose pitch on the air-gap circle has to hold half of each tooth and the opening,
// (30 + 18 + 2 x 4) x 8 / (2 pi) = 71.3 mm. The refusal needs no build beyond the refused one:
// the bore is named before any value is tried (the search tried narrower B1 teeth, whose parts
// mesh the element table full at the tiny bore, and the refusal named neither the template
// nor a field: " Slot opening over the B1 tooth: SW or B3 too large ").
TEST_F(UnsymSlot, ATinyBoreIsRefusedWithoutMeshingTheTableFullAgainAndAgain) {
  struct Case {
    const char* what;
    int index;  // par entry (1-based)
    float value;
    const char* refusal;
  } cases[] = {
      {"a bore of 0.011 mm", 2, 0.011f,
       " STATOR_7: Slot opening over the B1 tooth: SW or B3 too large: m.gap_diam = 0.011 mm, "
       "at least 71.31 mm "},
      // A slot of no height has walls of no length: the least height whose walls have one and
      // whose part builds (the walls the outline first lays, at 44.55 mm, fail their mesh).
      {"no slot height", 3, 0.0f,
       " STATOR_7: Slot wall without length: H2, H3 or R1 too large: m.slot_height = 0 mm, at "
       "least 44.56 mm "},
      {"a slot height of 0.011 mm", 3, 0.011f,
       " STATOR_7: Slot wall without length: H2, H3 or R1 too large: m.slot_height = 0.011 mm, "
       "at least 44.56 mm "},
      {"no opening", 10, 0.0f, " STATOR_7: SLOT_WIDTH .LE. 0.0: the slot has no opening "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    TplPar par{450, 250, 80, 9, 16, 30, 7, 12, 7, 4, 30, 18, 25, 1, 3};
    par.at(static_cast<std::size_t>(c.index - 1)) = c.value;
    TplGpar gpar{};
    TplIpar ipar{8, 1};
    int ierr = -5;
    run_template(nodechain_r7, par, gpar, ipar, ierr);
    EXPECT_EQ(ierr, 1);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), c.refusal) << ::testing::PrintToString(messages);
    EXPECT_EQ(state().model.templates->passes_at_element_limit, 0);
    EXPECT_EQ(state().model.templates->trial_builds_under_way, 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
  }
}

// Over 31500 elements the part is built again with a coarser relative node distance: +0.25 up
// to 2, +0.35 above; the first distance of that sequence at which the part fits is kept and
// written back.
TEST_F(UnsymSlot, ACoarserNodeDistanceUntilThePartFits) {
  const float sequence[] = {2.0f, 2.25f, 2.6f};
  // A large stator of 124 slots from a node distance of 1.75; its sectors at each distance of
  // the sequence.
  UsCall big;
  big.par = {1000, 800, 40, 2, 6, 5, 2.5f, 2, 2, 6, 12, 14, 8, 1.75f, 0.42f};
  big.ipar = {124, 1};
  std::vector<int> per_sector;
  for (float nd : sequence) {
    fresh();
    UsCall one = big;
    one.par[13] = nd;
    one.run();
    ASSERT_EQ(one.ierr, 0) << ::testing::PrintToString(messages);
    ASSERT_EQ(one.par[13], nd);
    per_sector.push_back(get_numel());
  }
  // Four sectors: too many elements up to 2.25.
  const int k = 4;
  for (std::size_t i = 0; i + 1 < per_sector.size(); ++i) ASSERT_GT(k * per_sector[i], 31500);
  ASSERT_LE(k * per_sector.back(), 31500);
  fresh();
  UsCall all = big;
  all.ipar[1] = k;
  all.run();
  ASSERT_EQ(all.ierr, 0);
  EXPECT_FLOAT_EQ(all.par[13], 2.6f);
  EXPECT_EQ(get_numel(), k * per_sector.back());
  EXPECT_FLOAT_EQ(state().model.cad_history->slot(2).values[13], 2.6f);
  test::expect_closed_mesh();
}

// Outline only: the contour is drawn, nothing is meshed, no summary is written.
TEST_F(UnsymSlot, OutlineOnlyBuildsNoMesh) {
  control().ndchn_with_nodes = 0;
  UsCall call;
  call.ipar[1] = 2;
  call.run();
  EXPECT_EQ(call.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_TRUE(log->summary.empty());
  EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 0);
}

// A second part joins the first: it takes the first part's air-gap step and band and lays no
// band of its own; the periodic kind of the sides is left to the winding.
TEST_F(UnsymSlot, ASecondPartTakesTheBandAndStepOfTheFirst) {
  UsCall stator;
  stator.run();
  ASSERT_EQ(stator.ierr, 0);
  const float own_step = ndchn_state().tpl.airgap_angle_step;
  // A rotor of 112 mm with a 2 mm band (to 58 mm), then the stator of 120 mm bore.
  fresh();
  UsCall rotor;
  rotor.par[0] = 40;
  rotor.par[1] = 112;
  rotor.par[14] = 2;
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0);
  const float step = ndchn_state().tpl.airgap_angle_step;
  ASSERT_NE(step, own_step);
  ndchn_state().tpl.period_bcond_kind = 7;
  stator.ierr = -5;
  stator.run();
  ASSERT_EQ(stator.ierr, 0);
  EXPECT_EQ(ndchn_state().tpl.airgap_angle_step, step);
  EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, 7);
  EXPECT_EQ(ndchn_state().tpl.stator_rotor_present, (std::array<std::int32_t, 2>{3, 3}));
  // The rotor's band ends at 58 mm, the stator at its bore: nothing between.
  EXPECT_GT(us_nodes_on_circle(0.058), 0);
  EXPECT_GT(us_nodes_on_circle(0.060), 0);
  EXPECT_EQ(us_nodes_on_circle(0.0595), 0);
  EXPECT_EQ(us_nodes_on_circle(0.059), 0);
  const test::MeshCheck m = test::check_whole_mesh();
  EXPECT_EQ(m.inverted + m.overused + m.open_inside, 0);
}

// The node counts of one pitch: the three air-gap chains share the pitch's intervals.
TEST(UnsymSlotCounts, TheAirGapChainsShareThePitchIntervals) {
  struct Case {
    double pitches_per_step;  // tau / step
    int na;
  } cases[] = {{20.0, 20}, {21.9, 20}, {1.0, 4}, {1000.0, 798}};
  UsCall call;
  const UsDims d = us_dims(call.par, call.gpar, call.ipar);
  const UsPoints k = us_points(d);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitches_per_step);
    const auto step = static_cast<float>(d.tau / c.pitches_per_step);
    const UsCounts n = us_counts(d, k, step, d.rg * step);
    EXPECT_EQ(n.na, c.na);
    for (std::size_t i : {1u, 15u, 26u}) EXPECT_GE(n.n[i], 2);
    EXPECT_EQ(n.n[1] + n.n[26] + n.n[15] - 2, c.na + 1);
    EXPECT_EQ(n.n[26], n.n[24]);
    EXPECT_EQ(n.n[14], n.n[2]);
  }
}

// The underside of the B1 tooth's head, from the opening's flank to the wall's top corner, is
// an arc about the axis while its ends lie at nearly one radius, else a straight line.
TEST(UnsymSlotCounts, TheHeadUndersideIsAnArcOrALine) {
  struct Case {
    float h1, h3;
    TplChainKind kind;
  } cases[] = {{1.0f, 2.5f, TplChainKind::arc_origin}, {2.0f, 8.0f, TplChainKind::line}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h3);
    UsCall call;
    call.par[3] = c.h1;
    call.par[5] = c.h3;
    const UsDims d = us_dims(call.par, call.gpar, call.ipar);
    const UsPoints k = us_points(d);
    ASSERT_EQ(us_point_refusal(d, k), "");
    const auto step = static_cast<float>(0.5 * kUsDeg);
    const UsCounts n = us_counts(d, k, step, d.rg * step);
    const TplSector s = us_sector(d, k, n, true, false, 0);
    ASSERT_GE(s.chains.size(), 3u);
    // Chain 3 runs from the flank's foot B to the corner's tangent point P5.
    EXPECT_NEAR(s.chains[2].a.x, k.p[3].x, 1e-7);
    EXPECT_NEAR(s.chains[2].b.y, k.p[5].y, 1e-7);
    EXPECT_EQ(s.chains[2].kind, c.kind);
  }
}

// The rebuilds over the element limit: each asks with the count its attempt would have
// added. A count that stops falling ends them: after three rebuilds started by attempts that
// ended at the count before, the next attempt is kept. A count that keeps changing without
// fitting ends them after 24 rebuilds (they had no end: a count falling by a few elements a
// pass was rebuilt as long as it fell).
TEST(UnsymSlotCounts, RebuildsEndWhenTheCountStopsFalling) {
  // n counts over the limit, each 3 below the one before / alternately up and down.
  const auto falling = [](int n) {
    std::vector<long> v;
    for (int i = 0; i < n; ++i) v.push_back(40000 - 3 * i);
    return v;
  };
  const auto wavering = [](int n) {
    std::vector<long> v;
    for (int i = 0; i < n; ++i) v.push_back(i % 2 == 0 ? 40000 : 39000);
    return v;
  };
  struct Case {
    const char* name;
    std::vector<long> attempts;  // counts of the attempts over the limit, in order
    int rebuilds;                // rebuilds started before an attempt was kept
  } cases[] = {
      {"a count that never changes", {40000, 40000, 40000, 40000, 40000}, 4},
      {"a falling count goes on", {60000, 50000, 45000, 40000, 35000, 32000}, 6},
      {"a count that stalls late", {60000, 50000, 50000, 50000, 50000, 50000}, 5},
      {"a count falling by a few elements", falling(40), 24},
      {"a count going up and down", wavering(40), 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UsRebuilds r;
    float nd = 1.0f;
    int started = 0;
    for (long count : c.attempts) {
      if (!r.next(nd, count)) break;
      ++started;
    }
    EXPECT_EQ(started, c.rebuilds);
  }
}

}  // namespace unsym_slot_test
}  // namespace quelm::model
