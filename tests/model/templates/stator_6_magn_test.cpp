#include "model/templates/stator_6_magn_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace stator_6_magn_test {

// Four poles of a housing of 52 mm with a gap above the pole back: R1 40, E1 0, A2 30 deg,
// R2 0 (= R1), R3 2, A3 10 deg, B1 60, H1 16, H2 8, RP 52, A4 30 deg, R4 10, D 6, B2 0, gap 1.
struct Poles {
  //            R1     E1    A2     R2    R3    A3     B1     H1     H2    RP     A4     R4
  TplPar par{40.0f, 0.0f, 30.0f, 0.0f, 2.0f, 10.0f, 60.0f, 16.0f, 8.0f, 52.0f, 30.0f, 10.0f,
             //  D   B2    gap
             6.0f, 0.0f, 1.0f};
  TplGpar gpar{};
  TplIpar ipar{4, 1};
  int ierr = 0;

  float& at(int i) { return par[static_cast<std::size_t>(i - 1)]; }
  void run() { nodechain_stator_6_magn(par, gpar, ipar, ierr); }
  S6mLayout layout(int density = 2) const {
    return stator_6_magn_layout(par, gpar, ipar, true, density);
  }
};

int nodes_in_use() {
  const NodTable& t = db().nod_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k)
    if (t.in_use(k)) ++n;
  return n;
}

// Twice the area of the bore part of one pole: the origin, the pole contour up to the pole end,
// the line to the housing and the housing to the pitch boundary (P12).
double bore_area(const S6mLayout& l) {
  std::vector<S6mPoint> poly{{0.0f, 0.0f}};
  const S6mList& contour = l.lists[0];
  for (const S6mPoint q : contour.local) {
    poly.push_back(q);
    if (std::hypot(q.x - l.p[5].x, q.y - l.p[5].y) < 1e-9f) break;
  }
  for (const S6mPoint q : l.lists[1].local) poly.push_back(q);
  const S6mList& housing = l.lists[l.gap ? 3 : 2];
  bool on = false;
  for (const S6mPoint q : housing.local) {
    if (std::hypot(q.x - l.p[11].x, q.y - l.p[11].y) < 1e-9f) on = true;
    if (on) poly.push_back(q);
    if (std::hypot(q.x - l.p[12].x, q.y - l.p[12].y) < 1e-9f) break;
  }
  double a = 0.0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const S6mPoint u = poly[i], v = poly[(i + 1) % poly.size()];
    a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
  }
  return std::abs(a);  // twice half a pole
}

class Stator6Magn : public test::TemplateFixture {
 protected:
  Stator6Magn() : TemplateFixture("stator_6_magn.I7") {}
  void SetUp() override {
    TemplateFixture::SetUp();
    setup_words();
  }
  void restart() {
    fresh();
    setup_words();
  }
  static void setup_words() {
    control().ndchn_with_nodes = 1;
    control().batch_mode = 1;
  }
};

TEST_F(Stator6Magn, PoleFaceAtTheHousingRadiusPassesAndAboveItBuildsNothing) {
  struct Case {
    const char* name;
    float e1_mm;  // R1 - E1 against RP = 52 mm with R1 = 52 mm
    bool refused;
  } cases[] = {
      {"R1 - E1 = RP", 0.0f, false},
      {"0.001 mm above RP", -0.001f, true},
  };
  for (const Case& c : cases) {
    restart();
    grf::view().max_dist = 0.37f;
    Poles s;
    s.at(1) = 52.0f, s.at(2) = c.e1_mm, s.at(9) = 0.0f;  // pole of height 0 on the housing
    s.at(8) = 6.0f, s.at(3) = 20.0f;
    s.ipar = {4, 4};
    s.ierr = -7;
    s.run();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.ierr, c.refused ? 1 : -7);
    EXPECT_EQ(said("R1 > RP"), c.refused);
    EXPECT_EQ(nodes_in_use() == 0, c.refused);
    // The counts and the full-circle flag are written in any case.
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[0], 4);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[1], 4);
    EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, 1);
    EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, c.refused ? 0 : 1);
    EXPECT_EQ(grf::view().max_dist, 0.37f);
  }
}

