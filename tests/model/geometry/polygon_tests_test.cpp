#include "model/geometry/polygon_tests.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/geometry/coord_helpers.h"

namespace quelm::io {
namespace {

const std::vector<float> kSqX{0, 1, 1, 0}, kSqY{0, 0, 1, 1};

TEST(PointInPolygon, ClassifiesTheUnitSquare) {
  struct Case {
    float x, y;
    int single, dbl, edge, edge_start, edge_end;
  };
  const Case cases[] = {
      {0.5f, 0.5f, 0, 0, 0, 0, 0},
      {2.0f, 0.5f, 2, 2, -2, 0, 0},
      {1.0f, 0.5f, 1, 1, 1, 2, 3},
      {0.0f, 0.5f, 1, 1, 1, 4, 1},
      // Horizontal edges: only the double and edge variants test them.
      {0.5f, 0.0f, 0, 1, 1, 1, 2},
      {0.5f, 1.0f, 2, 1, 1, 3, 4},
  };
  const std::vector<double> dx(kSqX.begin(), kSqX.end()), dy(kSqY.begin(), kSqY.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(model::pnt_in_poly(kSqX, kSqY, c.x, c.y), c.single);
    EXPECT_EQ(model::pnt_in_poly_dbl(dx, dy, c.x, c.y), c.dbl);
    int s = 0, e = 0;
    EXPECT_EQ(model::pnt_in_poly_edge(kSqX, kSqY, c.x, c.y, s, e), c.edge);
    EXPECT_EQ(s, c.edge_start);
    EXPECT_EQ(e, c.edge_end);
  }
}

// Every vertex lies on the boundary, also one above both its edges, which the half-open count
// of the crossings passes over (the top node of a curved border, as a triangle's apex).
TEST(PointInPolygon, EveryVertexIsOnTheBoundary) {
  const std::vector<float> x{0, 2, 1.5f, 1, 0.5f}, y{0, 0, 0.5f, 1.25f, 0.5f};
  const std::vector<double> dx(x.begin(), x.end()), dy(y.begin(), y.end());
  for (std::size_t i = 0; i < x.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(model::pnt_in_poly_dbl(dx, dy, dx[i], dy[i]), 1);
    int s = 0, e = 0;
    EXPECT_EQ(model::pnt_in_poly_edge(x, y, x[i], y[i], s, e), 1);
  }
  // Just above the apex: outside.
  EXPECT_EQ(model::pnt_in_poly_dbl(dx, dy, 1.0, 1.2500001), 2);
}

TEST(PointInPolygon, FewerThanThreeVerticesIsNoPolygon) {
  const std::vector<float> x{0, 1}, y{0, 0};
  int s, e;
  EXPECT_EQ(model::pnt_in_poly(x, y, 0.5f, 0.0f), -2);
  EXPECT_EQ(model::pnt_in_poly_dbl(std::vector<double>{0, 1}, std::vector<double>{0, 0}, 0.5, 0.0), -2);
  EXPECT_EQ(model::pnt_in_poly_edge(x, y, 0.5f, 0.0f, s, e), -2);
}

TEST(SegmentIntersection, FindsCrossingsTouchesAndParallels) {
  struct Case {
    std::array<float, 4> x, y;
    int flag;
    std::array<float, 2> p;
  };
  const Case cases[] = {
      {{0, 2, 0, 2}, {0, 2, 2, 0}, 1, {1, 1}},
      {{0, 1, 2, 3}, {0, 1, 0, 1}, 0, {0, 0}},   // parallel
      {{0, 1, 1, 1}, {0, 0, 0, 1}, 1, {1, 0}},   // touching at an end
      {{0, 1, 3, 3}, {0, 0, -1, 1}, 0, {3, 0}},  // lines meet beyond segment 1
      {{0, 4, 1, 1}, {1, 1, 0, 5}, 1, {1, 1}},   // horizontal and vertical
      {{0, 2, 1, 3}, {0, 2, 3, 1}, 1, {2, 2}},   // at the end of segment 1
  };
  for (const Case& c : cases) {
    std::array<float, 4> x = c.x, y = c.y;
    std::array<float, 2> p{9, 9};
    EXPECT_EQ(model::seg_intersect(x, y, 0, p), c.flag);
    EXPECT_NEAR(p[0], c.p[0], 1e-6f);
    EXPECT_NEAR(p[1], c.p[1], 1e-6f);
  }
}

TEST(SegmentIntersection, PolarModeIntersectsInRadiusAndAngle) {
  // A radial segment at angle 0.5 from r = 1 to 3 and an arc at r = 2 from angle 0 to 1.
  std::array<float, 4> x{1, 3, 2, 2}, y{0.5f, 0.5f, 0.0f, 1.0f};
  std::array<float, 2> p{};
  EXPECT_EQ(model::seg_intersect(x, y, 2, p), 1);
  EXPECT_NEAR(p[0], 2.0f, 1e-5f);
  EXPECT_NEAR(p[1], 0.5f, 1e-6f);
  EXPECT_EQ(x, (std::array<float, 4>{1, 3, 2, 2}));  // radii given back
  // The same across the angle 0: the arc runs from 6.0 to 0.5 rad.
  std::array<float, 4> x2{1, 3, 2, 2}, y2{0.2f, 0.2f, 6.0f, 0.5f};
  EXPECT_EQ(model::seg_intersect(x2, y2, 2, p), 1);
  EXPECT_NEAR(p[0], 2.0f, 1e-5f);
}

TEST(PointListInRegion, TellsInsideCrossingAndOutside) {
  const std::vector<float> big_x{0, 10, 10, 0}, big_y{0, 0, 10, 10};
  const std::vector<float> small_x{2, 3, 3, 2}, small_y{2, 2, 3, 3};
  const std::vector<float> over_x{8, 12, 12, 8}, over_y{8, 8, 12, 12};
  const std::vector<float> out_x{20, 21, 21, 20}, out_y{0, 0, 1, 1};
  EXPECT_EQ(model::pnt_list_in_region(big_x, big_y, small_x, small_y), 0);
  EXPECT_EQ(model::pnt_list_in_region(big_x, big_y, over_x, over_y), 1);
  EXPECT_EQ(model::pnt_list_in_region(big_x, big_y, out_x, out_y), 2);
  // A first list of two points is a segment.
  EXPECT_EQ(
      model::pnt_list_in_region(std::vector<float>{0, 10}, std::vector<float>{5, 5}, small_x, small_y), 2);
  EXPECT_EQ(model::pnt_list_in_region(std::vector<float>{0}, std::vector<float>{0}, small_x, small_y), 2);
}

TEST(Circumcircle, KeepsPointsOnTheCircleOutside) {
  int flag = -1;
  model::in_circumcircle({0, 0}, {1, 0}, {0, 1}, {0.5f, 0.5f}, flag);
  EXPECT_EQ(flag, 1);
  model::in_circumcircle({0, 0}, {1, 0}, {0, 1}, {1, 1}, flag);
  EXPECT_EQ(flag, 0);
  flag = -1;
  model::in_circumcircle({0, 0}, {0, 1}, {1, 0}, {0.5f, 0.5f}, flag);  // clockwise
  EXPECT_EQ(flag, -1);
}

TEST(Kernel, PointMustSeeEveryVertex) {
  const std::vector<float> hx{0, 2, 2, 0}, hy{0, 0, 2, 2};
  EXPECT_EQ(model::pnt_in_kernel(hx, hy, {1, 1}), 1);
  // An L: the foot (0..4) x (0..1) and the leg (0..1) x (0..4).
  const std::vector<float> lx{0, 4, 4, 1, 1, 0}, ly{0, 0, 1, 1, 4, 4};
  EXPECT_EQ(model::pnt_in_kernel(lx, ly, {3.5f, 0.5f}), 0);
  EXPECT_EQ(model::pnt_in_kernel(lx, ly, {5.0f, 0.5f}), 0);
  // The same L with its lower side cut into 80 edges, and the square with 100 vertices: a
  // polygon of many vertices gives the same answers.
  std::vector<float> mx, my;
  for (int i = 0; i < 80; ++i) {
    mx.push_back(0.05f * static_cast<float>(i));
    my.push_back(0.0f);
  }
  mx.insert(mx.end(), lx.begin() + 1, lx.end());
  my.insert(my.end(), ly.begin() + 1, ly.end());
  EXPECT_EQ(model::pnt_in_kernel(mx, my, {3.5f, 0.5f}), 0);
  EXPECT_EQ(model::pnt_in_kernel(mx, my, {0.5f, 0.5f}), 1);
  std::vector<float> sx, sy;
  for (int side = 0; side < 4; ++side) {
    for (int i = 0; i < 25; ++i) {
      const float t = 0.08f * static_cast<float>(i);
      const float corner[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
      const float next[4][2] = {{2, 0}, {2, 2}, {0, 2}, {0, 0}};
      sx.push_back(corner[side][0] + t * (next[side][0] - corner[side][0]) / 2.0f);
      sy.push_back(corner[side][1] + t * (next[side][1] - corner[side][1]) / 2.0f);
    }
  }
  EXPECT_EQ(model::pnt_in_kernel(sx, sy, {1, 1}), 1);
  EXPECT_EQ(model::pnt_in_kernel(sx, sy, {3, 1}), 0);
}

TEST(Kernel, SkippingEdgesApartFromTheSightLineChangesNoAnswer) {
  // Patches with vertices on a coarse grid (many edges on one line, horizontal, vertical or
  // nearly so) and points on a finer one: the kernel test gives what testing the sight line to
  // every vertex against every other edge gives.
  std::uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  int inside = 0, outside = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const int n = 4 + next(5);
    std::vector<float> xs, ys;
    for (int i = 0; i < n; ++i) {
      // Around the centre (2, 2) clockwise, at grid radii; every fifth vertex nudged by 1e-6.
      const double a = -2.0 * 3.14159265358979 * i / n;
      const double r = 1 + next(2);
      float x = static_cast<float>(std::lround(2 + r * std::cos(a)));
      float y = static_cast<float>(std::lround(2 + r * std::sin(a)));
      if (next(5) == 0) x += 1e-6f;
      xs.push_back(x);
      ys.push_back(y);
    }
    const std::array<float, 2> p{0.5f * static_cast<float>(next(9)),
                                 0.5f * static_cast<float>(next(9))};
    int expected = model::pnt_in_poly(xs, ys, p[0], p[1]) == 0 ? 1 : 0;
    for (int i = 0; i < n && expected == 1; ++i) {
      for (int k = 1; k + 1 < n; ++k) {
        const auto v = static_cast<std::size_t>(i), a = static_cast<std::size_t>((i + k) % n),
                   b = static_cast<std::size_t>((i + k + 1) % n);
        std::array<float, 4> x{p[0], xs[v], xs[a], xs[b]};
        std::array<float, 4> y{p[1], ys[v], ys[a], ys[b]};
        std::array<float, 2> q{};
        if (model::seg_intersect(x, y, 0, q) == 1) {
          expected = 0;
          break;
        }
      }
    }
    ASSERT_EQ(model::pnt_in_kernel(xs, ys, p), expected) << "trial " << trial;
    ++(expected == 1 ? inside : outside);
  }
  EXPECT_GT(inside, 100);
  EXPECT_GT(outside, 100);
}

TEST(PolygonArea, IsSignedByOrientation) {
  EXPECT_FLOAT_EQ(model::calc_poly_area(kSqX, kSqY), 1.0f);
  EXPECT_FLOAT_EQ(model::calc_poly_area(std::vector<float>{0, 0, 1, 1}, std::vector<float>{0, 1, 1, 0}),
                  -1.0f);
  EXPECT_EQ(model::calc_poly_area(std::vector<float>{0, 1}, std::vector<float>{0, 1}), 0.0f);
}

}  // namespace
}  // namespace quelm::io
