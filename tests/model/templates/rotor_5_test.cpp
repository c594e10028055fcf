#include "model/templates/rotor_5_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace rotor_5_test {

constexpr float kDeg = 180.0f / kPi;

// The ring of the worked example: RE 60, RA 50, RI 30, RO 20 mm, 24 slots, 2 built, parallel
// slots 4 mm wide, two winding layers, node distance 1, no holes.
struct Ring {
  //            RE     RA     RI     RO     A1    RR1   R1    A2    RR2   R2    NL    kind  B     nd
  TplPar par{60.0f, 50.0f, 30.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 4.0f,
             1.0f};
  TplGpar gpar{};
  TplIpar ipar{24, 2};
  int ierr = 0;

  float& at(int i) { return par[static_cast<std::size_t>(i - 1)]; }
  float mm(int i) const { return par[static_cast<std::size_t>(i - 1)] * 0.001f; }
  float pitch() const { return 2.0f * kPi / static_cast<float>(ipar[0]); }
  void run() { nodechain_rotor_5(par, gpar, ipar, ierr); }
  Rotor5Layout layout() const { return rotor_5_layout(par, gpar, ipar); }
  // Holes in the tooth: hole 1 of 1.5 mm at 35 mm and 3 degrees, hole 2 of 2 mm at 45 mm and
  // 5 degrees.
  void holes() {
    at(5) = 3.0f, at(6) = 35.0f, at(7) = 1.5f;
    at(8) = 5.0f, at(9) = 45.0f, at(10) = 2.0f;
  }
};

int nodes_in_use() {
  const NodTable& t = db().nod_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k)
    if (t.in_use(k)) ++n;
  return n;
}

// Nodes on the radius r (m) between the angles a and b (rad), ends included.
int nodes_on_arc(float r, float a, float b) {
  const NodTable& t = db().nod_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!t.in_use(k)) continue;
    const float phi = std::atan2(t.y[u], t.x[u]);
    if (std::abs(std::hypot(t.x[u], t.y[u]) - r) < 1e-6f && phi > a - 1e-5f && phi < b + 1e-5f)
      ++n;
  }
  return n;
}

// Nodes on the ray at the angle phi between the radii r1 and r2 (m), ends included.
int nodes_on_ray(float phi, float r1, float r2) {
  const NodTable& t = db().nod_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!t.in_use(k)) continue;
    const float r = std::hypot(t.x[u], t.y[u]);
    const float d = std::abs(-std::sin(phi) * t.x[u] + std::cos(phi) * t.y[u]);
    if (d < 1e-6f && r > r1 - 1e-6f && r < r2 + 1e-6f &&
        std::cos(phi) * t.x[u] + std::sin(phi) * t.y[u] > 0.0f)
      ++n;
  }
  return n;
}

