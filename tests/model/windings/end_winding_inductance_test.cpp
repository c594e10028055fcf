// End-winding inductances: the straight-filament kernel against the double line integral, the
// coil-end paths, the self, mutual and internal sums over the periods, and the scaling of the
// leakage macro's results to the coil count of the windings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/end_wind_leak.h"
#include "model/windings/end_winding_paths.h"
#include "model/windings/filament_mutual.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"

namespace quelm::model {
namespace end_winding_inductance_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Divided by 4 pi this is 1e-7, the factor between the results of filament_mutual, which are plain
// lengths, and the henries of calc_path_mutual: 4.18647 for two segments of 1 m becomes 4.18647e-7
// H.
constexpr double kMu0 = 4e-7 * kPi;

// Gauss-Legendre nodes and weights on [-1, 1].
void gauss_legendre(int n, std::vector<double>& x, std::vector<double>& w) {
  x.assign(static_cast<std::size_t>(n), 0.0);
  w.assign(static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < n; ++i) {
    // The cosine is a close first guess for the i-th root of the Legendre polynomial P_n, so the
    // Newton steps below settle on that root and not on a neighbour. For n = 2 and i = 0 it gives
    // cos(54 deg) = 0.588, and the root is 0.57735. The nodes come out in falling order, which the
    // quadrature does not mind.
    double z = std::cos(kPi * (i + 0.75) / (n + 0.5));
    double dp = 1.0;
    for (int it = 0; it < 100; ++it) {
      double p0 = 1.0, p1 = z;
      // The three-term recurrence leaves P_n(z) in p1 and P_(n-1)(z) in p0; the derivative below
      // needs both.
      for (int k = 2; k <= n; ++k) {
        const double p2 = ((2.0 * k - 1.0) * z * p1 - (k - 1.0) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      // The divisor cannot vanish at a node, since the roots of P_n lie strictly inside (-1, 1).
      dp = n * (z * p1 - p0) / (z * z - 1.0);
      const double dz = p1 / dp;
      z -= dz;
      if (std::fabs(dz) < 1e-15) break;
    }
    x[static_cast<std::size_t>(i)] = z;
    // The weight uses the derivative from the last Newton step, taken just before z moved for the
    // last time; that move is of rounding size, so the weight keeps its accuracy. For n = 2: z^2 =
    // 1/3 and dp^2 = 3 give 2 / (2/3 x 3) = 1.
    w[static_cast<std::size_t>(i)] = 2.0 / ((1.0 - z * z) * dp * dp);
  }
}

// The Neumann integral of (dl1 . dl2) / r over both segments, by quadrature.
double neumann_quadrature(const Pt3& a, const Pt3& b, const Pt3& c, const Pt3& d, int n) {
  std::vector<double> x, w;
  gauss_legendre(n, x, w);
  const Pt3 u = b - a, v = d - c;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    // Maps a node from [-1, 1] to the fraction 0 to 1 of the segment, so that p runs from a to b.
    const Pt3 p = a + u * (0.5 * (x[static_cast<std::size_t>(i)] + 1.0));
    for (int j = 0; j < n; ++j) {
      const Pt3 q = c + v * (0.5 * (x[static_cast<std::size_t>(j)] + 1.0));
      // The distance is the divisor, so the segments must not meet. Segments that come very close
      // would also need more nodes, because the integrand peaks there.
      sum += w[static_cast<std::size_t>(i)] * w[static_cast<std::size_t>(j)] / point_distance(p, q);
    }
  }
  // Both directions are constant along straight segments, so their dot product stands outside the
  // sum. The 0.25 is one half for each of the two mappings from [-1, 1] to [0, 1]. The factor mu0
  // / 4 pi is left out, as in filament_mutual.
  return 0.25 * sum * vec_dot(u, v);
}

TEST(FilamentMutualTest, ClosedFormValues) {
  const Pt3 a{0, 0, 0}, b{1, 0, 0};
  // Equal parallel segments of length l at distance d give 2 (l asinh(l/d) - sqrt(l^2 + d^2) + d).
  // With l = 1 and d = 0.1 that is 2 (2.99822 - 1.00499 + 0.1) = 4.18647.
  EXPECT_NEAR(filament_mutual(a, b, {0, 0.1, 0}, {1, 0.1, 0}), 4.18647, 1e-5);
  // Swapping the ends of one segment reverses its direction and flips only the sign.
  EXPECT_NEAR(filament_mutual(a, b, {1, 0.1, 0}, {0, 0.1, 0}), -4.18647, 1e-5);
  EXPECT_NEAR(filament_mutual(a, b, {0.2, 0.3, 0.5}, {0.9, 1.0, 0.8}), 0.742295, 1e-6);
  EXPECT_EQ(filament_mutual(a, b, {0.5, 0.2, 3.0}, {0.5, 0.9, 3.0}), 0.0);  // perpendicular
  EXPECT_EQ(filament_mutual(a, b, {1, 0, 0}, {2, 0, 0}), 0.0);              // collinear, touching
  EXPECT_EQ(filament_mutual(a, b, {0.3, 0.4, 0}, {0.3, 0.4, 0}), 0.0);      // no length
  EXPECT_EQ(filament_mutual(a, a, {0, 0.1, 0}, {1, 0.1, 0}), 0.0);
}

// Both branches, parallel and skew, agree with the quadrature and are symmetric.
TEST(FilamentMutualTest, AgreesWithTheDoubleLineIntegral) {
  struct Case {
    Pt3 a, b, c, d;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 0.1, 0}, {1, 0.1, 0}},          // side by side
      {{0, 0, 0}, {1, 0, 0}, {0.5, 0.2, 0.1}, {2.0, 0.2, 0.1}},  // parallel, overlapping
      {{0, 0, 0}, {1, 0, 0}, {2.0, 0.3, 0}, {1.2, 0.3, 0}},      // anti-parallel, apart
      {{0, 0, 0}, {1, 0, 0}, {0.2, 0.3, 0.5}, {0.9, 1.0, 0.8}},  // skew
      {{0, 0, 0}, {1, 0.2, 0}, {0.5, -0.3, 0.4}, {0.1, 0.8, 0.2}},
      {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1.1, 0}},            // coplanar, lines cross
      {{0.1, 0.2, 0.3}, {0.4, -0.2, 0.9}, {1.0, 1.0, 1.0}, {0.2, 1.5, 0.4}},
  };
  for (const Case& t : cases) {
    const double f = filament_mutual(t.a, t.b, t.c, t.d);
    // The absolute part of the tolerance carries the cases whose value is near zero, the relative
    // part the larger ones. The symmetry check below is tighter, because it compares the closed
    // form with itself and has no quadrature error.
    EXPECT_NEAR(f, neumann_quadrature(t.a, t.b, t.c, t.d, 48), 1e-9 + 1e-7 * std::fabs(f));
    EXPECT_NEAR(filament_mutual(t.c, t.d, t.a, t.b), f, 1e-12 + 1e-10 * std::fabs(f));
  }
}