TEST_F(Stator6Magn, RefusalsBuildNothing) {
  struct Case {
    const char* name;
    int index;  // 0: the counts
    float value;
    TplIpar ipar;
    std::string message;
  } cases[] = {
      {"no poles", 0, 0.0f, {0, 1}, std::string(kS6mNoPart)},
      {"none generated", 0, 0.0f, {4, 0}, std::string(kS6mNoPart)},
      {"more generated than the circle has", 0, 0.0f, {4, 5}, std::string(kS6mTooManyPoles)},
      {"no pole radius", 1, 0.0f, {4, 1}, std::string(kS6mNoPart)},
      {"no housing", 10, 0.0f, {4, 1}, std::string(kS6mNoPart)},
      {"R1 > RP", 1, 53.0f, {4, 1}, "R1 > RP"},
      {"face angle of 90 degrees", 3, 90.0f, {4, 1}, std::string(kS6mNoFace)},
      // h = R1 + H2 - H1 = 48 mm above the flank radius 40 mm: no flank corner.
      {"flank corner above the face", 8, 0.0f, {4, 1}, std::string(kS6mNoFlank)},
      // The back meets the housing at A4 45 degrees, x = 36.8 mm, beyond the pole end at 30 mm.
      {"pole end inside the angle A4", 11, 45.0f, {4, 1}, std::string(kS6mPoleEndInsideA4)},
  };
  for (const Case& c : cases) {
    restart();
    grf::view().max_dist = 0.37f;
    Poles s;
    s.ipar = c.ipar;
    if (c.index > 0) s.at(c.index) = c.value;
    s.run();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.ierr, 1);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), c.message);
    EXPECT_EQ(nodes_in_use(), 0);
    EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 0);
    EXPECT_EQ(grf::view().max_dist, 0.37f);
  }
}

// An eccentric face (E1 2) with a high pole (H2 14) ends its flank above the housing arc R4,
// which rises across the flank: the outline would cross itself, so nothing is built.
TEST_F(Stator6Magn, PoleEndAboveTheHousingArcIsRefused) {
  grf::view().max_dist = 0.37f;
  Poles s;
  s.at(2) = 2.0f;
  s.at(9) = 14.0f;
  EXPECT_TRUE(s.layout().refused);
  s.run();
  EXPECT_EQ(s.ierr, 1);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), std::string(kS6mPoleEndAboveR4));
  EXPECT_EQ(nodes_in_use(), 0);
  EXPECT_EQ(grf::view().max_dist, 0.37f);
}

TEST_F(Stator6Magn, NarrowHousingIsWidenedAndFlattened) {
  struct Case {
    const char* name;
    float b1, b2;
    std::vector<std::string> said;
    bool flattened;
    float flat_mm;  // half the width across the flats
  } cases[] = {
      {"B2 10 below B1 12", 12.0f, 10.0f, {"B2 < B1", "B2 adjusted: B2 = B1"}, true, 6.0f},
      {"B2 90", 60.0f, 90.0f, {}, true, 45.0f},
      {"B2 at 2 RP is circular", 60.0f, 104.0f, {}, false, 52.0f},
      {"B2 0 is circular", 60.0f, 0.0f, {}, false, 52.0f},
  };
  for (const Case& c : cases) {
    Poles s;
    s.at(7) = c.b1, s.at(14) = c.b2;
    const S6mLayout l = s.layout();
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(l.refused);
    ASSERT_EQ(l.messages.size(), c.said.size());
    for (std::size_t i = 0; i < c.said.size(); ++i) EXPECT_EQ(l.messages[i], c.said[i]);
    EXPECT_EQ(l.flattened, c.flattened);
    // P12 lies on the pitch boundary at the flat or on the housing circle.
    EXPECT_NEAR(std::hypot(l.p[12].x, l.p[12].y) * 1000.0f, c.flat_mm, 1e-3f);
    // A flattened housing runs straight from P11 to P12: every housing point between lies on the
    // flat (at distance w along the pitch boundary direction).
    const S6mList& housing = l.lists[l.gap ? 3 : 2];
    const float hp = 0.5f * l.pitch;
    for (const S6mPoint q : housing.local) {
      const float along = q.x * std::sin(hp) + q.y * std::cos(hp);
      const float r = std::hypot(q.x, q.y);
      if (c.flattened && std::atan2(q.x, q.y) > std::atan2(l.p[11].x, l.p[11].y) + 1e-5f &&
          r < 0.001f * c.flat_mm + 1e-6f + 0.001f) {
        EXPECT_NEAR(along * 1000.0f, c.flat_mm, 1e-3f);
      }
    }
  }
}