class Rotor5 : public test::TemplateFixture {
 protected:
  Rotor5() : TemplateFixture("rotor_5.I7") {}
  void SetUp() override {
    TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
  void restart() {
    fresh();
    control().ndchn_with_nodes = 1;
  }
  const CadParamHistory::Slot& rotor_history() { return state().model.cad_history->slot(2); }
};

TEST_F(Rotor5, WorkedExampleGivesTheNodeDistanceAndATwelvePointTooth) {
  Ring s;
  const Rotor5Layout l = s.layout();
  ASSERT_EQ(l.ierr, 0);
  EXPECT_NEAR(l.node_dist * 1000.0f, 3.1545f, 5e-4f);
  EXPECT_EQ(l.tooth_points, 12);
  // The first chain is the tooth of the first pitch: RI arc from 0 to 7.338 degrees, the side
  // in two layers to 10.41 degrees on RA, the RA arc back to 0.
  const Rotor5Chain& tooth = l.chains.front();
  ASSERT_EQ(tooth.r.size(), 12u);
  EXPECT_FLOAT_EQ(tooth.r[0], s.mm(3));
  EXPECT_NEAR(tooth.phi[0], 0.0f, 1e-6f);
  EXPECT_NEAR(tooth.r[2], s.mm(3), 1e-6f);
  EXPECT_NEAR(tooth.phi[2] * kDeg, 7.338f, 1e-3f);
  EXPECT_NEAR(tooth.r[8], s.mm(2), 1e-6f);
  EXPECT_NEAR(tooth.phi[8] * kDeg, 10.41f, 1e-2f);
  EXPECT_NEAR(tooth.r[11], s.mm(2), 1e-6f);
  EXPECT_NEAR(tooth.phi[11], 0.0f, 1e-6f);
  // The side keeps the distance B from the pitch boundary at every point.
  for (std::size_t i = 2; i <= 8; ++i)
    EXPECT_NEAR(tooth.r[i] * std::sin(s.pitch() - tooth.phi[i]), 0.004f, 1e-6f) << i;

  s.run();
  EXPECT_EQ(s.ierr, 0);
  // Built: the boundary at tau from RI to RA with 7 nodes, layer arcs of 3 nodes at 30, 40 and
  // 50 mm (from the side to tau), in both pitches.
  for (int k = 0; k < 2; ++k) {
    const float end = static_cast<float>(k + 1) * s.pitch();
    EXPECT_EQ(nodes_on_ray(end, s.mm(3), s.mm(2)), 7) << k;
    for (float r : {0.030f, 0.040f, 0.050f}) {
      const float side = s.pitch() - std::asin(0.004f / r);
      EXPECT_EQ(nodes_on_arc(r, end - s.pitch() + side, end), 3) << k << " " << r;
    }
  }
}

TEST_F(Rotor5, CountsFollowTheNodeDistanceAndTheToothLimit) {
  struct Case {
    const char* name;
    float nd;
    int n1, n2, n3, n5;
    int tooth_points;
  } cases[] = {
      {"node distance 1", 1.0f, 3, 4, 4, 8, 12},
      // 13 + 33 + 30 + 65 + 2 = 143 points: each count above 2 becomes N x 100 / 138 + 2.
      {"node distance 0.1", 0.1f, 11, 25, 23, 49, 81},
  };
  for (const Case& c : cases) {
    Ring s;
    s.at(14) = c.nd;
    const Rotor5Layout l = s.layout();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(l.n[1], c.n1);
    EXPECT_EQ(l.n[2], c.n2);
    EXPECT_EQ(l.n[3], c.n3);
    EXPECT_EQ(l.n[5], c.n5);
    EXPECT_EQ(l.n[0], 1);  // not above 2: never scaled
    EXPECT_EQ(l.n[4], 1);
    EXPECT_EQ(l.tooth_points, c.tooth_points);
  }
}

TEST_F(Rotor5, HoleCircleCounts) {
  struct Case {
    float radius_mm;
    bool built;
    int count;  // nodes of the circle (steps + 1)
  } cases[] = {
      {2.0f, true, 7},   // 3 pi x 2 mm at 3.1545 mm
      {3.0f, true, 10},
      {0.5f, true, 6},   // 3 nodes would make a triangle: at least 5 steps
      {0.05f, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius_mm);
    Ring one;
    one.at(6) = 45.0f, one.at(7) = c.radius_mm;
    const Rotor5Layout l1 = one.layout();
    EXPECT_EQ(l1.hole1, c.built);
    EXPECT_FALSE(l1.hole2);
    EXPECT_EQ(l1.n[16], c.count);
    Ring two;
    two.at(9) = 35.0f, two.at(10) = c.radius_mm;
    const Rotor5Layout l2 = two.layout();
    EXPECT_EQ(l2.hole2, c.built);
    EXPECT_EQ(l2.n[18], c.count);
  }
}

TEST_F(Rotor5, HolesHangOnTheirArcsAndCloseOnTheInnermostOrOutermostPoint) {
  Ring s;
  s.holes();
  const Rotor5Layout l = s.layout();
  ASSERT_TRUE(l.hole1 && l.hole2);
  // The last two chains are the holes of the last pitch, the two before those of the first.
  const Rotor5Chain& h1 = l.chains[l.chains.size() - 4];
  const Rotor5Chain& h2 = l.chains[l.chains.size() - 3];
  const float a1 = 3.0f / kDeg, a2 = 5.0f / kDeg;
  EXPECT_FLOAT_EQ(h1.r.front(), s.mm(3));
  EXPECT_NEAR(h1.phi.front(), a1, 1e-6f);
  EXPECT_NEAR(h1.r.back(), 0.0335f, 1e-6f);  // RR1 - R1, back where the circle started
  EXPECT_NEAR(h1.phi.back(), a1, 1e-6f);
  EXPECT_FLOAT_EQ(h2.r.front(), s.mm(2));
  EXPECT_NEAR(h2.r.back(), 0.047f, 1e-6f);  // RR2 + R2
  EXPECT_NEAR(h2.phi.back(), a2, 1e-6f);
  // Every circle point lies on its circle, turned counter-clockwise.
  const std::size_t link1 = static_cast<std::size_t>(l.n[15]);
  const float cx = 0.035f * std::cos(a1), cy = 0.035f * std::sin(a1);
  float prev = -10.0f;
  for (std::size_t i = link1; i + 1 < h1.r.size(); ++i) {
    const float x = h1.r[i] * std::cos(h1.phi[i]) - cx, y = h1.r[i] * std::sin(h1.phi[i]) - cy;
    EXPECT_NEAR(std::hypot(x, y), 0.0015f, 1e-6f) << i;
    float a = std::atan2(y, x);
    if (a < prev - 1e-6f) a += 2.0f * kPi;
    EXPECT_GT(a, prev);
    prev = a;
  }
  EXPECT_EQ(h1.r.size(), link1 + static_cast<std::size_t>(l.n[16]) - 1);
}

TEST_F(Rotor5, OverlappingHolesAndASlotWiderThanThePitchBuildNothingAndSayWhy) {
  struct Case {
    const char* name;
    int index[3];
    float value[3];
    int ierr;
    std::string_view message;  // empty: none
  } cases[] = {
      {"holes overlap", {6, 9, 10}, {40.0f, 42.0f, 1.5f}, 22, kRotor5HolesOverlapText},
      {"holes touch", {6, 9, 10}, {40.0f, 42.0f, 0.5f}, 0, {}},
      {"B 20 mm", {13, 13, 13}, {20.0f, 20.0f, 20.0f}, 24, kRotor5SlotTooWideText},
      {"B at the pitch", {13, 13, 13}, {7.7f, 7.7f, 7.7f}, 0, {}},  // asin(7.7/30) = 14.87 deg
  };
  for (const Case& c : cases) {
    restart();
    grf::view().max_dist = 0.37f;
    Ring s;
    s.at(7) = 1.5f;  // hole 1 of 1.5 mm at 40 mm
    for (int i = 0; i < 3; ++i) s.at(c.index[i]) = c.value[i];
    s.run();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.ierr, c.ierr);
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], c.message);
    }
    EXPECT_EQ(grf::view().max_dist, 0.37f);
    // The history and the counts are written in any case.
    EXPECT_EQ(rotor_history().values[0], 60.0f);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[0], 24);
    if (c.ierr != 0) {
      EXPECT_EQ(nodes_in_use(), 0);
    } else {
      EXPECT_GT(nodes_in_use(), 0);
    }
  }
}