TEST(FilamentMutualTest, SegmentClassesAndLines) {
  const Pt3 a{0, 0, 0}, b{2, 0, 0};
  // The classes follow the direction from a to b: 1 before a, 2 on the segment with the end b
  // included, 3 beyond b, and -1 off the line.
  EXPECT_EQ(point_on_segment_class(a, b, {-1, 0, 0}), 1);
  EXPECT_EQ(point_on_segment_class(a, b, {1, 0, 0}), 2);
  EXPECT_EQ(point_on_segment_class(a, b, {2, 0, 0}), 2);
  EXPECT_EQ(point_on_segment_class(a, b, {3, 0, 0}), 3);
  EXPECT_EQ(point_on_segment_class(a, b, {3, 1, 0}), -1);
  Pt3 q1, q2;
  // Each line is given by a point and a direction, not by two points. The first is the x axis, the
  // second runs along y through x = 0.5, z = 2, so the feet of the common perpendicular are (0.5,
  // 0, 0) and (0.5, 0, 2).
  lines_common_perp(a, {1, 0, 0}, {0.5, 1, 2}, {0, 1, 0}, q1, q2);
  EXPECT_NEAR(q1.x, 0.5, 1e-12);
  EXPECT_NEAR(q2.z, 2.0, 1e-12);
  EXPECT_NEAR(q2.y, 0.0, 1e-12);
  // The preset 7 shows that a call without a usable direction, its first two points being equal,
  // only prints its message and leaves the output point alone.
  Pt3 foot{7, 7, 7};
  testing::internal::CaptureStdout();
  projection_on_line(a, a, b, foot);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "no vector defined\n");
  EXPECT_EQ(foot.x, 7.0);
}

