#include "model/templates/magnets/embedded_magnet_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace quelm::model {
namespace embedded_magnet_parts_test {

constexpr double kPi = std::numbers::pi;

// Each contour size picks its kind and depth on RA = 50 mm with 8 poles (band 1 mm).
TEST(EmbeddedMagnetParts, ContourSizePicksKindAndDepth) {
  struct Case {
    const char* name;
    double ha_mm;
    bool stator;
    PoleContourKind kind;
    double depth_mm;
    double delta_mm;
  };
  const Case cases[] = {
      {"zero", 0.0, false, PoleContourKind::round, 0.0, 0.0},
      {"cosine", 2.0, false, PoleContourKind::cosine, 2.0, 0.0},
      {"field-shaped", -2.0, false, PoleContourKind::field_shaped, 2.0 / 0.66666, 1.0 / 0.66666},
      {"eccentric", 45.0, false, PoleContourKind::eccentric, 50.0 - 49.57870, 0.0},
      {"between the ranges", 15.0, false, PoleContourKind::round, 0.0, 0.0},
      {"deep negative", -15.0, false, PoleContourKind::round, 0.0, 0.0},
      {"larger than the radius", 60.0, false, PoleContourKind::round, 0.0, 0.0},
      {"stator", 2.0, true, PoleContourKind::round, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PoleContour pc = pick_pole_contour(c.ha_mm * 1e-3, 0.05, kPi / 8.0, 0.001, c.stator);
    EXPECT_EQ(pc.kind, c.kind);
    EXPECT_NEAR(pc.depth, c.depth_mm * 1e-3, 2e-7);
    EXPECT_NEAR(pc.edge_radius, 0.05 - c.depth_mm * 1e-3, 2e-7);
    if (c.kind == PoleContourKind::field_shaped) {
      EXPECT_NEAR(pc.delta, c.delta_mm * 1e-3, 1e-9);
    }
  }
  // Without a band the field-shaped gap is the depth.
  EXPECT_NEAR(pick_pole_contour(-0.002, 0.05, kPi / 8.0, 0.0, false).delta, 0.002 / 0.66666,
              1e-12);
}

// The eccentric arc and the cosine contour reach their depth on the inter-pole axis.
TEST(EmbeddedMagnetParts, ContoursReachTheirDepthOnTheInterPoleAxis) {
  const double ra = 0.05, tau = kPi / 4.0;
  const PoleContour ecc = pick_pole_contour(0.045, ra, tau / 2.0, 0.0, false);
  EXPECT_EQ(ecc.arc_radius, 0.045);
  // The edge point (edge_radius, 0) lies on the circle of radius HA about (RA - HA) u.
  const double cx = ecc.centre_dist * std::cos(tau / 2.0);
  const double cy = ecc.centre_dist * std::sin(tau / 2.0);
  EXPECT_NEAR(std::hypot(ecc.edge_radius - cx, -cy), 0.045, 1e-12);
  EXPECT_NEAR(cosine_contour_radius(ra, 0.002, tau, 0.0), ra, 1e-15);
  EXPECT_NEAR(cosine_contour_radius(ra, 0.002, tau, tau / 2.0), ra - 0.002, 1e-15);
}

// The field-shaped contour is an equipotential of the field r^v cos(v psi) over the bore at
// RA + delta: (r^q - (RA + delta)^q) cos(v psi) / r^v stays at its value on the pole axis. Its
// points run from the pole axis, keep their chords within the limit and end on the cut radius.
TEST(EmbeddedMagnetParts, FieldShapedContourKeepsTheFieldLaw) {
  struct Case {
    int poles;
    double delta;
    int max_points;
  };
  const Case cases[] = {{8, 0.0015, 60}, {4, 0.003, 200}, {9, 0.001, 5}};
  const double ra = 0.05;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.poles);
    const int q = 2 * (c.poles / 2);
    const double v = q / 2.0, hp = kPi / c.poles;
    const auto invariant = [&](double r, double psi) {
      return (std::pow(r, q) - std::pow(ra + c.delta, q)) * std::cos(v * psi) / std::pow(r, v);
    };
    const double i0 = invariant(ra, 0.0);
    EXPECT_NEAR(field_shaped_radius(ra, c.delta, c.poles, 0.0), ra, 1e-12);
    for (double psi = 0.0; psi < 0.9 * kPi / (2.0 * v); psi += 0.01) {
      const double r = field_shaped_radius(ra, c.delta, c.poles, psi);
      EXPECT_NEAR(invariant(r, psi) / i0, 1.0, 1e-9) << psi;
    }
    FieldContourArgs a;
    a.ra = ra;
    a.delta = c.delta;
    a.poles = c.poles;
    a.cut_radius = 0.046;
    a.half_pitch = hp;
    a.max_points = c.max_points;
    a.base_step = hp / (c.max_points - 1);
    const std::vector<ContourPoint> pts = field_shaped_points(a);
    ASSERT_GE(pts.size(), 2u);
    EXPECT_LE(static_cast<int>(pts.size()), c.max_points);
    EXPECT_EQ(pts.front().psi, 0.0);
    EXPECT_EQ(pts.back().r, 0.046);
    for (std::size_t i = 1; i < pts.size(); ++i) {
      EXPECT_GT(pts[i].psi, pts[i - 1].psi);
      EXPECT_LE(pts[i].psi, hp);
      if (i + 1 < pts.size()) {
        const ContourPoint& p = pts[i];
        const ContourPoint& o = pts[i - 1];
        const double chord = std::hypot(p.r * std::cos(p.psi) - o.r * std::cos(o.psi),
                                        p.r * std::sin(p.psi) - o.r * std::sin(o.psi));
        EXPECT_LE(chord, ra * a.base_step * (1.0 + 1e-12));
        EXPECT_GE(pts[i].r, 0.046);
      }
    }
  }
  // A contour that cannot start is the single point on the cut radius at the inter-pole axis.
  FieldContourArgs none;
  none.ra = 0.05;
  none.cut_radius = 0.051;
  none.half_pitch = 0.3;
  none.max_points = 10;
  none.base_step = 0.03;
  const std::vector<ContourPoint> one = field_shaped_points(none);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].r, 0.051);
  EXPECT_EQ(one[0].psi, 0.3);
}