TEST_F(Rotor5, RefusedParametersLeaveTheModelAndTheHistoryAlone) {
  struct Case {
    const char* name;
    int index;  // 0: the counts
    float value;
    TplIpar ipar;
    std::string_view message;
  } cases[] = {
      {"no slots", 0, 0.0f, {0, 2}, kRotor5NoSlots},
      {"none to build", 0, 0.0f, {24, 0}, kRotor5NoSlots},
      {"more to build than the circle has", 0, 0.0f, {24, 25}, kRotor5TooManySlots},
      {"B at RI", 13, 30.0f, {24, 2}, kRotor5WidthB},
      {"B negative", 13, -1.0f, {24, 2}, kRotor5WidthB},
      {"no layers", 11, 0.0f, {24, 2}, kRotor5Layers},
      {"six layers", 11, 6.0f, {24, 2}, kRotor5Layers},
      {"node distance 0", 14, 0.0f, {24, 2}, kRotor5NodeDist},
      {"RA above RE", 2, 61.0f, {24, 2}, kRotor5Radii},
      {"RI on RA", 3, 50.0f, {24, 2}, kRotor5Radii},
      {"RO above RI", 4, 31.0f, {24, 2}, kRotor5Radii},
      {"RO negative", 4, -1.0f, {24, 2}, kRotor5Radii},
      // A node distance near 0: counts beyond any chain (and any integer) of the model.
      {"node distance 1e-9", 14, 1e-9f, {24, 2}, kRotor5ChainTooLong},
      // Every chain fits, but all 24 pitches need more node chains than the model holds.
      {"node distance 0.005 on the whole circle", 14, 0.005f, {24, 24},
       "Model limit reached: node chains (80000 at most, 83040 needed)"},
  };
  for (const Case& c : cases) {
    restart();
    grf::view().max_dist = 0.37f;
    Ring s;
    s.ipar = c.ipar;
    s.ierr = -7;
    if (c.index > 0) s.at(c.index) = c.value;
    s.run();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.ierr, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.message);
    EXPECT_EQ(nodes_in_use(), 0);
    EXPECT_EQ(rotor_history().values[0], 0.0f);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[0], 0);
    EXPECT_EQ(grf::view().max_dist, 0.37f);
  }
  // Radial slots: the tooth angle A0 lies within the pitch of 15 degrees.
  for (const auto& [a0, refused] : {std::pair{15.0f, false}, std::pair{15.5f, true},
                                    std::pair{-1.0f, true}}) {
    restart();
    Ring s;
    s.at(12) = 1.0f;
    s.at(13) = a0;
    s.run();
    EXPECT_EQ(s.ierr, refused ? 1 : 0) << a0;
    EXPECT_EQ(!messages.empty() && messages[0] == kRotor5AngleA0, refused) << a0;
  }
}