TEST_F(Stator6Magn, NodeDistancesAndSpecialShapes) {
  // No air gap with R1 - E1 = 30 mm: e = 0.6, d = 0.0024 f. (A4 25 degrees: the back meets the
  // housing nearer the centre line than the pole end at B1/2 = 20 mm.)
  {
    Poles s;
    s.at(1) = 30.0f, s.at(15) = 0.0f, s.at(7) = 40.0f, s.at(8) = 12.0f, s.at(10) = 42.0f,
    s.at(11) = 25.0f;
    for (const auto& [density, f] : {std::pair{2, 1.0f}, std::pair{1, 0.65f}}) {
      const S6mLayout l = s.layout(density);
      ASSERT_FALSE(l.refused);
      EXPECT_FLOAT_EQ(l.airgap_node_dist, 0.6f);
      EXPECT_NEAR(l.fine, 0.0024f * f, 1e-8f);
    }
  }
  // An air gap of 1 mm on a face of 40 mm: the step 4 degrees is above 0.7 g, so s = 0.8 g / r;
  // m = 4 NINT(0.25 pitch / s) = 4 x 20, d = 2 r pitch / m.
  {
    Poles s;
    const S6mLayout l = s.layout();
    const float pitch = kTwoPi / 4.0f;
    EXPECT_NEAR(l.airgap_node_dist, pitch / 80.0f, 1e-7f);
    EXPECT_NEAR(l.fine, 2.0f * 0.04f * pitch / 80.0f, 1e-7f);
    EXPECT_NEAR(l.coarse, 2.0f * 0.04f * pitch / 45.0f, 1e-7f);
  }
  // A2 = 0: P2 = P1 and the face has no nodes between.
  {
    Poles s;
    s.at(3) = 0.0f;
    const S6mLayout l = s.layout();
    EXPECT_EQ(l.p[2].x, l.p[1].x);
    EXPECT_EQ(l.p[2].y, l.p[1].y);
    EXPECT_EQ(l.face, 0);
  }
  // RP = R1 - E1 + H2: the pole back touches the housing, no gap list.
  {
    Poles s;
    s.at(9) = 12.0f;
    const S6mLayout l = s.layout();
    EXPECT_FALSE(l.gap);
    for (const S6mList& list : l.lists) EXPECT_NE(list.kind, 3);
  }
  // The pole end is rounded: the fillet points lie at R3 from the centre.
  {
    Poles s;
    const S6mLayout l = s.layout();
    const S6mPoint f = l.fillet_centre;
    EXPECT_NEAR(std::hypot(l.p[3].x - f.x, l.p[3].y - f.y), 0.002f, 1e-6f);
    EXPECT_NEAR(std::hypot(l.p[4].x - f.x, l.p[4].y - f.y), 0.002f, 1e-6f);
    // The back arc runs on one circle centred on the y axis through P7 and P8.
    const std::vector<S6mPoint>& c = l.lists[0].local;
    const S6mPoint p8 = c.back();
    const S6mPoint p7 = l.p[7];
    const float cy = (p7.x * p7.x + p7.y * p7.y - p8.y * p8.y) / (2.0f * (p7.y - p8.y));
    const float rr = std::abs(p8.y - cy);
    bool after7 = false;
    int checked = 0;
    for (const S6mPoint q : c) {
      if (after7) {
        EXPECT_NEAR(std::hypot(q.x, q.y - cy), rr, 1e-6f);
        ++checked;
      }
      if (std::hypot(q.x - p7.x, q.y - p7.y) < 1e-9f) after7 = true;
    }
    EXPECT_GE(checked, 3);
  }
}

