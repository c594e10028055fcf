// Label points of superelements: inside the region even where its centroid is not.
#include "model/regions/se_label_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db/db_superelements.h"
#include "model/windings/ring_model.h"

namespace quelm::model {
namespace {

// Assumes the four numbers are opposite corners, (0.1, 0) and (0.2, 0.05), so the expected point
// is the midpoint (0.15, 0.025).
TEST(SeLabelPointTest, RectangleGivesItsCentroid) {
  control().coord_system = kCoordCartesian;
  int se = test::add_rect_se(0.1f, 0.0f, 0.2f, 0.05f);
  float x = 0.0f, y = 0.0f;
  get_se_center(se, x, y);
  EXPECT_NEAR(x, 0.15f, 1e-6f);
  EXPECT_NEAR(y, 0.025f, 1e-6f);
}

// The area centroid of a thin half ring lies at about 2r/pi, here 0.0334 m up the y axis and so
// inside the inner radius of 0.05 m. The label point has to land between the two arcs instead, at
// the mean radius 0.0525 m on the 90 degree ray.
TEST(SeLabelPointTest, HalfRingGivesThePointAtItsMeanRadius) {
  // A thin half ring, 0.05 to 0.055 m, 0 to 180 degrees, of 18 elements: its centroid lies in
  // the hole.
  control().coord_system = kCoordPolar;
  std::vector<int> inner, outer;
  for (int k = 0; k <= 18; ++k) {
    double a = k * 10.0 * 3.14159265358979 / 180.0;
    inner.push_back(test::add_node(static_cast<float>(0.05 * std::cos(a)),
                                   static_cast<float>(0.05 * std::sin(a))));
    outer.push_back(test::add_node(static_cast<float>(0.055 * std::cos(a)),
                                   static_cast<float>(0.055 * std::sin(a))));
  }
  int se = test::add_se();
  for (std::size_t k = 0; k < 18; ++k)
    test::add_element(2, se, {inner[k], outer[k], outer[k + 1], inner[k + 1]});
  // One closed loop of 38 corners: out along the 0 degree edge, round the outer arc, then back
  // along the inner arc. The modulo below closes it with a chain from inner[1] to inner[0].
  std::vector<int> corners{inner[0]};
  for (int n : outer) corners.push_back(n);
  for (std::size_t k = 18; k >= 1; --k) corners.push_back(inner[k]);
  std::vector<std::int32_t> chains;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    chains.push_back(test::add_chain(corners[i], corners[(i + 1) % corners.size()]));
  }
  writ_se_ndchn(se, chains);
  float x = 0.0f, y = 0.0f;
  get_se_center(se, x, y);
  EXPECT_NEAR(x, 0.0f, 1e-6f);
  // The arcs are 10 degree chords, which dip by 0.0525 * (1 - cos 5°), about 2e-4, below the true
  // circle; hence the wider tolerance on y.
  EXPECT_NEAR(y, 0.0525f, 2e-4f);
}

// Both functions write x and y only when there is something to average, so a caller's preset
// values survive exactly.
TEST(SeLabelPointTest, SuperelementWithoutElementsLeavesThePoint) {
  int se = test::add_se();
  float x = 1.5f, y = -2.5f;
  get_se_center(se, x, y);
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(y, -2.5f);
  get_se_mean_point(se, x, y);
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(y, -2.5f);
}

// Element centres are averaged without area weights: x = (0.05 + 0.105) / 2 = 0.0775. Weighting by
// area would pull x to about 0.0505, since the first element is 100 times larger.
TEST(SeLabelPointTest, MeanPointCountsEveryElementOnce) {
  control().coord_system = kCoordCartesian;
  int a = test::add_node(0.0f, 0.0f), b = test::add_node(0.1f, 0.0f),
      c = test::add_node(0.1f, 0.1f), d = test::add_node(0.0f, 0.1f),
      e = test::add_node(0.11f, 0.0f), f = test::add_node(0.11f, 0.01f),
      g = test::add_node(0.1f, 0.01f);
  int se = test::add_se();
  test::add_element(2, se, {a, b, c, d});  // large, centre (0.05, 0.05)
  test::add_element(2, se, {b, e, f, g});  // small, centre (0.105, 0.005)
  float x = 0.0f, y = 0.0f;
  get_se_mean_point(se, x, y);
  EXPECT_NEAR(x, 0.0775f, 1e-6f);
  EXPECT_NEAR(y, 0.0275f, 1e-6f);
  // Polar models: the point at the mean of the radii on the ray through that mean.
  control().coord_system = kCoordPolar;
  get_se_mean_point(se, x, y);
  // Radii are averaged over each element's nodes first and then over the elements, giving about
  // 0.0953. The Cartesian mean point has radius 0.0822, so the two rules cannot be confused here.
  float r_mean =
      0.5f * (0.25f * (0.0f + 0.1f + std::hypot(0.1f, 0.1f) + 0.1f) +
              0.25f * (0.1f + 0.11f + std::hypot(0.11f, 0.01f) + std::hypot(0.1f, 0.01f)));
  EXPECT_NEAR(std::hypot(x, y), r_mean, 1e-6f);
  EXPECT_NEAR(std::atan2(y, x), std::atan2(0.0275f, 0.0775f), 1e-6f);
}

}  // namespace
}  // namespace quelm::model
