// The pen moves and draws of a path given in cartesian or polar coordinates.
#include "model/draw/model_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace path_drawing_test {

class PathDrawing : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("QUELM-DC");
    grf::g_window(-2.0f, 2.0f, -2.0f, 2.0f);
    grf::view().graphics_on = 1;
    calls.clear();
  }
  // The points of the "draw" calls.
  std::vector<std::pair<float, float>> drawn() const {
    std::vector<std::pair<float, float>> points;
    for (const std::string& c : calls) {
      float x = 0, y = 0;
      if (std::sscanf(c.c_str(), "draw %f %f", &x, &y) == 2) points.emplace_back(x, y);
    }
    return points;
  }
};

TEST_F(PathDrawing, AMarkOnlyMovesThePenPolarPointsConverted) {
  draw_pnt_mark(1, 0.5f, 0.25f);
  draw_pnt_mark(2, 1.5f, 0.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"move 0.5 0.25", "move 1.5 0"}));
  grf::view().graphics_on = 0;
  calls.clear();
  draw_pnt_mark(1, 0.5f, 0.25f);
  draw_path_arc(1, 1.0f, 1.0f);
  EXPECT_TRUE(calls.empty()) << "nothing while graphics are off";
}

TEST_F(PathDrawing, ACartesianStepIsOneLineAPolarStepFollowsTheArc) {
  draw_pnt_mark(1, 0.0f, 0.0f);
  draw_path_arc(1, 1.0f, 0.0f);
  ASSERT_EQ(drawn().size(), 1u);
  // From (1, 0) a quarter turn on radius 1: every point on the circle, the last at (0, 1).
  calls.clear();
  draw_path_arc(2, 1.0f, static_cast<float>(kPi / 2));
  const auto points = drawn();
  ASSERT_GT(points.size(), 10u);
  for (const auto& [x, y] : points) EXPECT_NEAR(std::hypot(x, y), 1.0, 1e-4);
  EXPECT_NEAR(points.back().first, 0.0, 1e-6);
  EXPECT_NEAR(points.back().second, 1.0, 1e-6);
  EXPECT_GT(points.front().second, 0.0f);
  EXPECT_LT(points.front().second, 0.2f) << "the first point lies near the start";
}

// The longest step, nearly half a turn, in all the points of the arc: int(3.1 x 20) + 3 = 65,
// 64 draws on the circle, the last at the end.
TEST_F(PathDrawing, NearlyHalfATurnIsDrawnInAllItsPoints) {
  draw_pnt_mark(2, 1.5f, 0.0f);
  calls.clear();
  draw_path_arc(2, 1.5f, 3.1f);
  const auto points = drawn();
  ASSERT_EQ(points.size(), 64u);
  for (const auto& [x, y] : points) EXPECT_NEAR(std::hypot(x, y), 1.5, 1e-4);
  EXPECT_NEAR(points.back().first, 1.5 * std::cos(3.1), 1e-5);
  EXPECT_NEAR(points.back().second, 1.5 * std::sin(3.1), 1e-5);
  // Steps of equal angle, 3.1 / 64 each.
  EXPECT_NEAR(std::atan2(points.front().second, points.front().first), 3.1 / 64, 1e-4);
}

}  // namespace path_drawing_test
}  // namespace quelm::model