TEST_F(Stator6Magn, EveryRegionItClosesMeshesPerPole) {
  struct Case {
    const char* name;
    int total, generated;
    float rho;
    float b2, h2, b1, a4;
  } cases[] = {
      {"one pole", 4, 1, 0.0f, 0.0f, 8.0f, 60.0f, 30.0f},
      {"two poles", 4, 2, 0.0f, 0.0f, 8.0f, 60.0f, 30.0f},
      {"two poles turned", 4, 2, 20.0f, 0.0f, 8.0f, 60.0f, 30.0f},
      // A narrower pole (its end cut at the face circle) in a housing flattened at 51 mm.
      {"flattened housing", 4, 2, 0.0f, 102.0f, 8.0f, 40.0f, 20.0f},
      {"narrow pole, circular housing", 4, 2, 0.0f, 0.0f, 8.0f, 40.0f, 20.0f},
      // The back on the housing puts the flank corner (h 36 mm) above the face end (34.6 mm).
      {"back on the housing", 4, 2, 0.0f, 0.0f, 12.0f, 60.0f, 30.0f},
      {"full circle", 4, 4, 0.0f, 0.0f, 8.0f, 60.0f, 30.0f},
      // The narrow pole ends where the face ends (B1/2 = R1 sin A2); the bore is closed.
      {"full circle, flattened housing", 4, 4, 0.0f, 102.0f, 8.0f, 40.0f, 20.0f},
      {"full circle, back on the housing", 4, 4, 0.0f, 0.0f, 12.0f, 60.0f, 30.0f},
  };
  for (const Case& c : cases) {
    restart();
    Poles s;
    s.ipar = {c.total, c.generated};
    s.gpar[2] = c.rho;
    s.at(14) = c.b2;
    s.at(9) = c.h2;
    s.at(7) = c.b1;
    s.at(11) = c.a4;
    s.run();
    SCOPED_TRACE(c.name);
    ASSERT_EQ(s.ierr, 0);
    EXPECT_EQ(get_numel(), 0);  // chains only
    int order = 1;
    ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
    const S6mLayout l = s.layout();
    const double ro = 2.5 * 0.052;
    const double pitch = 2.0 * kPiDouble / c.total;
    const bool full = c.generated == c.total;
    const double area = full ? kPiDouble * ro * ro
                             : c.generated * (pitch / 2.0 * ro * ro - bore_area(l));
    test::expect_sound_mesh(area, 3e-3);
    // Pole, gap above the back (when there is one), housing, outer air and the two pockets
    // beside the pole end; the bore when the poles close the circle.
    EXPECT_EQ(get_numse(), (l.gap ? 6 : 5) * c.generated + (full ? 1 : 0));
  }
}

// The closed outline of one pole: the contour from P1 to P8 and its mirror image back.
std::vector<S6mPoint> pole_outline(const S6mLayout& l) {
  const std::vector<S6mPoint>& half = l.lists[0].local;
  std::vector<S6mPoint> out = half;
  for (std::size_t i = half.size() - 2; i > 0; --i) out.push_back({-half[i].x, half[i].y});
  return out;
}

// Edges i and j (i < j, not neighbours) of the closed outline that meet, as "i/j"; empty when
// the outline is simple.
std::string outline_crossing(const std::vector<S6mPoint>& o) {
  const std::size_t n = o.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const S6mPoint a = o[i], b = o[(i + 1) % n], c = o[j], d = o[(j + 1) % n];
      std::array<float, 4> x{a.x, b.x, c.x, d.x}, y{a.y, b.y, c.y, d.y};
      std::array<float, 2> at{};
      if (seg_intersect(x, y, 1, at) == 1) return std::to_string(i) + "/" + std::to_string(j);
    }
  return {};
}

TEST_F(Stator6Magn, PoleOutlineIsSimpleAndMeetingPointsAreOne) {
  struct Case {
    const char* name;
    float e1, b1, h2, a4, b2;
    bool corner_on_face;  // P2 = P3 = P4 on the face circle at the corner height
    bool end_at_face;     // P2 = P3 = P4 = P5: the pole ends where the face ends
  } cases[] = {
      {"rounded pole end", 0.0f, 60.0f, 8.0f, 30.0f, 0.0f, false, false},
      {"narrow pole ending at the face end", 0.0f, 40.0f, 8.0f, 20.0f, 102.0f, false, true},
      // h = R1 + H2 - H1 = 36 mm above the face end at 34.64 mm: the corner lies on the face.
      {"corner above the face end", 0.0f, 60.0f, 12.0f, 30.0f, 0.0f, true, false},
      // With E1 2 the face ends at (19.1, 33.1) mm and the corner (17.4, 36) lies outside the
      // face circle: the flank leans back inwards and meets the pole end in a sharp inner corner.
      {"flank leaning back, eccentric face", 2.0f, 60.0f, 12.0f, 30.0f, 0.0f, false, false},
  };
  for (const Case& c : cases) {
    Poles s;
    s.at(2) = c.e1, s.at(7) = c.b1, s.at(9) = c.h2, s.at(11) = c.a4, s.at(14) = c.b2;
    const S6mLayout l = s.layout();
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(l.refused);
    const auto& p = l.p;
    auto same = [](S6mPoint a, S6mPoint b) { return a.x == b.x && a.y == b.y; };
    EXPECT_EQ(same(p[2], p[3]) && same(p[3], p[4]), c.corner_on_face || c.end_at_face);
    EXPECT_EQ(same(p[4], p[5]), c.end_at_face);
    if (c.corner_on_face) {
      const float h = l.r1 + l.h2 - l.h1;
      EXPECT_NEAR(p[2].y, h, 1e-7f);
      EXPECT_NEAR(std::hypot(p[2].x, p[2].y + l.e1), l.r1, 1e-7f);
      EXPECT_EQ(l.r3, 0.0f);
    }
    // The outline closes one region: no edge meets another, no two points a rounding error
    // apart, and it runs counter-clockwise.
    const std::vector<S6mPoint> o = pole_outline(l);
    EXPECT_EQ(outline_crossing(o), "");
    float shortest = 1.0f;
    std::vector<float> xs, ys;
    for (std::size_t i = 0; i < o.size(); ++i) {
      const S6mPoint a = o[i], b = o[(i + 1) % o.size()];
      shortest = std::min(shortest, std::hypot(b.x - a.x, b.y - a.y));
      xs.push_back(a.x);
      ys.push_back(a.y);
    }
    EXPECT_GT(shortest, 1e-5f);
    EXPECT_GT(calc_poly_area(xs, ys), 0.0f);
  }
}