// The relative node distance, its factor and the distance of the next rebuild.
TEST(EmbeddedMagnetParts, NodeDistanceCountsAndGrows) {
  struct Case {
    double given, counts, f, next;
  };
  const Case cases[] = {
      {0.1, 1.0, 1.0, 1.25},
      {0.3, 0.5, 0.6597539, 0.75},
      {0.5, 0.5, 0.6597539, 0.75},
      {2.0, 2.0, std::pow(2.0, 0.6), 2.25},
      {2.5, 2.5, std::pow(2.5, 0.6), 2.75},
      {2.6, 2.6, std::pow(2.6, 0.6), 3.1},
  };
  const EmbeddedBudgetCounter counter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    const EmbeddedNodeFactor nf = embedded_node_factor(c.given);
    EXPECT_DOUBLE_EQ(nf.nodedist, c.counts);
    EXPECT_NEAR(nf.f, c.f, 1e-7);
    EXPECT_NEAR(counter.next_nodedist(c.given), c.next, 1e-12);
  }
}

// The rebuilds end after three passes whose element count did not change (the first compared
// with 31500), or at the pass limit; the limit leaves room for the other part of an empty model.
TEST(EmbeddedMagnetParts, BudgetEndsRebuildsAfterThreeUnchangedCounts) {
  struct Case {
    const char* name;
    std::vector<long> counts;  // the element count of each rejected pass
    int accepted;              // the pass that is taken without a check (0: still checking)
  };
  const Case cases[] = {
      {"constant count", {40000, 40000, 40000, 40000}, 5},
      {"first equal to 31500", {31500, 31500, 31500}, 4},
      {"falling count", {60000, 58000, 57000, 56000, 55000}, 0},
      {"settling count", {60000, 58000, 57000, 57000, 57000, 57000}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmbeddedBudgetCounter counter;
    int accepted = 0;
    for (std::size_t i = 0; i < c.counts.size(); ++i) {
      const bool check = counter.rejected(c.counts[i]);
      if (!check) {
        accepted = static_cast<int>(i) + 2;
        EXPECT_EQ(i + 1, c.counts.size());
      }
    }
    EXPECT_EQ(accepted, c.accepted);
  }
  EmbeddedBudgetRule few;
  few.max_passes = 3;
  EmbeddedBudgetCounter capped(few);
  EXPECT_TRUE(capped.rejected(60000));
  EXPECT_FALSE(capped.rejected(59000));
  const EmbeddedBudgetCounter counter;
  EXPECT_EQ(counter.limit(0), 24500);
  EXPECT_EQ(counter.limit(9), 24500);
  EXPECT_EQ(counter.limit(10), 52500);
}

// Magnetisation of the two groups: kind 1 along the pole axis, 2 radial, +-3 Halbach of
// (poles div 2) kind / 3 (negated for a stator); the second group is reversed for kinds <= 2.
TEST(EmbeddedMagnetParts, GroupsAreMagnetisedByKind) {
  struct Case {
    int kind, group, poles;
    bool stator;
    double orientation, br;
  };
  const Case cases[] = {
      {1, 1, 8, false, 22.5, 1.2},  {1, 2, 8, false, 22.5, -1.2}, {2, 1, 8, false, 0.0, 1.2},
      {2, 2, 8, false, 0.0, -1.2},  {3, 2, 8, false, 4.0, 1.2},   {3, 1, 8, true, -4.0, 1.2},
      {-3, 1, 8, false, -4.0, 1.2}, {-3, 2, 8, false, -4.0, -1.2}, {3, 1, 6, false, 3.0, 1.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " group " << c.group);
    EXPECT_NEAR(embedded_magnet_orientation(c.kind, 22.5, c.poles, c.stator), c.orientation,
                1e-12);
    EXPECT_NEAR(embedded_magnet_remanence(c.kind, c.group, 1.2), c.br, 1e-12);
  }
}

}  // namespace embedded_magnet_parts_test
}  // namespace quelm::model