EwPath circle(double r, int segments, double z = 0.0) {
  EwPath p;
  // The loop includes i = segments, so the path has one point more than segments and its last
  // point repeats the first, up to rounding. The 360 segments below are 361 points.
  for (int i = 0; i <= segments; ++i) {
    const double phi = 2.0 * kPi * i / segments;
    p.push_back({r * std::cos(phi), r * std::sin(phi), z});
  }
  return p;
}

TEST(EndWindingPathTest, PathMutualOfTwoSegmentsAndOfALoopWithItsOffsetCopy) {
  EXPECT_NEAR(calc_path_mutual({{0, 0, 0}, {1, 0, 0}}, {{0, 0.1, 0}, {1, 0.1, 0}}), 4.18647e-7,
              1e-12);
  // A path of one point has no segment, so the sum is empty and exactly 0.
  EXPECT_EQ(calc_path_mutual({{0, 0, 0}}, {{0, 0.1, 0}, {1, 0.1, 0}}), 0.0);

  const double radius = 0.1, a = 0.0002;
  const EwPath loop = circle(radius, 360);
  EwPath offset;
  ASSERT_FALSE(ew_offset_path(2.0 * a, loop, offset));  // 720 points do not fit
  // The offset copy of a loop is made in pieces of 120 segments.
  double sum = 0.0;
  for (int piece = 0; piece < 3; ++piece) {
    // Each piece has 121 points and shares its end point with the next: 0 to 120, 120 to 240, 240
    // to 360. Thus each of the 360 segments is counted once, and the partial mutual inductances
    // add up to that of the whole loop.
    const EwPath part(loop.begin() + piece * 120, loop.begin() + piece * 120 + 121);
    ASSERT_TRUE(ew_offset_path(2.0 * a, part, offset));
    sum += calc_path_mutual(loop, offset);
  }
  // The external inductance of a thin circular loop of wire radius a. Here it is 1.2566e-7 x (ln
  // 4000 - 2) = 7.91e-7 H. The offset call takes 2 a, the formula a.
  const double loop_formula = kMu0 * radius * (std::log(8.0 * radius / a) - 2.0);
  EXPECT_NEAR(sum, loop_formula, 0.002 * loop_formula);

  int total = 0;
  std::vector<double> internal;
  const std::vector<EwPath> one{circle(radius, 180)};
  ASSERT_EQ(calc_ew_internal_induct(one, 1, total, internal), kEwDone);
  ASSERT_EQ(total, 1);
  // A round wire with uniform current stores mu0 / 8 pi per metre inside itself; times the
  // circumference 2 pi r this is mu0 r / 4, about 3.14e-8 H. The polygon of 180 sides is shorter
  // than the circle by only about 5e-5 of its length, well within the tolerance.
  EXPECT_NEAR(internal[0], kMu0 * radius / 4.0, 1e-4 * kMu0 * radius);
}

TEST(EndWindingPathTest, ToothCoilPath) {
  const double b = 0.05, h = 0.004, height = 0.02;
  const EwPath p = ew_path_tooth_coil(10.0, 30.0, b, h, height);
  // The 22 points are 21 segments: two straight legs, two corner arcs of nine segments each and
  // one straight top. Point 10 ends the first arc and so already lies at full height.
  ASSERT_EQ(p.size(), 22u);
  EXPECT_NEAR(p[0].x, b * std::cos(10 * kPi / 180), 1e-7);
  EXPECT_EQ(p[0].z, 0.0);
  EXPECT_NEAR(p[10].z, height, 1e-12);
  EXPECT_NEAR(std::atan2(p[21].y, p[21].x), 40 * kPi / 180, 1e-6);
  EXPECT_EQ(p[21].z, 0.0);
  const double chord = 2.0 * b * std::sin(15 * kPi / 180);
  // Each corner turns 90 degrees in nine chords of 10 degrees, each 2 h sin(5 deg) long; 18 of
  // them give 36 h sin(5 deg). The corners shorten each leg by h and the top by 2 h. In numbers:
  // 0.032 + 0.01255 + 0.02588 - 0.008 = 0.06243 m.
  EXPECT_NEAR(ew_path_length(p),
              2.0 * (height - h) + 36.0 * h * std::sin(5 * kPi / 180) + chord - 2.0 * h, 1e-6);
}

