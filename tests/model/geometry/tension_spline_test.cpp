// Points along an arc and the curve under tension: the start reduced by a turn, one point, the
// straight chord of two points, slopes of a line and of a circle, and the refused inputs.
#include "model/geometry/tension_spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "support/test_support.h"

namespace quelm::model {
namespace tension_spline_test {

class Texts : public MessageSink {
 public:
  explicit Texts(std::vector<std::string>& out) : out_(out) {}
  void write_mess(std::string_view text) override { out_.emplace_back(text); }

 private:
  std::vector<std::string>& out_;
};

class TensionSpline : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Texts>(texts);
  }
  std::vector<std::string> texts;
};

TEST_F(TensionSpline, ArcPointsRunFromTheReducedStartToTheEnd) {
  struct Case {
    int n;
    float start, end;
    float start_out;
    std::vector<float> x, y;  // centre (1, 2), radius 2
  };
  const Case cases[] = {
      {3, 0.0f, kPi, 0.0f, {3.0f, 1.0f, -1.0f}, {2.0f, 4.0f, 2.0f}},
      {2, 5.0f, 1.0f, 5.0f - kTwoPi, {1.0f + 2.0f * std::cos(5.0f - kTwoPi), 1.0f + 2.0f * std::cos(1.0f)},
       {2.0f + 2.0f * std::sin(5.0f - kTwoPi), 2.0f + 2.0f * std::sin(1.0f)}},
      {1, 0.5f, 1.0f, 0.5f, {1.0f + 2.0f * std::cos(0.5f)}, {2.0f + 2.0f * std::sin(0.5f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::vector<float> x(static_cast<std::size_t>(c.n), -9.0f), y(x);
    float start = c.start;
    arc_point_list(c.n, 1.0f, 2.0f, 2.0f, start, c.end, x, y);
    EXPECT_NEAR(start, c.start_out, 1e-6f);
    for (std::size_t k = 0; k < x.size(); ++k) {
      EXPECT_NEAR(x[k], c.x[k], 2e-6f) << k;
      EXPECT_NEAR(y[k], c.y[k], 2e-6f) << k;
    }
  }
  EXPECT_NEAR(-1.2831853f, 5.0f - kTwoPi, 1e-6f);
}

TEST_F(TensionSpline, TwoPointsGiveTheChordAndALineHasNoCurvature) {
  const std::vector<float> x2 = {0.0f, 3.0f}, y2 = {0.0f, 4.0f};
  std::vector<float> xp(3, 9.0f), yp(3, 9.0f), temp(3);
  float s = 0;
  ASSERT_EQ(tension_curve_setup(2, x2, y2, 0, 0, xp, yp, temp, 1.0f, kSlopesEstimated, s), 0);
  EXPECT_EQ(xp[0], 0.0f);
  EXPECT_EQ(xp[1], 0.0f);
  EXPECT_EQ(yp[0], 0.0f);
  EXPECT_EQ(yp[1], 0.0f);
  EXPECT_FLOAT_EQ(s, 5.0f);

  // Three collinear points, equally spaced: no curvature; the curve runs along the line.
  const std::vector<float> x3 = {0.0f, 1.0f, 2.0f}, y3 = {0.0f, 1.0f, 2.0f};
  ASSERT_EQ(tension_curve_setup(3, x3, y3, 0, 0, xp, yp, temp, 3.0f, kSlopesEstimated, s), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(xp[static_cast<std::size_t>(i)], 0.0f, 1e-6f);
    EXPECT_NEAR(yp[static_cast<std::size_t>(i)], 0.0f, 1e-6f);
  }
  EXPECT_NEAR(s, 2.0f * std::sqrt(2.0f), 1e-6f);
  SplineCursor cursor;
  float x = 0, y = 0, slope = 0;
  eval_tension_spline(0.3f, x, y, 3, x3, y3, xp, yp, s, 3.0f, 1, slope, cursor);
  EXPECT_NEAR(x, 0.6f, 1e-5f);
  EXPECT_NEAR(y, 0.6f, 1e-5f);
  EXPECT_NEAR(slope, kPi / 4.0f, 1e-5f);
}

TEST_F(TensionSpline, AClosedCurveOnACircleStartsAlongTheTangent) {
  // Twelve points on the unit circle and the first again: the slope at the start is pi / 2.
  std::vector<float> x, y;
  for (int k = 0; k <= 12; ++k) {
    x.push_back(std::cos(static_cast<float>(k % 12) * kTwoPi / 12.0f));
    y.push_back(std::sin(static_cast<float>(k % 12) * kTwoPi / 12.0f));
  }
  std::vector<float> xp(13), yp(13), temp(13);
  float s = 0;
  ASSERT_EQ(tension_curve_setup(13, x, y, 0, 0, xp, yp, temp, 3.0f, kCurveClosed, s), 0);
  SplineCursor cursor;
  float px = 0, py = 0, slope = 0;
  eval_tension_spline(0.0f, px, py, 13, x, y, xp, yp, s, 3.0f, 1, slope, cursor);
  EXPECT_NEAR(slope, kHalfPi, 1e-4f);
  EXPECT_NEAR(s, 12.0f * 2.0f * std::sin(kPi / 12.0f), 1e-5f);
}

// A closed curve through twelve points of a circle, under tensions from low (nearly a cubic
// spline, whose interval terms cancel to a small fraction of themselves) to moderate: every
// curve point evaluated along it stays near the circle.
TEST_F(TensionSpline, CurvePointsThroughPointsOfACircleStayNearIt) {
  constexpr float kR = 0.05f;
  std::vector<float> x, y;
  for (int k = 0; k <= 12; ++k) {
    x.push_back(kR * std::cos(static_cast<float>(k % 12) * kTwoPi / 12.0f));
    y.push_back(kR * std::sin(static_cast<float>(k % 12) * kTwoPi / 12.0f));
  }
  for (const float sigma : {0.01f, 0.05f, 0.2f, 1.0f}) {
    SCOPED_TRACE(sigma);
    std::vector<float> xp(13), yp(13), temp(13);
    float s = 0;
    ASSERT_EQ(tension_curve_setup(13, x, y, 0, 0, xp, yp, temp, sigma, kCurveClosed, s), 0);
    SplineCursor cursor;
    double worst = 0.0;
    for (int k = 0; k <= 96; ++k) {
      float px = 0, py = 0, slope = 0;
      eval_tension_spline(-static_cast<float>(k) / 96.0f, px, py, 13, x, y, xp, yp, s, sigma, 0,
                          slope, cursor);
      worst = std::max(worst, std::abs(std::hypot(static_cast<double>(px), static_cast<double>(py)) - kR));
    }
    EXPECT_LT(worst, 2e-3 * kR);
  }
}

TEST_F(TensionSpline, TheSetUpRefusesWhatItCannotCompute) {
  struct Case {
    int n;
    std::vector<float> x, y;
    float sigma;
  };
  const Case cases[] = {
      {1, {0.0f}, {0.0f}, 1.0f},                           // one point
      {3, {0.0f, 1.0f, 2.0f}, {0.0f, 0.0f, 0.0f}, 0.0f},   // no tension
      {3, {0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 1.0f},   // a repeated point
  };
  for (const Case& c : cases) {
    std::vector<float> xp(3, 7.0f), yp(3, 7.0f), temp(3);
    float s = -1.0f;
    texts.clear();
    EXPECT_EQ(tension_curve_setup(c.n, c.x, c.y, 0, 0, xp, yp, temp, c.sigma, kSlopesEstimated, s), 1);
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(s, -1.0f);
    EXPECT_EQ(xp[0], 7.0f);
  }
}

}  // namespace tension_spline_test
}  // namespace quelm::model
