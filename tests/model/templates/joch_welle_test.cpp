#include "model/templates/joch_welle_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/joch_welle_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace joch_welle_test {

constexpr double kPi = 3.14159265358979;

// An 8-pitch yoke of 200/80 mm with hexagonal channels and a star shaft of 10 mm arms.
struct JwCall {
  TplPar par{100, 40, 85, 60, 8, 12, 6, 10, 8, 10, 14, 10, 1, 500, 0.95f};
  TplGpar gpar{0, 0, 0};
  TplIpar ipar{8, 2, 1, 3};
  int ierr = -5;
  std::string msg = std::string(60, 'x');

  void set(int k, float v) { par.at(static_cast<std::size_t>(k - 1)) = v; }
  float mm(int k) const { return par.at(static_cast<std::size_t>(k - 1)) * 0.001f; }
  void run() { nodechain_joch_welle(par, gpar, ipar, ierr, msg); }
};

using Changes = std::vector<std::pair<int, float>>;

// The area inside the boundary loop of the mesh: the edges held by one element only, taken in
// the direction of their (counter-clockwise) element.
double boundary_loop_area() {
  std::map<std::pair<int, int>, int> uses;
  std::vector<std::pair<int, int>> directed;
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
    int type = 0;
    const std::vector<int> c = test::corners_of(k, type);
    for (std::size_t i = 0; i < c.size(); ++i) {
      const int p = c[i], q = c[(i + 1) % c.size()];
      ++uses[{std::min(p, q), std::max(p, q)}];
      directed.emplace_back(p, q);
    }
  }
  double a = 0.0;
  for (const auto& [p, q] : directed) {
    if (uses[{std::min(p, q), std::max(p, q)}] != 1) continue;
    float x1, y1, x2, y2;
    node_xy(p, x1, y1);
    node_xy(q, x2, y2);
    a += static_cast<double>(x1) * y2 - static_cast<double>(x2) * y1;
  }
  return a / 2.0;
}

// Element area per superelement colour.
std::map<int, double> area_by_colour() {
  std::map<int, double> out;
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
    int type = 0;
    out[db().se_table.col[static_cast<std::size_t>(t.sekey[u])]] +=
        test::element_area(test::corners_of(k, type));
  }
  return out;
}

// The polygon ring of n pitches between the outer arc (bz + 1 segments a half pitch) and the
// inner arc at 0.4 RIJ2 (3 segments a half pitch).
double sector_polygon_area(double raj2, double rij2, double v, int bz, int pitches) {
  const double r0 = 0.4 * rij2;
  const double half = (bz + 1) * 0.5 * raj2 * raj2 * std::sin(v / (bz + 1)) -
                      3.0 * 0.5 * r0 * r0 * std::sin(v / 3.0);
  return 2.0 * pitches * half;
}

class JochWelle : public test::TemplateFixture {
 protected:
  JochWelle() : test::TemplateFixture("jw.I7") {}
};

// Every channel type and the degenerate widths and heights build a closed, conforming sector
// of the ring between 0.4 RIJ2 and RAJ2: its elements fill the boundary loop exactly, the loop
// is the polygon of the outer and inner arcs, and each pitch holds the expected regions (shaft
// and ducts, yoke, channel halves; each half pitch mirrored).
TEST_F(JochWelle, EachChannelTypeBuildsAClosedMeshedSector) {
  struct Case {
    const char* name;
    int type;
    Changes changes;
    int pitches;
    int regions_per_pitch;
    int total = 8;
  };
  const Changes narrow{{10, 4.0f}, {11, 6.0f}};  // arms for 24 pitches
  const auto with = [](Changes a, const Changes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"no channel", 0, {}, 2, 6},
      {"hexagon", 1, {}, 2, 10},
      {"hexagon, one pitch", 1, {}, 1, 10},
      {"hexagon without upper part", 1, {{8, 0.0f}}, 2, 8},
      {"hexagon without lower part", 1, {{9, 0.0f}}, 2, 8},
      {"hexagon, plain shaft", 1, {{12, 0.0f}}, 2, 8},
      {"hexagon, arms without a top", 1, {{10, 0.0f}}, 2, 10},
      {"round", 2, {}, 3, 7},
      {"round, plain shaft", 2, {{12, 0.0f}}, 3, 5},
      {"round, 24 pitches", 2, with({{8, 22.0f}}, narrow), 2, 7, 24},
      {"two round", 3, {}, 3, 10},
      {"two round, no lower circle", 3, {{9, 0.0f}}, 2, 8},
      {"two round, fine nodes", 3, {{13, 0.5f}}, 2, 10},
      {"two round, circles close", 3, with({{4, 84.0f}, {9, 10.0f}}, narrow), 2, 10, 24},
      {"no channel, coarse nodes", 0, {{13, 4.0f}}, 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    JwCall call;
    for (const auto& [k, v] : c.changes) call.set(k, v);
    call.ipar[0] = c.total;
    call.ipar[1] = c.pitches;
    call.ipar[2] = c.type;
    call.run();
    ASSERT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
    EXPECT_EQ(call.msg, std::string(60, ' '));
    const test::MeshCheck m = test::expect_closed_mesh();
    const double loop = boundary_loop_area();
    EXPECT_NEAR(m.area, loop, 1e-9 * loop);
    const int bz = static_cast<int>(10.0 / call.par[12]);
    const double expected =
        sector_polygon_area(call.mm(1), call.mm(2), kPi / c.total, bz, c.pitches);
    EXPECT_NEAR(loop, expected, 2e-5 * expected);
    EXPECT_EQ(get_numse(), c.pitches * c.regions_per_pitch);
  }
}