TEST(EndWindingPathTest, DistributedCoilPathAndItsRefusals) {
  EwPath p;
  // 24 slots, a span of 5 slot pitches.
  ASSERT_EQ(ew_path_dist_coil(24, 0.0, 75.0, 0.05, 0.055, 0.07, 0.003, 0.04, p), 0);
  ASSERT_EQ(p.size(), 5u + 41u);
  // The expected radius is g + u = 0.05 + 0.003, and the height at this point is one third of w.
  EXPECT_NEAR(std::hypot(p[10].x, p[10].y), 0.053, 1e-9);
  EXPECT_NEAR(p[10].z, 0.04 / 3.0, 1e-9);
  EXPECT_NEAR(std::hypot(p[20].x, p[20].y), 0.07, 1e-9);
  EXPECT_NEAR(p[30].z, 0.04, 1e-12);
  EXPECT_NEAR(std::atan2(p.back().y, p.back().x), 75 * kPi / 180, 1e-6);
  EXPECT_NEAR(std::hypot(p.back().x, p.back().y), 0.055, 1e-9);

  struct Case {
    double pitch, g, m, v, u, w;
    int flag;
  };
  const Case cases[] = {
      {75, 0.05, 0.055, 0.07, 0.003, 0.009, kEwPathBendTooLarge},   // w <= 3 u
      {75, 0.05, 0.055, 0.07, 0.02, 0.04, kEwPathBendTooLarge},     // u above the slot pitch
      {75, 0.08, 0.055, 0.07, 0.02, 0.009, kEwPathPerimeterSmall},  // g > v before the bend
      {75, 0.05, 0.075, 0.07, 0.003, 0.04, kEwPathPerimeterSmall},  // m > v
      {15, 0.05, 0.055, 0.07, 0.003, 0.04, kEwPathSpanRefused},     // one slot
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ew_path_dist_coil(24, 0.0, c.pitch, c.g, c.m, c.v, c.u, c.w, p), c.flag);
    // The path still holds the 46 points of the accepted call when the first case runs, so this
    // shows that a refusal empties the output and leaves no stale path behind.
    EXPECT_TRUE(p.empty());
  }
  // 600 slots and a span of 250 slot pitches need more than 256 points.
  EXPECT_EQ(ew_path_dist_coil(600, 0.0, 150.0, 0.05, 0.055, 0.07, 0.0001, 0.04, p),
            kEwPathSpanRefused);
}

TEST(EndWindingPathTest, ReturnPathsAndClosingSpiral) {
  EwPath out;
  // These points all lie at angle 0, so the return has no arc to cover and consists of its three
  // fixed points alone.
  const EwPath same{{0.05, 0.0, 0.0}, {0.05, 0.0, 0.01}, {0.06, 0.0, 0.0}};
  ASSERT_TRUE(ew_return_short(0.04, same, out));
  EXPECT_EQ(out.size(), 3u);
  const EwPath coil = ew_path_tooth_coil(0.0, 40.0, 0.05, 0.004, 0.02);
  ASSERT_TRUE(ew_return_short(0.04, coil, out));
  // The arc counts fit steps of 10 degrees: 40 degrees the short way are 4 points, the remaining
  // 320 degrees the long way are 32.
  ASSERT_EQ(out.size(), 4u + 3u);
  EXPECT_NEAR(std::atan2(out[5].y, out[5].x), 0.0, 1e-6);
  ASSERT_TRUE(ew_return_long(0.04, coil, out));
  ASSERT_EQ(out.size(), 32u + 3u);
  ASSERT_TRUE(ew_close_path(coil, out));
  ASSERT_EQ(out.size(), 22u + 4u);
  EXPECT_NEAR(out.back().x, coil.front().x, 1e-9);
  EXPECT_NEAR(out.back().y, coil.front().y, 1e-9);
  // A coil across the negative x axis returns to its own first point.
  const EwPath across = ew_path_tooth_coil(170.0, 20.0, 0.05, 0.004, 0.02);
  ASSERT_TRUE(ew_return_short(0.04, across, out));
  // The coil ends at 190 degrees, which atan2 reports as -170. The return must go back over 20
  // degrees to 170 and not over the apparent 340.
  EXPECT_NEAR(std::atan2(out[out.size() - 2].y, out[out.size() - 2].x), 170 * kPi / 180, 1e-6);
  EXPECT_NEAR(ew_path_length(ew_mirror_path(coil)), ew_path_length(coil), 1e-12);
}

