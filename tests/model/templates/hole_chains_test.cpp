// The holes as the model holds them: node chains laid by the hole templates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/ndchn_test_helpers.h"
#include "model/templates/hole_templates.h"
#include "model/templates/hole_test_helpers.h"

namespace quelm::model::hole_chains_test {
namespace {

using hole_test::loop_area;
using hole_test::Pt;
using hole_test::Segment;

constexpr double kPiD = std::numbers::pi;
constexpr double kMm2 = 1e-6;

// The chains of the model whose both ends lie within `radius` of `centre`, as segments.
std::vector<Segment> chains_near(Pt centre, double radius) {
  const NodTable& t = db().nod_table;
  auto at = [&t](int key) {
    const auto u = static_cast<std::size_t>(std::abs(key));
    return Pt{t.x[u], t.y[u]};
  };
  std::vector<Segment> out;
  for (const test::Chain& c : test::chains()) {
    const Pt a = at(c.start), b = at(c.end);
    if (std::hypot(a.x - centre.x, a.y - centre.y) < radius &&
        std::hypot(b.x - centre.x, b.y - centre.y) < radius)
      out.emplace_back(a, b);
  }
  return out;
}

Pt polar_mm(double r_mm, double deg) {
  return {r_mm * 1e-3 * std::cos(deg * kPiD / 180.0), r_mm * 1e-3 * std::sin(deg * kPiD / 180.0)};
}

struct Args {
  TplPar par{};
  TplGpar gpar{};
  TplIpar ipar{};
  int ierr = 0;
  Args(float r, float b, float d, int total, int gen) {
    par[0] = 40.0f, par[1] = r, par[2] = r, par[3] = b, par[4] = b, par[5] = d, par[6] = 16.0f;
    ipar[0] = total, ipar[1] = gen;
  }
};

TEST(HoleChains, PlainCircleHoleIsOneRingOfSixteenChains) {
  Args a(4, 0, 0, 8, 1);
  a.par[9] = 1.0f;
  nodechain_hole_multi(a.par, a.gpar, a.ipar, a.ierr);
  EXPECT_EQ(a.ierr, 0);
  EXPECT_EQ(get_numnc(), 16);
  EXPECT_EQ(get_numnd(), 16);
  const double area = loop_area(chains_near(polar_mm(40, 0), 0.006), 1e-7) / kMm2;
  EXPECT_NEAR(area, 8.0 * std::sin(kPiD / 8.0) * 16.0, 1e-3);  // polygon of 16 on R = 4
}

TEST(HoleChains, HolesOfTheFullCircleAreEachClosed) {
  // 16 points on a circle: each half circle is a polygon of 8 chords, between them the
  // rectangle of the straight pieces and of the radial distance (2 R (B + d)).
  struct Case {
    float r, b, d;
  } cases[] = {
      {4, 0, 0},   // plain circles
      {2, 10, 0},  // rounded slots, 14 mm wide
      {2, 0, 4},   // drops of two equal circles
  };
  for (const Case& c : cases) {
    reset_state();
    Args a(c.r, c.b, c.d, 8, 8);
    nodechain_hole_general(a.par, a.gpar, a.ipar, a.ierr);
    EXPECT_EQ(a.ierr, 0);
    const double r = c.r;
    const double expected = 8.0 * r * r * std::sin(kPiD / 8.0) + 2.0 * r * (c.b + c.d);
    for (int k = 0; k < 8; ++k) {
      const double area =
          loop_area(chains_near(polar_mm(40.0 + 0.5 * c.d, 45.0 * k), 0.009), 1e-7) / kMm2;
      EXPECT_NEAR(area, expected, 1e-3) << c.b << " " << c.d << " " << k;
    }
  }
}

TEST(HoleChains, ToothHolesCloseAcrossNeighbouringPitches) {
  Args a(2, 0, 4, 36, 3);
  hole_test::lay_part_mm(30.0f, 60.0f);
  nodechain_hole_teeth(a.par, a.gpar, a.ipar, a.ierr);
  EXPECT_EQ(a.ierr, 0);
  // Whole holes on the inner lines, open halves on the outer ones.
  for (double deg : {10.0, 20.0}) {
    const double area = loop_area(chains_near(polar_mm(42, deg), 0.005), 1e-7) / kMm2;
    EXPECT_NEAR(area, kPiD * 4.0 + 16.0, 0.01 * (kPiD * 4.0 + 16.0)) << deg;
  }
  for (double deg : {0.0, 30.0}) {
    EXPECT_FALSE(chains_near(polar_mm(42, deg), 0.005).empty()) << deg;
    EXPECT_LT(loop_area(chains_near(polar_mm(42, deg), 0.005), 1e-7), 0.0) << deg;
  }
}

TEST(HoleChains, ConnectingArcMeetsBothHolesAtTheirWidestPoints) {
  // Two circles of a section 20 mm apart, joined up: the arc starts and ends on nodes of the
  // rings, at the radius of the widest point (4, 40) mm.
  Args a(4, 0, 0, 8, 1);
  a.par[7] = 1.0f;   // connecting line
  a.par[8] = 1.0f;   // up
  a.par[9] = 2.0f;   // holes per section
  a.par[10] = 20.0f;
  nodechain_hole_multi(a.par, a.gpar, a.ipar, a.ierr);
  EXPECT_EQ(a.ierr, 0);
  const double r_arc = std::hypot(0.004, 0.040);
  const NodTable& t = db().nod_table;
  std::map<int, int> degree;
  int on_arc = 0;
  for (const test::Chain& c : test::chains()) {
    ++degree[std::abs(c.start)];
    ++degree[std::abs(c.end)];
    auto r = [&t](int key) {
      const auto u = static_cast<std::size_t>(std::abs(key));
      return std::hypot(static_cast<double>(t.x[u]), static_cast<double>(t.y[u]));
    };
    if (std::fabs(r(c.start) - r_arc) < 1e-7 && std::fabs(r(c.end) - r_arc) < 1e-7) ++on_arc;
  }
  EXPECT_GE(on_arc, 1);
  std::vector<double> junctions;
  for (const auto& [node, n] : degree) {
    if (n != 3) continue;
    const auto u = static_cast<std::size_t>(node);
    junctions.push_back(std::hypot(static_cast<double>(t.x[u]), static_cast<double>(t.y[u])));
  }
  ASSERT_EQ(junctions.size(), 2u);
  for (double r : junctions) EXPECT_NEAR(r, r_arc, 1e-7);
}

}  // namespace
}  // namespace quelm::model::hole_chains_test
