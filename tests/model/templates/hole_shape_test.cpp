#include "model/templates/hole_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "model/templates/hole_layouts.h"
#include "model/templates/hole_test_helpers.h"

namespace quelm::model::hole_test {
namespace {

constexpr double kMm2 = 1e-6;  // square millimetre in square metres
constexpr double kPiD = std::numbers::pi;

double deg_of(double rad) { return rad * 180.0 / kPiD; }

// The argument record of a hole template.
struct Args {
  TplPar par{};
  TplGpar gpar{};
  TplIpar ipar{};
  // HOLE_MULTI: rc, R1, R2, B1, B2, d (mm), nodes, holes per section and their distance.
  static Args multi(float rc, float r1, float r2, float b1, float b2, float d, float nodes,
                    int total, int gen) {
    Args a;
    a.par[0] = rc, a.par[1] = r1, a.par[2] = r2, a.par[3] = b1, a.par[4] = b2, a.par[5] = d;
    a.par[6] = nodes;
    a.par[9] = 1.0f;
    a.ipar[0] = total, a.ipar[1] = gen;
    return a;
  }
  // HOLE_GENERAL and HOLE_TEETH share the first seven parameters.
  static Args general(float rc, float r1, float r2, float b1, float b2, float d, float nodes,
                      int total, int gen) {
    Args a = multi(rc, r1, r2, b1, b2, d, nodes, total, gen);
    a.par[9] = 0.0f;
    return a;
  }
};

// Mean of the distinct points of a chain (a closed chain repeats its first point).
Pt centre(const PolarLine& line) {
  std::vector<Pt> p = cartesian(line);
  if (p.size() > 1 && std::hypot(p.front().x - p.back().x, p.front().y - p.back().y) < 1e-9)
    p.pop_back();
  Pt c;
  for (const Pt& q : p) c.x += q.x / static_cast<double>(p.size()), c.y += q.y / static_cast<double>(p.size());
  return c;
}

double angle_deg(const Pt& p) { return deg_of(std::atan2(p.y, p.x)); }

// Area of the polygon through n points on a circle of radius r (in square millimetres).
double circle_polygon_mm2(int n, double r) { return 0.5 * n * r * r * std::sin(2.0 * kPiD / n); }

TEST(HoleMulti, PlainCircleHolesAreOneClosedChainOfNodesSteps) {
  const Args a = Args::multi(40, 4, 4, 0, 0, 0, 16, 8, 2);
  const HolePlan plan = hole_multi_plan(a.par, a.gpar, a.ipar);
  ASSERT_TRUE(plan.record);
  ASSERT_TRUE(plan.build);
  ASSERT_EQ(plan.chains.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    const PolarLine& c = plan.chains[k];
    EXPECT_EQ(c.size(), 17);
    EXPECT_NEAR(loop_area(segments_of({c})), circle_polygon_mm2(16, 4.0) * kMm2, 1e-10);
    const Pt m = centre(c);
    EXPECT_NEAR(std::hypot(m.x, m.y), 0.040, 1e-7);
    EXPECT_NEAR(angle_deg(m), 45.0 * static_cast<double>(k), 1e-4);
  }
}

TEST(HoleMulti, RadiusBelowATenthOfItsWidthGivesSharpCorners) {
  // R1 = 2 mm beside B1 = 30 mm counts as 0: the bottom piece ends in the corners (+-15, rc).
  const Args a = Args::multi(40, 2, 4, 30, 0, 8, 16, 8, 1);
  const HoleShape s = hole_shape(hole_dims_mm(40, 2, 4, 30, 0, 8), 16, 1.0f, HoleCounting::kSection);
  EXPECT_EQ(s.dims.r1, 0.0f);
  const HoleLine right = hole_right_half(s);
  EXPECT_FLOAT_EQ(right.front().x, 0.015f);
  EXPECT_FLOAT_EQ(right.front().y, 0.040f);
  EXPECT_NE(right[1].x, right[0].x);  // the corner appears once
  const HolePlan plan = hole_multi_plan(a.par, a.gpar, a.ipar);
  ASSERT_EQ(plan.chains.size(), 3u);  // right half, left half, bottom piece (no top piece)
  EXPECT_GT(loop_area(segments_of(plan.chains)), 0.0);
}

TEST(HoleMulti, HoleDistanceOfTheDiameterPutsHolesHalfATurnApart) {
  Args a = Args::multi(40, 4, 4, 0, 0, 0, 16, 8, 1);
  a.par[9] = 2.0f;
  a.par[10] = 80.0f;
  const HolePlan plan = hole_multi_plan(a.par, a.gpar, a.ipar);
  ASSERT_EQ(plan.chains.size(), 2u);
  EXPECT_NEAR(angle_deg(centre(plan.chains[0])), 0.0, 1e-4);
  EXPECT_NEAR(std::fabs(angle_deg(centre(plan.chains[1]))), 180.0, 1e-4);
  // A distance beyond the diameter keeps them there (no undefined angles).
  a.par[10] = 100.0f;
  const HolePlan wide = hole_multi_plan(a.par, a.gpar, a.ipar);
  ASSERT_EQ(wide.chains.size(), 2u);
  EXPECT_NEAR(std::fabs(angle_deg(centre(wide.chains[1]))), 180.0, 1e-4);
}

TEST(HoleMulti, HalfHolesOnlyWhereTheRangeHasTwoEnds) {
  struct Case {
    int gen, holes;
    std::size_t chains;
    int first_chain_points;  // a whole circle 17, its right half 9
  } cases[] = {
      {1, 1, 1, 17},  // one section of one hole: whole although first-half is set
      {1, 2, 2, 9},   // two holes: the first is a half
      {2, 1, 2, 9},   // two sections: the first hole is a half
  };
  for (const Case& c : cases) {
    Args a = Args::multi(40, 4, 4, 0, 0, 0, 16, 8, c.gen);
    a.par[9] = static_cast<float>(c.holes);
    a.par[10] = 12.0f;
    a.par[11] = 1.0f;
    const HolePlan plan = hole_multi_plan(a.par, a.gpar, a.ipar);
    ASSERT_EQ(plan.chains.size(), c.chains) << c.gen << " " << c.holes;
    EXPECT_EQ(plan.chains[0].size(), c.first_chain_points) << c.gen << " " << c.holes;
  }
}

TEST(HoleMulti, HalfHolesKeepTheSideInsideTheRange) {
  // A rounded slot: the first hole keeps its side towards larger angles, the last its side
  // towards smaller angles, each with the halves of its straight pieces.
  Args a = Args::multi(40, 2, 2, 10, 10, 0, 16, 8, 2);
  a.par[11] = 1.0f;
  a.par[12] = 1.0f;
  const HolePlan plan = hole_multi_plan(a.par, a.gpar, a.ipar);
  ASSERT_EQ(plan.chains.size(), 6u);  // 3 chains per half hole
  for (std::size_t k = 0; k < 3; ++k) {
    for (const Pt& p : cartesian(plan.chains[k])) EXPECT_GE(angle_deg(p), -1e-4);
    for (const Pt& p : cartesian(plan.chains[3 + k])) EXPECT_LE(angle_deg(p), 45.0 + 1e-4);
  }
}

TEST(HoleTeeth, HolesSitOnTheToothLinesWithHalvesAtBothEnds) {
  const Args a = Args::general(40, 2, 2, 0, 0, 4, 16, 36, 3);
  const HolePlan plan = hole_teeth_plan(a.par, a.gpar, a.ipar);
  ASSERT_TRUE(plan.build);
  ASSERT_EQ(plan.chains.size(), 12u);  // four chains per pitch
  // The bottom chains start on the centre line of their hole.
  std::map<long, int> halves;
  for (std::size_t k = 0; k < plan.chains.size(); k += 4)
    for (std::size_t j : {k, k + 1}) ++halves[std::lround(deg_of(plan.chains[j].phi.front()))];
  EXPECT_EQ(halves, (std::map<long, int>{{0, 1}, {10, 2}, {20, 2}, {30, 1}}));
  // The halves of an inner line close into one hole (R = 2 mm, d = 4 mm: about pi R^2 + 2 R d).
  const std::vector<PolarLine> inner{plan.chains[1], plan.chains[3], plan.chains[4],
                                     plan.chains[6]};
  EXPECT_NEAR(loop_area(segments_of(inner)) / kMm2, kPiD * 4.0 + 16.0, 0.01 * (kPiD * 4.0 + 16.0));
}

TEST(HoleGeneral, FullCircleOfEightHoles45DegreesApart) {
  const Args a = Args::general(40, 4, 4, 0, 0, 0, 16, 8, 8);
  const HolePlan plan = hole_general_plan(a.par, a.gpar, a.ipar);
  ASSERT_EQ(plan.chains.size(), 8u);
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(plan.chains[k].size(), 17);
    const double off = angle_deg(centre(plan.chains[k])) - 45.0 * static_cast<double>(k);
    EXPECT_NEAR(std::remainder(off, 360.0), 0.0, 1e-4) << k;
  }
  EXPECT_EQ(plan.window.total, 8);
  EXPECT_EQ(plan.window.generated, 8);
}

TEST(HoleGeneral, RoundedSlotEnclosesCircleAndRectangle) {
  // R = 2 mm, B = 10 mm, d = 0: width 14 mm, area about pi R^2 + 2 R B.
  Args a = Args::general(40, 2, 2, 10, 10, 0, 16, 8, 1);
  a.gpar[2] = 90.0f;  // hole across the x axis
  const HolePlan plan = hole_general_plan(a.par, a.gpar, a.ipar);
  ASSERT_EQ(plan.chains.size(), 4u);
  const HoleShape s = hole_shape(hole_dims_mm(40, 2, 2, 10, 10, 0), 16, 1.0f, HoleCounting::kSingle);
  ASSERT_EQ(s.n_arc1, s.n_arc2);
  const int n = s.n_arc1;  // each half circle is 2n chords
  const double area = loop_area(segments_of(plan.chains)) / kMm2;
  EXPECT_NEAR(area, 2.0 * 2.0 * 10.0 + 2.0 * n * 4.0 * std::sin(kPiD / (2.0 * n)), 1e-3);
  EXPECT_NEAR(area, kPiD * 4.0 + 40.0, 0.01 * (kPiD * 4.0 + 40.0));
  double lo = 1.0, hi = -1.0;
  for (const PolarLine& c : plan.chains)
    for (const Pt& p : cartesian(c)) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
  EXPECT_NEAR((hi - lo) * 1000.0, 14.0, 1e-4);
}

TEST(HoleGeneral, ConnectingArcsJoinNeighboursAtTheChosenTangentPoint) {
  struct Case {
    float line, position;
    float r1, b1;  // a plain circle (0, 0) or a general hole
    int down, up;  // arcs expected at |T1| and at |T2|
  } cases[] = {
      {0, 0, 2, 6, 0, 0},    {1, 0, 2, 6, 2, 0}, {1, 1, 2, 6, 0, 2},
      {1, 0.5f, 2, 6, 2, 2}, {1, 0, 4, 0, 0, 0}, {1, 1, 4, 0, 0, 2},
  };
  for (const Case& c : cases) {
    Args a = Args::general(40, c.r1, 4, c.b1, 0, c.b1 > 0 ? 6.0f : 0.0f, 16, 12, 3);
    a.par[7] = c.line;
    a.par[8] = c.position;
    const HolePlan plan = hole_general_plan(a.par, a.gpar, a.ipar);
    const HoleShape s = hole_shape(hole_dims_mm(40, c.r1, 4, c.b1, 0, c.b1 > 0 ? 6.0f : 0.0f),
                                   16, 1.0f, HoleCounting::kSingle);
    const float r_up = std::hypot(hole_connecting_point(s, true).x, hole_connecting_point(s, true).y);
    int down = 0, up = 0;
    for (const PolarLine& chain : plan.chains) {
      bool on_r1 = true, on_r2 = true;
      for (float r : chain.r) {
        on_r1 = on_r1 && std::fabs(r - plan.t1_radius) < 1e-7f;
        on_r2 = on_r2 && std::fabs(r - r_up) < 1e-7f;
      }
      down += on_r1 ? 1 : 0;
      up += on_r2 ? 1 : 0;
    }
    EXPECT_EQ(down, c.down) << c.line << " " << c.position << " " << c.r1;
    EXPECT_EQ(up, c.up) << c.line << " " << c.position << " " << c.r1;
  }
}

TEST(HoleShape, SingleHolesGiveBothArcsTheLargerCount) {
  struct Case {
    HoleCounting counting;
    bool equal;
  } cases[] = {{HoleCounting::kSection, false}, {HoleCounting::kSingle, true}};
  for (const Case& c : cases) {
    const HoleShape s = hole_shape(hole_dims_mm(40, 2, 4, 0, 0, 6), 16, 1.0f, c.counting);
    EXPECT_EQ(s.n_arc1 == s.n_arc2, c.equal);
    EXPECT_GE(s.n_arc2, s.n_arc1);
  }
}

TEST(HoleShape, RightHalfRisesFromBottomToTopWithoutRepeatedPoints) {
  struct Case {
    float r1, r2, b1, b2, d;
  } cases[] = {
      {2, 2, 10, 10, 0},  // rounded slot
      {2, 2, 20, 4, 8},   // narrowing outwards: the outer arc spans less than a quarter
      {2, 2, 10, 20, 0},  // widening at one height
      {2, 4, 30, 0, 8},   // sharp bottom corners
      {3, 1, 0, 0, 5},    // drop shape
  };
  for (const Case& c : cases) {
    for (const HoleCounting counting : {HoleCounting::kSection, HoleCounting::kHalves}) {
      const HoleShape s =
          hole_shape(hole_dims_mm(40, c.r1, c.r2, c.b1, c.b2, c.d), 16, 1.0f, counting);
      const HoleLine right = hole_right_half(s);
      ASSERT_GE(right.size(), 2u);
      EXPECT_FLOAT_EQ(right.back().y, s.top_y());
      for (std::size_t i = 1; i < right.size(); ++i) {
        EXPECT_GE(right[i].y, right[i - 1].y - 1e-7f) << c.b1 << " " << c.b2 << " at " << i;
        EXPECT_GT(std::hypot(right[i].x - right[i - 1].x, right[i].y - right[i - 1].y), 1e-7f);
      }
    }
  }
}

TEST(HoleShape, EqualHeightCirclesAreJoinedAlongTheirBottoms) {
  // Centres at one height, the outer circle further out: the tangent runs along y = rc - R.
  const HoleShape s = hole_shape(hole_dims_mm(40, 2, 2, 10, 20, 0), 16, 1.0f, HoleCounting::kSection);
  EXPECT_NEAR(s.t1.x, 0.005f, 1e-7f);
  EXPECT_NEAR(s.t1.y, 0.038f, 1e-7f);
  EXPECT_NEAR(s.t2.x, 0.010f, 1e-7f);
  EXPECT_NEAR(s.t2.y, 0.038f, 1e-7f);
}

TEST(HoleShape, FineCirclesCloseOnTheirFirstPoint) {
  for (int nodes : {16, 101, 200}) {
    const HoleShape s = hole_shape(hole_dims_mm(40, 4, 4, 0, 0, 0), nodes, 1.0f, HoleCounting::kSection);
    ASSERT_TRUE(s.plain_circle);
    const HoleLine whole = hole_circle(s, CirclePart::kWhole);
    EXPECT_EQ(whole.size(), static_cast<std::size_t>(nodes) + 1);
    EXPECT_EQ(whole.front().x, whole.back().x);
    EXPECT_EQ(whole.front().y, whole.back().y);
    const HoleLine right = hole_circle(s, CirclePart::kRightHalf);
    const HoleLine left = hole_circle(s, CirclePart::kLeftHalf);
    EXPECT_FLOAT_EQ(right.back().y, 0.044f);
    EXPECT_FLOAT_EQ(left.front().y, 0.044f);
    EXPECT_FLOAT_EQ(left.back().y, 0.036f);
    for (const HolePoint& p : right) EXPECT_GE(p.x, -1e-7f);
    for (const HolePoint& p : left) EXPECT_LE(p.x, 1e-7f);
  }
}

TEST(HoleShape, NoChainExceedsTheLongestPointList) {
  // Tiny radii on a long hole would ask for thousands of points along the tangent line.
  Args a = Args::general(40, 0.05f, 0.05f, 0, 0, 60, 64, 8, 2);
  a.par[7] = 1.0f;
  a.par[8] = 0.5f;
  const HolePlan plan = hole_general_plan(a.par, a.gpar, a.ipar);
  ASSERT_FALSE(plan.chains.empty());
  for (const PolarLine& c : plan.chains) {
    EXPECT_LE(c.size(), kHoleMaxPoints);
    for (std::size_t i = 0; i < c.r.size(); ++i) EXPECT_TRUE(std::isfinite(c.r[i] + c.phi[i]));
  }
}

}  // namespace
}  // namespace quelm::model::hole_test
