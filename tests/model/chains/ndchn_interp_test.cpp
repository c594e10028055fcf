// The inner points of a node chain, on the straight line or along a spiral about the origin.
#include "model/chains/ndchn_interp.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace quelm::model {
namespace ndchn_interp_test {

struct Points {
  std::vector<float> x, y, r, phi;
  explicit Points(int n, float fill = 0.0f)
      : x(static_cast<std::size_t>(n), fill),
        y(static_cast<std::size_t>(n), fill),
        r(static_cast<std::size_t>(n), fill),
        phi(static_cast<std::size_t>(n), fill) {}
};

// The count is cast to size_t when the vectors are made, so n must not be negative here. The test
// for 0 and -2 points therefore builds its Points itself with three slots.
Points interp(int mode, std::array<float, 2> ex, std::array<float, 2> ey, int n) {
  Points p(n);
  interp_ndchn_points(mode, ex, ey, p.x, p.y, p.r, p.phi, n);
  return p;
}

// Modes 0 and 3 both give the straight line, -1 the spiral, where radius and angle advance in
// equal steps. For the ends (0.04, 0) and (0, 0.06), the midpoint has radius (0.04 + 0.06) / 2 =
// 0.05 and angle 45 degrees, so x = y = 0.05 * 0.70711 = 0.0353553.
TEST(InterpolatedChainPoints, EvenlySpacedOnTheLineOrTheSpiral) {
  struct Case {
    const char* what;
    int mode;
    std::array<float, 2> ex, ey;
    int n;
    std::vector<float> x, y, r;
  } cases[] = {
      {"line midpoint", 0, {0.0f, 0.02f}, {0.0f, 0.04f}, 1, {0.01f}, {0.02f}, {0.0223607f}},
      {"line thirds", 3, {0.01f, 0.01f}, {0.0f, 0.04f}, 3,
       {0.01f, 0.01f, 0.01f}, {0.01f, 0.02f, 0.03f}, {0.0141421f, 0.0223607f, 0.0316228f}},
      {"arc mean angle", -1, {0.05f, 0.0f}, {0.0f, 0.05f}, 1,
       {0.0353553f}, {0.0353553f}, {0.05f}},
      {"spiral mean radius", -1, {0.04f, 0.0f}, {0.0f, 0.06f}, 1,
       {0.0353553f}, {0.0353553f}, {0.05f}},
      {"arc in steps of 30 degrees", -1, {0.05f, 0.0f}, {0.0f, 0.05f}, 2,
       {0.0433013f, 0.025f}, {0.025f, 0.0433013f}, {0.05f, 0.05f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Points p = interp(c.mode, c.ex, c.ey, c.n);
    for (std::size_t k = 0; k < c.x.size(); ++k) {
      EXPECT_NEAR(p.x[k], c.x[k], 1e-6f) << k;
      EXPECT_NEAR(p.y[k], c.y[k], 1e-6f) << k;
      EXPECT_NEAR(p.r[k], c.r[k], 1e-6f) << k;
      // The polar pair of every point describes the same point.
      EXPECT_NEAR(p.r[k] * std::cos(p.phi[k]), p.x[k], 1e-6f) << k;
      EXPECT_NEAR(p.r[k] * std::sin(p.phi[k]), p.y[k], 1e-6f) << k;
    }
  }
}

// The ends lie at angles 3 and -3, which are 2 * (pi - 3) = 0.283 rad apart through pi, but 6 rad
// apart through 0. Averaging the raw angles would give 0 and put the midpoint at x = +1.
TEST(InterpolatedChainPoints, AnArcAcrossTheNegativeAxisRunsThroughPi) {
  const std::array<float, 2> ex{std::cos(3.0f), std::cos(-3.0f)};
  const std::array<float, 2> ey{std::sin(3.0f), std::sin(-3.0f)};
  const Points mid = interp(-1, ex, ey, 1);
  // Pi and -pi name the same direction, so either sign is accepted.
  EXPECT_NEAR(std::fabs(mid.phi[0]), 3.1415927f, 1e-5f);
  EXPECT_NEAR(mid.x[0], -1.0f, 1e-5f);
  EXPECT_NEAR(mid.y[0], 0.0f, 1e-5f);
  const Points many = interp(-1, ex, ey, 5);
  for (std::size_t k = 0; k < 5; ++k) {
    // The ends have x = cos 3 = -0.98999, and points between them on the short way lie further
    // left still.
    EXPECT_LT(many.x[k], -0.98f) << k;  // never through angle 0
    EXPECT_NEAR(many.r[k], 1.0f, 1e-5f) << k;
  }
  // Monotone along the chain: from phi 3 upwards.
  for (std::size_t k = 1; k < 5; ++k) EXPECT_GT(many.phi[k], many.phi[k - 1]) << k;
}

TEST(InterpolatedChainPoints, NoInnerPointWritesNothing) {
  for (int mode : {0, -1}) {
    for (int n : {0, -2}) {
      // Three slots filled with 7 make a stray write visible, while an empty vector would have
      // nothing to compare.
      Points p(3, 7.0f);
      interp_ndchn_points(mode, {0.0f, 1.0f}, {0.0f, 1.0f}, p.x, p.y, p.r, p.phi, n);
      for (const std::vector<float>* v : {&p.x, &p.y, &p.r, &p.phi}) {
        for (float t : *v) EXPECT_EQ(t, 7.0f);
      }
    }
  }
}

}  // namespace ndchn_interp_test
}  // namespace quelm::model