TEST_F(Rotor5, CallWritesItsWordsAndItsHistoryEntry) {
  Ring s;
  s.gpar = {7.0f, 0.0f, 10.0f};
  s.ierr = -7;
  control().coord_system = 0;
  s.run();
  EXPECT_EQ(s.ierr, -7);  // left alone after a build
  EXPECT_EQ(s.gpar[0], 0.0f);
  const TplGeomState& tpl = ndchn_state().tpl;
  EXPECT_EQ(tpl.tpl_counts[0], 24);
  EXPECT_EQ(tpl.tpl_counts[1], 2);
  EXPECT_FLOAT_EQ(tpl.tpl_radii[0], 0.05f);
  EXPECT_FLOAT_EQ(tpl.tpl_radii[1], 0.03f);
  EXPECT_EQ(state().base.machine->num_slots_gen, 2);
  EXPECT_EQ(control().coord_system, kCoordPolar);
  EXPECT_EQ(tpl.stator_rotor_present[1], 0);  // the caller marks the rotor
  const CadParamHistory::Slot& h = rotor_history();
  EXPECT_EQ(h.values[12], 4.0f);
  EXPECT_EQ(h.labels[0].text(), "Radius                RE         [mm] m.");
  EXPECT_EQ(h.labels[12].text(), "Width B or Angle A0 [mm/Grad]         m.");
  EXPECT_EQ(h.ints[0], 24);
  EXPECT_EQ(h.ints[1], 2);
  // The first pitch starts at the reference angle: the start boundary (20 mm in 7 steps) lies
  // at 10 degrees.
  EXPECT_EQ(nodes_on_ray(10.0f / kDeg, s.mm(3), s.mm(2)), 8);
}

