/*
 * Checks the three linear shape functions of a triangle and their slopes along L1 and L2, at
 * corners and inner points and for node numbers outside 1 to 3.
 */
#include "model/geometry/tri_shape.h"

#include <gtest/gtest.h>

#include <array>

namespace quelm::model {
namespace {

TEST(LinearTriangleShape, ValuesAddUpToOneAndBelongToTheirCorners) {
  const std::array<std::array<float, 2>, 5> points{
      {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {0.25f, 0.5f}, {1.0f / 3.0f, 1.0f / 3.0f}}};
  for (const auto& p : points) {
    const float sum =
        tri_shape(1, p[0], p[1]) + tri_shape(2, p[0], p[1]) + tri_shape(3, p[0], p[1]);
    // A third has no exact float, so the sum is compared with a tolerance; the corner values below
    // must match exactly.
    EXPECT_FLOAT_EQ(sum, 1.0f);
  }
  // Node 1 at L1 = L2 = 0, node 2 at L1 = 1, node 3 at L2 = 1.
  EXPECT_EQ(tri_shape(1, 0.0f, 0.0f), 1.0f);
  EXPECT_EQ(tri_shape(2, 0.0f, 0.0f), 0.0f);
  EXPECT_EQ(tri_shape(3, 0.0f, 0.0f), 0.0f);
  EXPECT_EQ(tri_shape(2, 1.0f, 0.0f), 1.0f);
  EXPECT_EQ(tri_shape(3, 0.0f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(tri_shape(2, 0.25f, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(tri_shape(3, 0.25f, 0.5f), 0.5f);
}

TEST(LinearTriangleShape, OtherNodeNumbersActAsNodeOne) {
  // Numbers below and above the range fall back to node 1, whose value 1 - L1 - L2 has slope -1
  // both ways.
  for (int k : {0, 4, -1, 7}) {
    EXPECT_EQ(tri_shape(k, 0.2f, 0.3f), tri_shape(1, 0.2f, 0.3f)) << k;
    EXPECT_EQ(tri_shape_dl1(k, 0.2f, 0.3f), -1.0f) << k;
    EXPECT_EQ(tri_shape_dl2(k, 0.2f, 0.3f), -1.0f) << k;
  }
}

TEST(LinearTriangleShape, DerivativesAreConstantAndSumToZero) {
  for (float l1 : {0.0f, 0.3f, 1.0f}) {
    // The pair (1, 0.6) lies outside the triangle; the slopes must not depend on the position even
    // there.
    for (float l2 : {0.0f, 0.6f}) {
      EXPECT_EQ(tri_shape_dl1(1, l1, l2) + tri_shape_dl1(2, l1, l2) + tri_shape_dl1(3, l1, l2),
                0.0f);
      EXPECT_EQ(tri_shape_dl2(1, l1, l2) + tri_shape_dl2(2, l1, l2) + tri_shape_dl2(3, l1, l2),
                0.0f);
      EXPECT_EQ(tri_shape_dl1(2, l1, l2), 1.0f);
      EXPECT_EQ(tri_shape_dl1(3, l1, l2), 0.0f);
      EXPECT_EQ(tri_shape_dl2(2, l1, l2), 0.0f);
      EXPECT_EQ(tri_shape_dl2(3, l1, l2), 1.0f);
    }
  }
}

}  // namespace
}  // namespace quelm::model
