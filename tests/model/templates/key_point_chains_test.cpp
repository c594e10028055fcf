// Contours of node chains through key points: arcs or straight chains, radial segments, the
// snapping of the first points and the pick distance while the contour is built.
#include "model/templates/key_point_chains.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/geometry/window_extent.h"
#include "model/ndchn_test_helpers.h"

namespace quelm::model::key_point_chains_test {
namespace {

class KeyPointChains : public testing::Test {
 protected:
  void SetUp() override {
    control().ndchn_with_nodes = 1;
    set_window_extent(-0.1f, -0.1f, 0.1f, 0.1f, 1);
  }
  // Per chain in key order: 'a' for an arc chain, 'l' for a straight one.
  static std::string chain_kinds() {
    std::string kinds;
    for (const test::Chain& c : test::chains()) kinds += c.start < 0 ? 'a' : 'l';
    return kinds;
  }
};

TEST_F(KeyPointChains, ArcsOnlyForFourOrMorePointsOnOneRadiusUpToARadialSegment) {
  struct Case {
    std::vector<float> r, phi;
    int mode;
    std::string kinds;
  } cases[] = {
      // Three points on a circle are no arc contour.
      {{0.05f, 0.05f, 0.05f}, {0.0f, 0.2f, 0.4f}, 2, "ll"},
      {{0.05f, 0.05f, 0.05f, 0.05f}, {0.0f, 0.2f, 0.4f, 0.6f}, 2, "aaa"},
      // A negative mode never stores arcs.
      {{0.05f, 0.05f, 0.05f, 0.05f}, {0.0f, 0.2f, 0.4f, 0.6f}, -2, "lll"},
      // After the radial segment the contour is straight, on one radius or not.
      {{0.05f, 0.05f, 0.07f, 0.07f}, {0.0f, 0.2f, 0.2f, 0.4f}, 2, "all"},
  };
  for (Case& c : cases) {
    reset_state();
    SetUp();
    int status = -1;
    def_nc_points(static_cast<int>(c.r.size()), c.r, c.phi, c.mode, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(chain_kinds(), c.kinds) << c.r.size() << " points, mode " << c.mode;
    // The store is left working on node chains.
    EXPECT_EQ(ndchn_state().store_mode, 1);
  }
}

TEST_F(KeyPointChains, CartesianPointsAndTheCallersListsKept) {
  std::vector<float> x{0.0f, 0.03f, 0.03f}, y{0.0f, 0.0f, 0.02f};
  const std::vector<float> x0 = x, y0 = y;
  int status = 0;
  def_nc_points(3, x, y, 1, status);
  EXPECT_EQ(test::chains().size(), 2u);
  EXPECT_EQ(x, x0);
  EXPECT_EQ(y, y0);
}

TEST_F(KeyPointChains, ASingleSegmentSnapsOnlyWithinAHundredthOfThePickDistance) {
  // An end node at (0.05, 0); the new contour starts d beside it.
  std::vector<float> ex{0.02f, 0.05f}, ey{0.0f, 0.0f};
  int status = 0;
  def_nc_points(2, ex, ey, 1, status);
  const float pick = grf::view().max_dist;
  struct Case {
    int n;      // key points: a single segment, or two segments of 30 mm
    float d;    // distance of the first key point from the end node
    int status; // 2: moved onto the end node
  } cases[] = {
      {2, 2e-6f, 2}, {2, 1e-4f, 0},
      // A longer contour searches within its segments' scale.
      {3, 1e-4f, 2},
  };
  for (const Case& c : cases) {
    std::vector<float> x{0.05f + c.d, 0.05f + c.d, 0.08f}, y{0.0f, 0.03f, 0.03f};
    x.resize(static_cast<std::size_t>(c.n));
    y.resize(static_cast<std::size_t>(c.n));
    status = -1;
    def_nc_points(c.n, x, y, 1, status);
    EXPECT_EQ(status, c.status) << c.n << " points, d = " << c.d;
    EXPECT_EQ(grf::view().max_dist, pick);
  }
}

TEST_F(KeyPointChains, NothingForTooFewPointsOrWithoutNodes) {
  std::vector<float> x{0.0f, 0.03f, 0.03f}, y{0.0f, 0.0f, 0.02f};
  int status = -1;
  def_nc_points(1, x, y, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(test::chains().empty());
  // Without node chains the contour is only drawn.
  control().ndchn_with_nodes = 0;
  def_nc_points(3, x, y, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(test::chains().empty());
}

TEST_F(KeyPointChains, TheMirroredChainAboutTheMiddleAngle) {
  // A radial pair at 0.1 rad, mirrored about 0.3 rad (b + a / 2 with a = 0, b = 0.3).
  std::vector<float> r{0.05f, 0.08f}, phi{0.1f, 0.1f};
  def_nc_points_mirror(2, r, phi, 0.0f, 0.3f);
  EXPECT_FLOAT_EQ(phi[0], 0.5f);
  EXPECT_FLOAT_EQ(phi[1], 0.5f);
  ASSERT_EQ(test::chains().size(), 2u);
  const std::vector<test::Xy> nodes = test::node_coords();
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_NEAR(std::atan2(nodes[3].y, nodes[3].x), 0.5, 1e-6);
  // Fewer than two points: nothing, the list kept.
  std::vector<float> one{0.05f}, one_phi{0.1f};
  def_nc_points_mirror(1, one, one_phi, 0.0f, 0.3f);
  EXPECT_EQ(one_phi[0], 0.1f);
  EXPECT_EQ(test::chains().size(), 2u);
}

TEST_F(KeyPointChains, TheMirroredAngleIsRoundedOnceFromTheExactDifference) {
  // The mirror line at a / 2 + b; a point close to twice that angle lands close to 0, where a
  // sum a + 2b rounded before the difference would leave only the rounding of the sum.
  struct Case {
    float a, b, phi, mirrored;
  } cases[] = {
      {1e-7f, 0.5f, 1.0f, 1e-7f},   // 1.0000001 - 1, not the 1.19e-7 a rounded sum leaves
      {0.0f, 0.3f, 0.1f, 0.5f},     // well away from 0: the plain mirror image
      {2e-7f, 0.25f, 0.5f, 2e-7f},  // twice the line angle 0.2500001, not 1.79e-7
  };
  for (const Case& c : cases) {
    std::vector<float> r{0.05f, 0.08f}, phi{c.phi, c.phi};
    def_nc_points_mirror(2, r, phi, c.a, c.b);
    EXPECT_NEAR(phi[0], c.mirrored, 1e-6 * std::fabs(c.mirrored)) << c.a << " " << c.b;
    EXPECT_EQ(phi[1], phi[0]);
  }
}

}  // namespace
}  // namespace quelm::model::key_point_chains_test