TEST_F(Rotor5, VariantsShapeTheToothAndTheLayers) {
  // Radial slots with A0 = 5 degrees: the side is radial at 5 degrees, the layer arcs run from
  // tau back to 5 degrees.
  {
    Ring s;
    s.at(12) = 1.0f;
    s.at(13) = 5.0f;
    const Rotor5Layout l = s.layout();
    ASSERT_FALSE(l.parallel);
    const Rotor5Chain& tooth = l.chains.front();
    const float a0 = 5.0f / kDeg;
    const std::size_t side_start = static_cast<std::size_t>(l.n[0] + l.n[1] - 2);
    for (std::size_t i = side_start; i < side_start + 2 * static_cast<std::size_t>(l.n[2] - 1);
         ++i)
      EXPECT_NEAR(tooth.phi[i], a0, 1e-6f) << i;
    for (int j = 0; j <= 2; ++j) {
      const float rj = 0.03f + 0.01f * static_cast<float>(j);
      const float len = rj * (s.pitch() - a0);
      EXPECT_EQ(l.n[static_cast<std::size_t>(19 + j)],
                static_cast<int>(std::floor(len / l.node_dist + 0.8f)) + 1)
          << j;
    }
  }
  // A radial tooth of 0.3 degrees is below the node distance on RI and RA: its side lies on the
  // pitch start from RI to RA, in two layers, and no hole is built.
  {
    Ring s;
    s.holes();
    s.at(5) = 0.0f, s.at(8) = 0.0f;  // both holes on the pitch start
    s.at(12) = 1.0f;
    s.at(13) = 0.3f;
    const Rotor5Layout l = s.layout();
    EXPECT_FALSE(l.hole1 || l.hole2);
    const Rotor5Chain& tooth = l.chains.front();
    EXPECT_EQ(l.tooth_points, 2 * l.n[2] - 1);
    EXPECT_FLOAT_EQ(tooth.r.front(), 0.03f);
    EXPECT_FLOAT_EQ(tooth.r.back(), 0.05f);
    for (float phi : tooth.phi) EXPECT_NEAR(phi, 0.0f, 1e-6f);
  }
  // Three layers: four layer arcs and the side and the boundary in three parts.
  {
    Ring s;
    s.at(11) = 3.0f;
    s.run();
    ASSERT_EQ(s.ierr, 0);
    const float rs[] = {0.030f, 0.036666667f, 0.043333333f, 0.050f};
    for (float r : rs) {
      const float side = s.pitch() - std::asin(0.004f / r);
      EXPECT_GE(nodes_on_arc(r, side, s.pitch()), 2) << r;
      EXPECT_EQ(nodes_on_ray(s.pitch(), r, r), 1) << r;  // a node of the boundary at tau
    }
  }
}

TEST_F(Rotor5, InnerRingAtTheSlotBottom) {
  // RO = RI: nothing between them. With hole 1 at the pitch start the parallel tooth narrows to
  // a point at (RI, 0) and its side ends on RA at 6.066 degrees; without the hole it keeps its
  // arc on RI.
  struct Case {
    bool hole;
    float side_on_ra_deg;
    float side_on_ri_deg;
  } cases[] = {{true, 6.066f, 0.0f}, {false, 10.41f, 7.338f}};
  for (const Case& c : cases) {
    Ring s;
    s.at(4) = 30.0f;
    if (c.hole) s.at(6) = 40.0f, s.at(7) = 1.5f;
    const Rotor5Layout l = s.layout();
    SCOPED_TRACE(c.hole);
    EXPECT_EQ(l.n[6], 1);
    const Rotor5Chain& tooth = l.chains.front();
    const std::size_t ri_end = static_cast<std::size_t>(std::max(0, l.n[0] + l.n[1] - 2));
    EXPECT_NEAR(tooth.r[ri_end], 0.03f, 1e-6f);
    EXPECT_NEAR(tooth.phi[ri_end] * kDeg, c.side_on_ri_deg, 2e-3f);
    const std::size_t ra_start = ri_end + 2 * static_cast<std::size_t>(l.n[2] - 1);
    EXPECT_NEAR(tooth.r[ra_start], 0.05f, 1e-6f);
    EXPECT_NEAR(tooth.phi[ra_start] * kDeg, c.side_on_ra_deg, 2e-3f);
  }
}

