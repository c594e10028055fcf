// The helpers of the current-angle optimisation: the parabola peak of three scan points and the
// sine and cosine winding currents of one angle.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "calc/pmsim/calc_parabola_peak.h"
#include "calc/pmsim/calc_wdg_currents_sincos.h"

namespace quelm::calc {
namespace current_angle_helpers_test {
namespace {

TEST(ParabolaPeak, TheVertexOfThreePointsCutToTheirRange) {
  struct Case {
    float x1, x2, x3, y1, y2, y3, xm;
    float slope, x_best, y_best;
  };
  const Case cases[] = {
      // y = 10 - (x - 12)^2 through 5, 10, 15: the vertex at 12, value 10; slope at 10 is 4.
      {5, 10, 15, -39, 6, 1, 10, 4, 12, 10},
      // y = -(x - 30)^2 rising through 5, 10, 15: the vertex beyond x3 is cut to 15, and its
      // value -225 is below 1.002 y3 = -225.45? no: -225 > -225.45, kept.
      {5, 10, 15, -625, -400, -225, 10, 40, 15, -225},
      // A straight line (a = 0): x3, y3, then below 1.002 y3: 0.999 y3.
      {0, 5, 10, 1, 2, 3, 5, 0.2f, 10, 2.997f},
      // A short last step: the slope of the first two points, x3 and 0.999 y3.
      {0, 10, 10.5f, 2, 4, 5, 10, 0.2f, 10.5f, 4.995f},
      // A parabola opening upwards: its vertex 12 inside, value 0 below 1.002 y3 = 9.018: the
      // found value gives way to 0.999 y3.
      {5, 10, 15, 49, 4, 9, 10, -4, 12, 8.991f},
  };
  for (const Case& c : cases) {
    float slope = -1, xb = -1, yb = -1;
    calc_parabola_peak(c.x1, c.x2, c.x3, c.y1, c.y2, c.y3, c.xm, slope, xb, yb);
    SCOPED_TRACE(c.x3);
    EXPECT_NEAR(slope, c.slope, 1e-4f);
    EXPECT_NEAR(xb, c.x_best, 1e-4f);
    EXPECT_NEAR(yb, c.y_best, 1e-3f);
  }
}

TEST(ParabolaPeak, CoincidentPointsGiveTheLastPointWithoutDividing) {
  float slope = 1, xb = 0, yb = 0;
  calc_parabola_peak(3, 3, 3, 1, 1, 1, 3, slope, xb, yb);
  EXPECT_EQ(slope, 0.0f);
  EXPECT_EQ(xb, 3.0f);
  EXPECT_FLOAT_EQ(yb, 0.999f);
}

TEST(WdgCurrentsSincos, SineAndCosineOverThePeriod) {
  const std::array<float, 3> amp = {10, 10, 10};
  const std::array<float, 3> phase = {0, 120, 240};
  std::array<float, 3> cur{};
  // A rotation of 45 degrees over a period of 180 degrees: a quarter period.
  calc_wdg_currents_sincos(static_cast<float>(M_PI / 4.0), 1, 3, 180.0f, cur, amp, 2, phase);
  EXPECT_NEAR(cur[0], 10.0f, 1e-4f);
  EXPECT_NEAR(cur[1], 10.0f * std::sin(2 * M_PI * (0.25 - 1.0 / 3.0)), 1e-4f);
  EXPECT_NEAR(cur[0] + cur[1] + cur[2], 0.0f, 1e-4f);
  // A translation of 6 mm over 24 mm, cosine.
  calc_wdg_currents_sincos(0.006f, 0, 3, 24.0f, cur, amp, 3, phase);
  EXPECT_NEAR(cur[0], 0.0f, 1e-4f);
  EXPECT_NEAR(cur[1], 10.0f * std::cos(2 * M_PI * (0.25 - 1.0 / 3.0)), 1e-4f);
}

TEST(WdgCurrentsSincos, OtherShapesClearAndNoShapeWritesNothing) {
  const std::array<float, 2> amp = {5, 5}, phase = {0, 90};
  std::array<float, 2> cur = {7, 7};
  calc_wdg_currents_sincos(0.3f, 1, 2, 90.0f, cur, amp, 100, phase);
  EXPECT_EQ(cur, (std::array<float, 2>{7, 7}));
  calc_wdg_currents_sincos(0.3f, 1, 2, 90.0f, cur, amp, 5, phase);
  EXPECT_EQ(cur, (std::array<float, 2>{0, 0}));
  cur = {7, 7};
  calc_wdg_currents_sincos(0.3f, 1, 0, 90.0f, cur, amp, 2, phase);
  EXPECT_EQ(cur, (std::array<float, 2>{7, 7}));
  // Only m currents are written, whatever the arrays hold.
  calc_wdg_currents_sincos(0.3f, 1, 1, 0.0f, cur, amp, 2, phase);
  EXPECT_EQ(cur, (std::array<float, 2>{0, 7}));
}

}  // namespace
}  // namespace current_angle_helpers_test
}  // namespace quelm::calc
