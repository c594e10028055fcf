// The strip-indexed point-in-polygon test against the plain one on the same vertex list: points
// at random, at the vertices and on the edges of a few polygons.
#include "model/geometry/polygon_strips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/geometry/polygon_tests.h"

namespace quelm::model {
namespace {

struct Polygon {
  std::string name;
  std::vector<float> x, y;
};

// A star of 40 points (every second one inward), drawn clockwise.
Polygon star() {
  Polygon p{"Star", {}, {}};
  for (int k = 0; k < 40; ++k) {
    const double a = -2.0 * 3.141592653589793 * k / 40, r = k % 2 == 0 ? 0.05 : 0.02;
    p.x.push_back(static_cast<float>(r * std::cos(a)));
    p.y.push_back(static_cast<float>(r * std::sin(a)));
  }
  return p;
}

std::vector<Polygon> polygons() {
  return {
      star(),
      // Horizontal edges, a reflex corner and a repeated closing point, as the mesh outlines
      // have them.
      {"LShapeClosedTwice", {0, 0, 1, 1, 2, 2, 0}, {0, 2, 2, 1, 1, 0, 0}},
      // A front pinched at one point (the point appears twice).
      {"Pinched", {0, 0, 1, 2, 2, 1, 0}, {0, 2, 1, 2, 0, 1, 0}},
      {"TooFewPoints", {0, 1}, {0, 1}},
  };
}

TEST(PolygonStrips, AnswersAsThePlainPointInPolygonTest) {
  for (const Polygon& p : polygons()) {
    SCOPED_TRACE(p.name);
    PolygonStrips strips;
    strips.build(p.x, p.y);
    std::vector<std::pair<float, float>> points;
    const std::size_t n = p.x.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      points.emplace_back(p.x[i], p.y[i]);
      points.emplace_back(0.5f * (p.x[i] + p.x[j]), 0.5f * (p.y[i] + p.y[j]));
      points.emplace_back(0.25f * p.x[i] + 0.75f * p.x[j], p.y[i]);  // on the vertex's height
    }
    std::mt19937 rng(3);
    const float reach = p.name == "Star" ? 0.06f : 2.5f;
    std::uniform_real_distribution<float> u(-reach, reach);
    for (int k = 0; k < 500; ++k) points.emplace_back(u(rng), u(rng));
    points.emplace_back(std::nanf(""), 0.5f);
    points.emplace_back(0.5f, std::nanf(""));
    int inside = 0;
    for (const auto& [x, y] : points) {
      const int expected = pnt_in_poly(p.x, p.y, x, y);
      EXPECT_EQ(strips.locate(x, y), expected) << "at (" << x << ", " << y << ")";
      if (expected == 0) ++inside;
    }
    if (n >= 3) {
      EXPECT_GT(inside, 0);
    }
  }
}

// A closed path (last point repeating the first) long enough to be cut into strips and one too
// short for it: both answer as the plain test on the path without its repeated point.
TEST(PolygonStrips, ClosedPathAnswersAsThePlainTestOnItsOpenPolygon) {
  const Polygon s = star();
  Polygon shorter{"Short", {0, 0, 1, 1, 2, 2}, {0, 2, 2, 1, 1, 0}};
  for (Polygon p : {s, shorter}) {
    SCOPED_TRACE(p.name);
    const std::vector<float> open_x = p.x, open_y = p.y;
    p.x.push_back(p.x.front());
    p.y.push_back(p.y.front());
    p.x.push_back(99.0f);  // beyond the count the path is given: never part of it
    p.y.push_back(99.0f);
    const ClosedPath path(static_cast<int>(p.x.size()) - 1, p.x, p.y);
    EXPECT_EQ(path.vertices(), static_cast<int>(open_x.size()));
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(p.name == "Star" ? -0.06f : -0.5f,
                                            p.name == "Star" ? 0.06f : 2.5f);
    for (int k = 0; k < 300; ++k) {
      const float x = u(rng), y = u(rng);
      EXPECT_EQ(path.test(x, y), pnt_in_poly(open_x, open_y, x, y)) << x << ", " << y;
    }
    for (std::size_t i = 0; i < open_x.size(); ++i) {
      const float x = open_x[i], y = open_y[i];
      EXPECT_EQ(path.test(x, y), pnt_in_poly(open_x, open_y, x, y)) << i;
    }
  }
}

}  // namespace
}  // namespace quelm::model