TEST_F(Rotor5, EveryPitchItBuildsIsClosedAndMeshesSoundly) {
  struct Case {
    const char* name;
    int total, generated;
    float zeta;
    bool holes;
    float kind, b_or_a0, layers, ro, nd;
    int regions_per_pitch;  // ring below, tooth, layers, ring above, holes
  } cases[] = {
      {"worked example", 24, 2, 0.0f, false, 0.0f, 4.0f, 2.0f, 20.0f, 1.0f, 5},
      {"holes", 24, 3, 10.0f, true, 0.0f, 4.0f, 2.0f, 20.0f, 1.0f, 7},
      {"radial slots, three layers", 24, 2, 0.0f, false, 1.0f, 5.0f, 3.0f, 20.0f, 1.0f, 6},
      {"fine, scaled tooth", 24, 1, 0.0f, true, 0.0f, 4.0f, 1.0f, 20.0f, 0.3f, 6},
      {"no ring below the slots", 24, 2, 0.0f, false, 0.0f, 4.0f, 2.0f, 30.0f, 1.0f, 4},
      {"full circle", 12, 12, 5.0f, false, 0.0f, 8.0f, 2.0f, 20.0f, 1.0f, 5},
      // A slot 0.1 mm wide closes: the tooth fills the pitch.
      {"closed slot", 24, 2, 0.0f, false, 0.0f, 0.1f, 2.0f, 20.0f, 1.0f, 3},
      {"closed slots, full circle", 24, 24, 0.0f, false, 0.0f, 0.1f, 2.0f, 20.0f, 1.0f, 3},
      // No shaft: the ring below the slots is a pie of each pitch.
      {"parallel slots to the centre", 24, 2, 0.0f, false, 0.0f, 4.0f, 2.0f, 0.0f, 1.0f, 5},
      {"radial slots to the centre", 24, 2, 0.0f, false, 1.0f, 5.0f, 2.0f, 0.0f, 1.0f, 5},
      // A tooth of 0.3 degrees vanishes: the slot fills the pitch.
      {"vanished tooth", 24, 2, 0.0f, false, 1.0f, 0.3f, 2.0f, 20.0f, 1.0f, 4},
      {"vanished tooth, no ring below", 24, 2, 0.0f, false, 1.0f, 0.3f, 2.0f, 30.0f, 1.0f, 3},
  };
  for (const Case& c : cases) {
    restart();
    Ring s;
    s.ipar = {c.total, c.generated};
    s.gpar[2] = c.zeta;
    if (c.holes) s.holes();
    s.at(12) = c.kind;
    s.at(13) = c.b_or_a0;
    s.at(11) = c.layers;
    s.at(4) = c.ro;
    s.at(14) = c.nd;
    s.run();
    SCOPED_TRACE(c.name);
    ASSERT_EQ(s.ierr, 0);
    EXPECT_EQ(get_numel(), 0);  // chains only
    int order = 1;
    ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
    const double re = s.mm(1), ro = s.mm(4);
    const bool full = c.generated == c.total;
    const double inner = full ? 0.0 : ro * ro;
    const double area = c.generated * (s.pitch() / 2.0) * (re * re - inner);
    test::expect_sound_mesh(area, 3e-3);
    EXPECT_EQ(get_numse(), c.regions_per_pitch * c.generated + (full ? 1 : 0));
  }
}

}  // namespace rotor_5_test
}  // namespace quelm::model
