#include "calc/multi/move_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/eval/eval_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/db_test_helpers.h"
#include "model/chains/ndchn_state.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"

namespace quelm::calc {
namespace {

using model::test::add_chain;
using model::test::add_node;

// Node chains round the origin: start nodes at radius 0.05 spread over `span` radians.
void chains_over(float span, int count) {
  int first = 0, prev = 0;
  for (int i = 0; i < count; ++i) {
    const float a = span * static_cast<float>(i) / static_cast<float>(count - 1);
    const int n = add_node(0.05f * std::cos(a), 0.05f * std::sin(a));
    if (prev != 0) add_chain(prev, n);
    if (i == 0) first = n;
    prev = n;
  }
  (void)first;
}

float radius(const std::vector<float>& x, const std::vector<float>& y, std::size_t i) {
  return std::hypot(x[i], y[i]);
}

// Near and far count relative to the model's size, whatever the view shows.
TEST(DefMovePath, CentreNearTheOriginSnapsOntoIt) {
  add_node(-1.0f, -1.0f);  // a model of 2 x 2
  add_node(1.0f, 1.0f);
  for (const grf::Window view : {grf::Window{-1.0f, 1.0f, -1.0f, 1.0f}, grf::Window{-1e-4f, 1e-4f, -1e-4f, 1e-4f},
                                 grf::Window{-100.0f, 100.0f, -100.0f, 100.0f}}) {
    grf::grf_state().zoom_window = view;
    PathSpec s;
    s.xc = 1e-5f;
    s.yc = -1e-5f;
    s.x1 = 0.03f;
    std::vector<float> x, y;
    def_move_path(s, x, y);
    EXPECT_EQ(s.xc, 0.0f) << view[1];
    EXPECT_EQ(s.yc, 0.0f) << view[1];
    s.xc = 0.9f;  // far from it, relative to the model of 2 x 2
    def_move_path(s, x, y);
    EXPECT_EQ(s.xc, 0.9f) << view[1];
  }
}

TEST(DefMovePath, CircleWithoutNodeChainsHasHalfDegreeSteps) {
  PathSpec s;
  s.x1 = 0.03f;
  std::vector<float> x, y;
  def_move_path(s, x, y);
  // 632 points before the resolution rule, then 720 steps of 0.5 degrees.
  ASSERT_EQ(x.size(), 721u);
  EXPECT_EQ(x.back(), x.front());
  EXPECT_EQ(y.back(), y.front());
  EXPECT_NEAR(std::atan2(y[0], x[0]), -0.004, 1e-6);
  EXPECT_NEAR(s.radius, 0.03f, 1e-6f);
}

TEST(DefMovePath, CircleOnASectorModelStartsBeforeItAndStaysOpen) {
  chains_over(0.5f * kPi, 10);
  PathSpec s;
  s.x1 = 0.04f;
  std::vector<float> x, y;
  def_move_path(s, x, y);
  EXPECT_NEAR(std::atan2(y[0], x[0]), -0.04, 1e-5) << "0.04 before the smallest angle 0";
  EXPECT_NE(x.back(), x.front());
  // Full model: closed from -0.004.
  reset_state();
  chains_over(1.95f * kPi, 40);
  def_move_path(s, x, y);
  EXPECT_NEAR(std::atan2(y[0], x[0]), -0.004, 1e-6);
  EXPECT_EQ(x.back(), x.front());
}

TEST(DefMovePath, RadialLineAndSpiralEndExactlyAtTheSecondRadius) {
  PathSpec s;
  s.mode = 1;
  s.x1 = 0.02f;
  s.x2 = 0.05f;
  std::vector<float> x, y;
  def_move_path(s, x, y);
  ASSERT_EQ(x.size(), 45u) << "same angle: a radial line of the smallest count";
  EXPECT_NEAR(radius(x, y, 0), 0.02f, 1e-7f);
  EXPECT_NEAR(radius(x, y, 44), 0.05f, 1e-7f);
  EXPECT_NEAR(radius(x, y, 22), 0.035f, 1e-6f);
  s.x2 = 0.0f;
  s.y2 = 0.05f;
  def_move_path(s, x, y);
  EXPECT_NEAR(radius(x, y, x.size() - 1), 0.05f, 1e-6f);
  EXPECT_NEAR(std::atan2(y.back(), x.back()), 0.5 * M_PI, 1e-5);
  for (std::size_t i = 1; i < x.size(); ++i) EXPECT_GE(radius(x, y, i), radius(x, y, i - 1) - 1e-7f);
}

TEST(DefMovePath, ArcByAnglesRunsClockwiseWhenItsEndIsBelowItsStart) {
  PathSpec s;
  s.mode = 1;
  s.kind = 2;
  s.radius = 0.03f;
  s.start_angle = 1.0f;
  s.end_angle = 0.8f;
  std::vector<float> x, y;
  def_move_path(s, x, y);
  ASSERT_GE(x.size(), 45u);
  const double a0 = std::atan2(y[0], x[0]), a1 = std::atan2(y.back(), x.back());
  EXPECT_NEAR(a0, 1.0 - 0.021, 1e-5);
  EXPECT_NEAR(a1, 0.8 - 0.021, 1e-4);
  EXPECT_EQ(x.size(), 45u) << "the smallest count; no resolution rule for a negative span";
  for (std::size_t i = 1; i < x.size(); ++i) {
    EXPECT_LT(std::atan2(y[i], x[i]), std::atan2(y[i - 1], x[i - 1]));
  }
}

TEST(DefCoilPath, WindingPathsHaveAtLeast150PointsAndCloseTheirCircles) {
  chains_over(1.95f * kPi, 40);
  PathSpec s;
  s.mode = 1;
  s.x1 = 0.03f;
  s.x2 = 0.0f;
  s.y2 = 0.03f;
  std::vector<float> x, y;
  def_coil_path(s, x, y);
  EXPECT_GE(x.size(), 150u);
  s.mode = 0;
  def_coil_path(s, x, y);
  EXPECT_EQ(x.back(), x.front());
  EXPECT_NEAR(std::atan2(y[0], x[0]), -0.004, 1e-6);
  // Kind 2: the span from the two angles brought into 0 .. 2 pi, about 800 steps per turn.
  s.mode = 1;
  s.kind = 2;
  s.radius = 0.03f;
  s.start_angle = 0.0f;
  s.end_angle = kPi;
  def_coil_path(s, x, y);
  EXPECT_EQ(x.size(), 401u);
}

// A winding circle fine enough for the step rule keeps its whole turn in 800 steps: the angles
// of the definition (0 here) are those of an arc by angles, not of a path by points.
TEST(DefCoilPath, AFineCircleByPointsTakesItsTurnInEightHundredSteps) {
  chains_over(1.95f * kPi, 40);
  PathSpec s;
  s.x1 = 0.2f;  // about 890 points of the reference length: below 0.45 degrees apart
  std::vector<float> x, y;
  def_coil_path(s, x, y);
  ASSERT_EQ(x.size(), 801u);
  EXPECT_EQ(x.back(), x.front());
  EXPECT_EQ(y.back(), y.front());
  EXPECT_NEAR(radius(x, y, 400), 0.2f, 1e-6f);
  EXPECT_NEAR(std::atan2(y[400], x[400]), -0.004 + kPi, 1e-4);
}

TEST(PathTable, SlotRefusesMorePointsThanItHolds) {
  std::vector<float> x(10001, 0.01f), y(10001, 0.02f);
  testing::internal::CaptureStderr();
  EXPECT_EQ(set_path_slot(kSlotForcePath1, x, y), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(" Number of points too large !!"),
            std::string::npos);
  EXPECT_EQ(path_slot(kSlotForcePath1).count, 0);
  x.resize(10000);
  y.resize(10000);
  EXPECT_EQ(set_path_slot(kSlotForcePath1, x, y), 0);
  EXPECT_EQ(path_slot(kSlotForcePath1).count, 10000);
  EXPECT_EQ(path_slot(kSlotForcePath1).y[9999], 0.02f);
  EXPECT_EQ(set_path_slot(6, x, y), 1);
}

}  // namespace
}  // namespace quelm::calc
