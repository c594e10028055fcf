// The geometry menu's spline: the number of chords from the piece's length and the window, a
// closed curve through points of a circle staying on it, and too few points drawing nothing.
#include "ui/geometry_splines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/cad/geometry_edit_state.h"
#include "model/db/db_points_lines.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace geometry_splines_test {

// The window is left to each test, because the length of the chords depends on it.
class Spline : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    control().coord_system = kCoordCartesian;
    state().grf.view->max_dist = 0.01f;
  }
};

TEST_F(Spline, APieceIsSampledInStepsOfTwoPercentOfTheWindow) {
  grf::grf_state().zoom_window = {0.0f, 1.0f, 0.0f, 1.0f};
  const std::vector<float> x = {0.1f, 0.255f, 0.41f}, y = {0.5f, 0.5f, 0.5f};  // 0.31 m
  def_geom_spline(x, y, 3);
  // 0.31 m in steps of 0.02 makes 15.5 steps, and the curve is expected to get 18 chords. An open
  // chain has one point more than it has chords, hence 19.
  EXPECT_EQ(model::get_numln(), 17 + 1);
  EXPECT_EQ(model::get_numpt(), 19);
}

TEST_F(Spline, AClosedCurveThroughACircleStaysOnIt) {
  grf::grf_state().zoom_window = {-0.1f, 0.1f, -0.1f, 0.1f};
  std::vector<float> x, y;
  const float r = 0.05f;
  // k % 12 computes the thirteenth point from the same angle as the first, so both are equal to
  // the last bit. The cosine and sine of a full turn could differ by rounding and leave the curve
  // open.
  for (int k = 0; k <= 12; ++k) {
    x.push_back(r * std::cos(static_cast<float>(k % 12) * kTwoPi / 12.0f));
    y.push_back(r * std::sin(static_cast<float>(k % 12) * kTwoPi / 12.0f));
  }
  def_geom_spline(x, y, 13);
  // More points than the twelve given means that the curve was sampled between them. It also
  // ensures that keys is not empty when its last element is used below.
  ASSERT_GT(model::get_numpt(), 12);
  std::vector<std::int32_t> keys;
  model::get_pnt_nod_keys(1, keys);
  for (int key : keys) {
    float px = 0, py = 0;
    int k = key;
    model::read_pnt(model::kByKey, k, px, py);
    // The tolerance is tight enough to reject plain chords between the given points: at 30 degrees
    // apart, their middle lies at r * cos(15 degrees) = 0.966 r, more than three percent inside.
    EXPECT_NEAR(std::hypot(px, py), r, 0.01f * r) << key;
  }
  // Closed: every point ends two lines.
  std::vector<int> uses(static_cast<std::size_t>(keys.back()) + 1, 0);
  // Counts how many line ends fall on each point key. The vector is sized by the last key, which
  // therefore has to be the largest.
  for (int i = 0; i < model::get_numln(); ++i) {
    int key = 0, a = 0, b = 0;
    model::read_lin(i == 0 ? model::kFirstRecord : model::kNextRecord, key, a, b);
    ++uses[static_cast<std::size_t>(a)];
    ++uses[static_cast<std::size_t>(b)];
  }
  // A loose end would give 1 and a branch 3 or more.
  for (int key : keys) EXPECT_EQ(uses[static_cast<std::size_t>(key)], 2) << key;
}

TEST_F(Spline, LongListsJoinPiecesWithACommonTangent) {
  // 250 points along a sine: three pieces; the chords meet without a kink.
  grf::grf_state().zoom_window = {0.0f, 1.0f, -0.5f, 0.5f};
  std::vector<float> x, y;
  for (int k = 0; k < 250; ++k) {
    x.push_back(0.004f * static_cast<float>(k));
    y.push_back(0.1f * std::sin(8.0f * x.back()));
  }
  def_geom_spline(x, y, 250);
  // This state outlives the call, so it must be back at 0 once the last piece is drawn.
  EXPECT_EQ(model::geometry_edit().spline.first_piece, 0);
  // The turn between consecutive chords stays small everywhere.
  std::vector<std::array<float, 4>> chords;
  for (int i = 0; i < model::get_numln(); ++i) {
    int key = 0, a = 0, b = 0;
    model::read_lin(i == 0 ? model::kFirstRecord : model::kNextRecord, key, a, b);
    std::array<float, 4> c{};
    model::read_pnt(model::kByKey, a, c[0], c[1]);
    model::read_pnt(model::kByKey, b, c[2], c[3]);
    // Turns each chord to run from left to right. The curve has one y for each x, so sorting by
    // the left end puts the chords in order along it, and the angles stay within 90 degrees of
    // zero, with no jump of a full turn between neighbours.
    if (c[2] < c[0]) std::swap(c[0], c[2]), std::swap(c[1], c[3]);
    chords.push_back(c);
  }
  std::sort(chords.begin(), chords.end());
  for (std::size_t i = 1; i < chords.size(); ++i) {
    const float a0 = std::atan2(chords[i - 1][3] - chords[i - 1][1], chords[i - 1][2] - chords[i - 1][0]);
    const float a1 = std::atan2(chords[i][3] - chords[i][1], chords[i][2] - chords[i][0]);
    // The sine itself bends by at most 0.1 * 8 * 8 = 6.4 radians per metre, at its crests, so a
    // chord of 0.02 turns by about 0.13. A kink where two pieces join would come on top of that.
    EXPECT_LT(std::fabs(a1 - a0), 0.15f) << i;
  }
}

TEST_F(Spline, TwoPointsDrawNothing) {
  grf::grf_state().zoom_window = {0.0f, 1.0f, 0.0f, 1.0f};
  const std::vector<float> x = {0.1f, 0.5f}, y = {0.1f, 0.5f};
  def_geom_spline(x, y, 2);
  EXPECT_EQ(model::get_numln(), 0);
}

}  // namespace geometry_splines_test
}  // namespace quelm::ui