// A coil end gives the same self inductance wherever it lies on the circle, also across the
// negative x axis where the angles of its points jump.
TEST(EndWindingInductanceTest, SelfInductanceTurnsWithTheCoil) {
  const std::vector<double> dia{0.001};
  int total = 0;
  std::vector<double> at_0, across;
  const std::vector<EwPath> p0{ew_path_tooth_coil(0.0, 20.0, 0.05, 0.004, 0.02)};
  const std::vector<EwPath> p1{ew_path_tooth_coil(170.0, 20.0, 0.05, 0.004, 0.02)};
  ASSERT_EQ(calc_ew_self_induct(p0, 3, dia, 0.04, kEwImageFactor, total, at_0), kEwDone);
  EXPECT_EQ(total, 3);
  ASSERT_EQ(calc_ew_self_induct(p1, 1, dia, 0.04, kEwImageFactor, total, across), kEwDone);
  EXPECT_GT(at_0[0], 0.0);
  // Exact equality holds the periods to one value: coil ends one period apart are alike by
  // symmetry, so no rounding difference between them is accepted.
  EXPECT_EQ(at_0[2], at_0[0]);
  EXPECT_NEAR(across[0], at_0[0], 1e-6 * at_0[0]);
}

TEST(EndWindingInductanceTest, MutualMatrixOverTwoPeriods) {
  const std::vector<EwPath> paths{ew_path_tooth_coil(0.0, 30.0, 0.05, 0.004, 0.02),
                                  ew_path_tooth_coil(45.0, 30.0, 0.05, 0.004, 0.02)};
  int total = 0;
  EwMatrix m;
  ASSERT_EQ(calc_ew_mutual_induct(paths, 2, 0.04, kEwImageFactor, total, m), kEwDone);
  ASSERT_EQ(total, 4);
  ASSERT_EQ(m.n, 4);
  // Rebuilds a matrix entry on its own: the row is the source path, the column the receiver. Only
  // the receiver is closed beforehand; the source goes in as an open path together with the radius
  // and the image factor.
  auto loop = [&](const EwPath& src, const EwPath& rcv) {
    EwPath closed;
    EXPECT_TRUE(ew_close_path(rcv, closed));
    double v = 0.0;
    EXPECT_TRUE(ew_loop_induct(src, closed, 0.04, kEwImageFactor, v));
    return v;
  };
  // Two periods on the circle lie half a turn apart. Indices run through the paths first and then
  // the periods, so 2 and 3 are the turned copies of 0 and 1.
  const EwPath second_period_1 = ew_rotate_path(kEwTwoPi / 2, paths[0]);
  const EwPath second_period_2 = ew_rotate_path(kEwTwoPi / 2, paths[1]);
  EXPECT_NEAR(m.at(0, 1), loop(paths[0], paths[1]), 1e-15);
  EXPECT_NEAR(m.at(0, 2), loop(paths[0], second_period_1), 1e-15);
  EXPECT_NEAR(m.at(0, 3), loop(paths[0], second_period_2), 1e-15);
  EXPECT_NEAR(m.at(1, 2), loop(paths[1], second_period_1), 1e-15);
  EXPECT_NEAR(m.at(1, 3), loop(paths[1], second_period_2), 1e-15);
  EXPECT_EQ(m.at(2, 3), m.at(0, 1));
  for (int i = 0; i < 4; ++i) {
    // The diagonal stays zero; self inductances come from calc_ew_self_induct instead.
    EXPECT_EQ(m.at(i, i), 0.0);
    for (int j = 0; j < i; ++j) EXPECT_EQ(m.at(i, j), m.at(j, i));
  }
  EXPECT_NE(m.at(0, 1), 0.0);
}