// Neighbouring poles share the pitch boundary through the housing and the outer air: N poles
// hold N single poles' nodes and chains less those of every seam, which is laid once.
TEST_F(Stator6Magn, NeighbouringPolesShareTheirSeam) {
  struct Model {
    int nodes = 0, chains = 0;
  };
  auto chains_in_use = [] {
    const NdchnTable& t = db().ndchn_table;
    int n = 0;
    for (int k = 1; k <= t.hwm; ++k)
      if (t.flag[static_cast<std::size_t>(k)] == 1) ++n;
    return n;
  };
  for (const float b2 : {0.0f, 102.0f}) {
    auto build = [&](int generated) {
      restart();
      Poles s;
      s.at(14) = b2;
      s.ipar = {4, generated};
      s.run();
      EXPECT_EQ(s.ierr, 0);
      return Model{nodes_in_use(), chains_in_use()};
    };
    // The seam: the housing from P12 to P13 and the outer air from P13 to P19.
    Poles s;
    s.at(14) = b2;
    const S6mLayout l = s.layout();
    auto points_between = [](const S6mList& list, S6mPoint from, S6mPoint to) {
      int n = 0;
      bool on = false;
      for (const S6mPoint q : list.local) {
        if (q.x == from.x && q.y == from.y) on = true;
        if (on) ++n;
        if (on && q.x == to.x && q.y == to.y) return n;
      }
      return 0;
    };
    const int seam_nodes = points_between(l.lists[l.gap ? 3 : 2], l.p[12], l.p[13]) +
                           points_between(l.lists[l.gap ? 4 : 3], l.p[13], l.p[19]) - 1;
    ASSERT_GE(seam_nodes, 4);
    const Model one = build(1);
    for (const int generated : {2, 3, 4}) {
      SCOPED_TRACE("b2 " + std::to_string(b2) + ", poles " + std::to_string(generated));
      const int seams = generated == 4 ? 4 : generated - 1;
      const Model m = build(generated);
      EXPECT_EQ(m.nodes, generated * one.nodes - seams * seam_nodes);
      EXPECT_EQ(m.chains, generated * one.chains - seams * (seam_nodes - 1));
    }
  }
}

TEST_F(Stator6Magn, CallWritesItsWordsAndItsHistoryEntry) {
  Poles s;
  grf::view().max_dist = 0.37f;
  grf::view().draw_param.arc_tolerance = 0.02f;
  s.ierr = -7;
  s.run();
  EXPECT_EQ(s.ierr, -7);
  const TplGeomState& tpl = ndchn_state().tpl;
  EXPECT_EQ(tpl.tpl_counts[0], 4);
  EXPECT_EQ(tpl.tpl_counts[1], 1);
  EXPECT_EQ(tpl.tpl_full_circle, 0);
  EXPECT_EQ(tpl.tpl_done_flag, 1);
  EXPECT_FLOAT_EQ(tpl.tpl_radii[1], 0.04f);
  EXPECT_EQ(control().model_part_idx, 2);
  EXPECT_EQ(grf::view().max_dist, 0.37f);
  EXPECT_EQ(grf::view().draw_param.arc_tolerance, 0.02f);
  const CadParamHistory::Slot& h = state().model.cad_history->slot(2);
  EXPECT_EQ(h.values[0], 40.0f);
  EXPECT_EQ(h.ints[0], 4);
  EXPECT_TRUE(messages.empty());
}

}  // namespace stator_6_magn_test
}  // namespace quelm::model