// The yoke is iron of colour 4 with the curve key, permeability 1000 and the length fraction;
// the shaft colour 16 with its permeability (none when par(14) is 0). The hexagonal channels
// and the ducts are the air in the pitch: their areas are the trapezoids and the ring between
// RIJ2 and RIJ2 + HSW2 less the arms.
TEST_F(JochWelle, TheYokeAndTheShaftCarryTheirMaterials) {
  struct Case {
    float shaft_mu;
    float fraction;
    double shaft_reluc;  // of the shaft elements
    float rlength;       // as stored
  };
  const Case cases[] = {{500.0f, 0.95f, 1.0 / 500.0, 0.95f},
                        {-200.0f, 0.0f, 1.0 / 200.0, 1.0f},
                        {0.0f, 0.9f, 1.0, 0.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shaft_mu);
    fresh();
    JwCall call;
    call.set(14, c.shaft_mu);
    call.set(15, c.fraction);
    call.ipar[3] = -3;
    call.run();
    ASSERT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
    // Element centroids in the yoke, in the arms, in the ring below the arms.
    const double v = kPi / 8.0;
    const double g = (0.0 - 90.0) * kPi / 180.0 + v;  // turn of the construction frame
    const auto at = [g](double x, double y) {
      const double r = std::hypot(x, y), f = std::atan2(y, x) + g;
      return std::pair<float, float>{static_cast<float>(r * std::cos(f)),
                                     static_cast<float>(r * std::sin(f))};
    };
    const auto yoke = at(0.02, 0.095), arm = at(0.002, 0.045), ring = at(0.005, 0.025);
    const test::MeshRegion ry = test::mesh_region_at(yoke.first, yoke.second);
    ASSERT_GT(ry.se, 0);
    const auto se = [](int k) { return static_cast<std::size_t>(k); };
    EXPECT_EQ(db().se_table.col[se(ry.se)], kJwYokeColour);
    EXPECT_EQ(db().se_table.mcv_typ[se(ry.se)], 3);
    EXPECT_FLOAT_EQ(db().se_table.rlength[se(ry.se)], c.rlength);
    EXPECT_NEAR(ry.reluc, 1e-3, 1e-7);
    for (const auto& p : {arm, ring}) {
      const test::MeshRegion rs = test::mesh_region_at(p.first, p.second);
      ASSERT_GT(rs.se, 0);
      EXPECT_NEAR(rs.reluc, c.shaft_reluc, 1e-6);
      if (c.shaft_mu != 0.0f) {
        EXPECT_EQ(db().se_table.col[se(rs.se)], kJwShaftColour);
      }
    }
  }
}

// The air of one pitch: the hexagonal channel (two trapezoids) and the ducts between the arms.
TEST_F(JochWelle, TheChannelsAndDuctsAreTheAirOfThePitch) {
  JwCall call;
  call.ipar[1] = 1;
  call.set(13, 0.25f);  // fine arcs: the ducts' arcs are close to their circles
  call.run();
  ASSERT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
  double air = 0.0;
  for (const auto& [colour, area] : area_by_colour()) {
    if (colour != kJwYokeColour && colour != kJwShaftColour) air += area;
  }
  const double bo = 0.008, bi = 0.012, bu = 0.006, ho = 0.010, hu = 0.008;
  const double channel = (bo + bi) / 2.0 * ho + (bi + bu) / 2.0 * hu;
  // The duct of a half pitch: the ring sector between RIJ2 and rS less the half arm (the arm's
  // straight flank against its circle segments is close to a trapezoid).
  const double v = kPi / 8.0, ri = 0.040, rs = 0.050;
  const double half_arm = (0.005 + 0.007) / 2.0 * 0.010;
  const double duct = v / 2.0 * (rs * rs - ri * ri) - half_arm;
  EXPECT_NEAR(air, channel + 2.0 * duct, 0.01 * (channel + 2.0 * duct));
  // The hexagon alone is exact: compared with the same pitch without channel heights.
  fresh();
  JwCall plain;
  plain.ipar[1] = 1;
  plain.set(13, 0.25f);
  plain.set(8, 0.0f);
  plain.set(9, 0.0f);
  plain.run();
  ASSERT_EQ(plain.ierr, 0);
  double plain_air = 0.0;
  for (const auto& [colour, area] : area_by_colour()) {
    if (colour != kJwYokeColour && colour != kJwShaftColour) plain_air += area;
  }
  EXPECT_NEAR(air - plain_air, channel, 1e-4 * channel);
}