TEST(EndWindingInductanceTest, OneCoilEndPerPeriodGivesACirculantMatrix) {
  const std::vector<EwPath> paths{ew_path_tooth_coil(0.0, 30.0, 0.05, 0.004, 0.02)};
  int total = 0;
  EwMatrix m;
  ASSERT_EQ(calc_ew_mutual_induct(paths, 4, 0.04, kEwImageFactor, total, m), kEwDone);
  ASSERT_EQ(total, 4);
  for (int d = 0; d < 4; ++d) {
    // Only the distance between two coil ends counts, so each row is the first one shifted: entry
    // (1, 3) must equal (0, 2) bit for bit.
    for (int j = d + 1; j < 4; ++j) EXPECT_EQ(m.at(d, j), m.at(0, j - d));
  }
}

TEST(EndWindingInductanceTest, RefusedSizes) {
  // The preset 7 shows that a refusal sets the count to 0. An empty list of paths is refused with
  // the same code as too many coil ends.
  int total = 7;
  EwMatrix m;
  std::vector<double> v;
  const std::vector<EwPath> one{ew_path_tooth_coil(0.0, 30.0, 0.05, 0.004, 0.02)};
  EXPECT_EQ(calc_ew_mutual_induct(one, 201, 0.04, kEwImageFactor, total, m), kEwTooManyCoils);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(calc_ew_internal_induct({}, 1, total, v), kEwTooManyCoils);
  // The offset copy of a path of 130 points needs 258.
  const std::vector<EwPath> long_path{circle(0.1, 129, 0.01)};
  const std::vector<double> dia{0.001};
  EXPECT_EQ(calc_ew_self_induct(long_path, 1, dia, 0.04, kEwImageFactor, total, v),
            kEwPathTooLong);
  EXPECT_TRUE(v.empty());
}

// The leakage macro's values in history slot 31 scaled to the turns of the coil sides.
TEST(EndWindLeakTest, ScalesWithTheTurns) {
  // No result of a calculation is negative here, so a -1 that is still there after a call proves
  // that the refusal wrote nothing.
  float r1 = -1.0f, r2 = -1.0f, r3 = -1.0f;
  int status = 0;
  std::string message;
  control().batch_mode = 1;
  calc_end_wind_leak(r1, r2, r3, status, message);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message, blank_pad("no windings found", 60));
  EXPECT_EQ(r1, -1.0f);

  test::RingSpec spec;
  spec.slots_full = 12;
  spec.slots_model = 12;
  const test::Ring ring = test::build_ring(spec);
  // Two windings of six coil sides of three turns each.
  for (int w = 0; w < 2; ++w) {
    // Starting from 0 asks for a new winding; the key that comes back is passed on for the other
    // coil sides, so that they join the same winding.
    int wb = 0;
    for (int s = 0; s < 6; ++s) {
      const auto& label = ring.slot_label[static_cast<std::size_t>(w * 6 + s)][0];
      std::string text;
      def_wdg_se_xy(label.first, label.second, wb, 2, "W", 3.0f, 1.0f, 0.0f, s % 2 ? -1 : 1,
                    status, text);
      ASSERT_EQ(status, 0) << text;
    }
  }
  CadParamHistory::Slot& slot = state().model.cad_history->slot(kLeakHistorySlot);
  slot.values[2] = 40.0f;  // mm, inside the coil sides
  const float a[3] = {1e-6f, 2e-6f, 3e-6f}, b[3] = {1e-7f, 2e-7f, 4e-7f};
  for (int i = 0; i < 3; ++i) {
    // The slot holds the three factors a at 12 to 14 and the three constants b at 15 to 17.
    slot.values[static_cast<std::size_t>(12 + i)] = a[i];
    slot.values[static_cast<std::size_t>(15 + i)] = b[i];
  }
  calc_end_wind_leak(r1, r2, r3, status, message);
  ASSERT_EQ(status, 0) << message;
  // The rule is (a n + b) 2 n with n = 3 turns. The 6 is therefore twice the turns and not the
  // number of coil sides, although both are 6 here; the 25-turn test below separates them. The
  // first result is (3e-6 + 1e-7) x 6 = 1.86e-5.
  EXPECT_FLOAT_EQ(r1, (a[0] * 3 + b[0]) * 6);
  EXPECT_FLOAT_EQ(r2, (a[1] * 3 + b[1]) * 6);
  EXPECT_FLOAT_EQ(r3, (a[2] * 3 + b[2]) * 6);
  EXPECT_EQ(control().model_part_idx, kLeakHistorySlot);
  // The unscaled values are kept as well, the three a first and then the three b, so index 5 is
  // the last b.
  EXPECT_EQ(windings().leak_results[5], b[2]);
}

TEST(EndWindLeakTest, WindingsOfUnequalTurns) {
  test::RingSpec spec;
  const test::Ring ring = test::build_ring(spec);
  for (int w = 0; w < 2; ++w) {
    int wb = 0;
    // Six coil sides of one turn stand against four of two turns, 6 conductors against 8, so no
    // common scaling exists and the call must refuse.
    for (int s = 0; s < (w == 0 ? 6 : 4); ++s) {
      const auto& label = ring.slot_label[static_cast<std::size_t>(w * 6 + s)][0];
      int status = 0;
      std::string text;
      const float turns = w == 0 ? 1.0f : 2.0f;
      def_wdg_se_xy(label.first, label.second, wb, 2, "W", turns, 1.0f, 0.0f, 1, status, text);
      ASSERT_EQ(status, 0) << text;
    }
  }
  float r1 = -1.0f, r2 = -1.0f, r3 = -1.0f;
  int status = 0;
  std::string message;
  control().batch_mode = 1;
  calc_end_wind_leak(r1, r2, r3, status, message);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(message, blank_pad("unequal number of windings", 60));
  EXPECT_EQ(r2, -1.0f);
}

// The scaling is computed in double precision and rounded once into the single-precision
// result: (a n + b) 2 n with a, b of the history slot and n = 25 turns, whose rounding in
// single precision at each step lands one unit of the last place away.
TEST(EndWindLeakTest, ScaledValueIsRoundedOnce) {
  test::RingSpec spec;
  spec.slots_full = 12;
  spec.slots_model = 12;
  const test::Ring ring = test::build_ring(spec);
  for (int w = 0; w < 2; ++w) {
    int wb = 0;
    for (int s = 0; s < 6; ++s) {
      const auto& label = ring.slot_label[static_cast<std::size_t>(w * 6 + s)][0];
      int status = 0;
      std::string text;
      def_wdg_se_xy(label.first, label.second, wb, 2, "W", 25.0f, 1.0f, 0.0f, s % 2 ? -1 : 1,
                    status, text);
      ASSERT_EQ(status, 0) << text;
    }
  }
  CadParamHistory::Slot& slot = state().model.cad_history->slot(kLeakHistorySlot);
  slot.values[2] = 40.0f;
  const float a = 2.455849710258917e-07f, b = 5.487869358944408e-08f;
  for (int i = 0; i < 3; ++i) {
    // All three components get the same pair, so one expected value serves for the three results.
    slot.values[static_cast<std::size_t>(12 + i)] = a;
    slot.values[static_cast<std::size_t>(15 + i)] = b;
  }
  float r1 = 0.0f, r2 = 0.0f, r3 = 0.0f;
  int status = 0;
  std::string message;
  control().batch_mode = 1;
  calc_end_wind_leak(r1, r2, r3, status, message);
  ASSERT_EQ(status, 0) << message;
  // About 3.0973e-4, with a single rounding at the outer cast. The checks compare exactly, because
  // a tolerance such as that of EXPECT_FLOAT_EQ would accept the neighbouring value this test has
  // to tell apart.
  const float once =
      static_cast<float>((static_cast<double>(a) * 25.0 + static_cast<double>(b)) * 2.0 * 25.0);
  EXPECT_EQ(r1, once);
  EXPECT_EQ(r2, once);
  EXPECT_EQ(r3, once);
}

}  // namespace
}  // namespace end_winding_inductance_test
}  // namespace quelm::model