// No channel heights, or no channel widths: a plain yoke whatever channel type is asked for.
TEST_F(JochWelle, NoHeightsOrNoWidthsGiveAPlainYoke) {
  JwCall plain;
  plain.ipar[2] = 0;
  plain.run();
  ASSERT_EQ(plain.ierr, 0);
  const int elements = get_numel(), regions = get_numse();
  struct Case {
    const char* name;
    int type;
    Changes changes;
  };
  const Case cases[] = {
      {"hexagon, no heights", 1, {{8, 0.0f}, {9, 0.0f}}},
      {"round, no heights", 2, {{8, 0.0f}, {9, 0.0f}}},
      {"two round, no heights", 3, {{8, 0.0f}, {9, 0.0f}}},
      {"hexagon, no widths", 1, {{5, 0.0f}, {6, 0.0f}, {7, 0.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    JwCall call;
    for (const auto& [k, v] : c.changes) call.set(k, v);
    call.ipar[2] = c.type;
    call.run();
    ASSERT_EQ(call.ierr, 0);
    EXPECT_EQ(get_numel(), elements);
    EXPECT_EQ(get_numse(), regions);
  }
}

// The outer arc of a half pitch has trunc(10 / node distance) + 2 nodes.
TEST_F(JochWelle, TheNodeDistanceSetsTheOuterArc) {
  const std::pair<float, int> cases[] = {{1.0f, 10}, {0.5f, 20}, {-3.0f, 3}, {10.0f, 1}};
  for (const auto& [nd, bz] : cases) {
    SCOPED_TRACE(nd);
    fresh();
    JwCall call;
    call.set(13, nd);
    call.run();
    ASSERT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
    EXPECT_EQ(test::nodes_on_circle(call.mm(1)), 2 * 2 * (bz + 1) + 1);
  }
}

// The corners left for the model connection and the join: the outer corners at the end and the
// start of the generated part in a pair of their own, the inner ones (0.4 RIJ2) as the rotor
// part's far corners 2 and 3; more pitches than the circle holds build the circle.
TEST_F(JochWelle, TheCornersMarkTheGeneratedPart) {
  struct Case {
    int total, generated;
    float zero_angle;
    int built;
  };
  const Case cases[] = {{8, 2, 0.0f, 2}, {8, 3, 30.0f, 3}, {6, 1, -45.0f, 1}, {8, 12, 0.0f, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generated);
    fresh();
    JwCall call;
    call.ipar[0] = c.total;
    call.ipar[1] = c.generated;
    call.gpar[2] = c.zero_angle;
    call.run();
    ASSERT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
    EXPECT_EQ(call.ipar[1], c.built);
    const double start = c.zero_angle * kPi / 180.0;
    const double end = start + 2.0 * kPi * c.built / c.total;
    const AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
    struct Expect {
      float x, y;
      double r, angle;
    };
    const Expect expect[] = {
        {ag.yoke_outer.x[0], ag.yoke_outer.y[0], 0.1, end},
        {ag.yoke_outer.x[1], ag.yoke_outer.y[1], 0.1, start},
        {ag.far_x(2), ag.far_y(2), 0.016, end},
        {ag.far_x(3), ag.far_y(3), 0.016, start},
    };
    for (const Expect& e : expect) {
      EXPECT_NEAR(e.x, e.r * std::cos(e.angle), 1e-6);
      EXPECT_NEAR(e.y, e.r * std::sin(e.angle), 1e-6);
    }
    EXPECT_EQ(ndchn_state().tpl.join_region_colour, 4);
    if (c.built == c.total) {
      const double full = kPi * (0.1 * 0.1 - 0.016 * 0.016);
      EXPECT_NEAR(test::expect_closed_mesh().area, full, 2e-3 * full);
    }
  }
}

// Dimensions that give no sound yoke are refused: the message on the message line (the length
// check's text as it is, 37 characters) and in the buffer (60 characters), ierr 1, and the
// model, the template words and the pick distance as they were.
TEST_F(JochWelle, RefusalsLeaveTheModelAsItWas) {
  struct Case {
    const char* message;
    int type;
    Changes changes;
    TplIpar counts;  // ipar(1), ipar(2)
    float zero_angle;
  };
  const Case cases[] = {
      {kJwNoChannelPitches, 1, {}, {8, 0}, 0.0f},
      {kJwNoChannelPitches, 3, {}, {8, 0}, 0.0f},
      {kJwAngleAbove360, 1, {}, {8, 2}, 361.0f},
      {kJwNoPitchCount, 0, {}, {0, 2}, 0.0f},
      {kJwNodeDist, 1, {{13, 0.0f}}, {8, 2}, 0.0f},
      {kJwNodeDist, 1, {{13, 10.5f}}, {8, 2}, 0.0f},
      {kJwGeometry, 1, {{8, 50.0f}, {9, 40.0f}}, {8, 2}, 0.0f},
      {kJwGeometry, 2, {{3, 4.0f}, {8, 10.0f}}, {8, 2}, 0.0f},
      {kJwBvo2Over, 1, {{5, 72.0f}}, {8, 2}, 0.0f},
      {kJwBvi2Over, 1, {{6, 64.0f}}, {8, 2}, 0.0f},
      {kJwBvu2Over, 1, {{7, 56.0f}}, {8, 2}, 0.0f},
      {kJwBvo2Under, 1, {{3, 99.0f}, {5, 30.0f}, {8, 1.0f}}, {8, 2}, 0.0f},
      {kJwBvi2Under, 1, {{3, 99.0f}, {6, 60.0f}, {8, 1.0f}}, {8, 2}, 0.0f},
      // 24 pitches: narrower arms.
      {kJwHvo2Round, 2, {{8, 24.0f}, {10, 4.0f}, {11, 6.0f}}, {24, 2}, 0.0f},
      {kJwHvo2Upper, 3, {{8, 24.0f}, {10, 4.0f}, {11, 6.0f}}, {24, 2}, 0.0f},
      {kJwHvu2Lower, 3, {{9, 18.0f}, {10, 4.0f}, {11, 6.0f}}, {24, 2}, 0.0f},
      {kJwBswo2Over, 0, {{10, 40.0f}}, {8, 2}, 0.0f},
      {kJwChannelFit, 1, {{12, 30.0f}}, {8, 2}, 0.0f},
      {kJwChannelFit, 2, {{3, 96.0f}}, {8, 2}, 0.0f},
      {kJwOneChannelFit, 3, {{4, 52.0f}}, {8, 2}, 0.0f},
      {kJwOneChannelFit, 3, {{4, 84.0f}, {9, 14.0f}, {10, 4.0f}, {11, 6.0f}}, {24, 2}, 0.0f},
      {kJwGeometry, 0, {{12, 65.0f}}, {8, 2}, 0.0f},                   // arms through the yoke
      {kJwGeometry, 0, {{11, 0.0f}}, {8, 2}, 0.0f},                    // arms without a foot
  };
  JwCall first;
  first.run();
  ASSERT_EQ(first.ierr, 0);
  const test::ModelPrint before = test::model_print();
  const TplGeomState words = ndchn_state().tpl;
  const float pick = grf::view().max_dist;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    messages.clear();
    JwCall call;
    for (const auto& [k, v] : c.changes) call.set(k, v);
    call.ipar[0] = c.counts[0];
    call.ipar[1] = c.counts[1];
    call.ipar[2] = c.type;
    call.gpar[2] = c.zero_angle;
    call.run();
    EXPECT_EQ(call.ierr, 1);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), c.message);
    EXPECT_EQ(call.msg, blank_pad(c.message, 60));
    EXPECT_EQ(test::model_print(), before);
    EXPECT_EQ(ndchn_state().tpl, words);
    EXPECT_EQ(grf::view().max_dist, pick);
  }
  // A yoke with round channels over the first: its chains take the first one's mesh (which
  // made its own mesh fail): refused as the overlap it is, by what it would remove, its own
  // message left blank.
  messages.clear();
  JwCall over;
  over.ipar[2] = 2;
  over.run();
  EXPECT_EQ(over.ierr, 1);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().rfind(" Overlaps the model: would remove ", 0), 0u) << messages.back();
  EXPECT_EQ(over.msg, std::string(60, ' '));
  EXPECT_EQ(test::model_print(), before);
  EXPECT_EQ(ndchn_state().tpl, words);
  EXPECT_EQ(grf::view().max_dist, pick);
  EXPECT_EQ(std::string(kJwGeometry).size(), 37u);
}

// In contour mode the yoke is only drawn: nothing is stored, meshed or recorded.
TEST_F(JochWelle, ContourModeStoresNothing) {
  for (int type : {0, 1, 2, 3}) {
    SCOPED_TRACE(type);
    fresh();
    control().ndchn_with_nodes = 0;
    JwCall call;
    call.ipar[2] = type;
    call.run();
    EXPECT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numel(), 0);
  }
}

}  // namespace joch_welle_test
}  // namespace quelm::model
