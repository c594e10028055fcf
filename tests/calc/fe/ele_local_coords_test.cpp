/*
 * Checks the inverse element mapping, from a global point to local u and v: hand values on a
 * triangle, a forward map of the result on a quadrilateral, and status 1 for input without an
 * answer.
 */
#include "calc/fe/ele_local_coords.h"

#include <gtest/gtest.h>

namespace quelm::ui {
namespace {

TEST(InterpEleField, LinearTriangleIsInvertedExactly) {
  const float x[3] = {0.0f, 0.02f, 0.0f}, y[3] = {0.0f, 0.0f, 0.01f};
  float u = 9, v = 9;
  // Node 1 is the origin and the legs lie on the axes, so u = 0.005 / 0.02 and v = 0.0025 / 0.01.
  EXPECT_EQ(calc::interp_ele_field(1, 3, x, y, 0.005f, 0.0025f, u, v), 0);
  EXPECT_NEAR(u, 0.25f, 1e-6f);
  EXPECT_NEAR(v, 0.25f, 1e-6f);
  EXPECT_EQ(calc::interp_ele_field(1, 3, x, y, 0.03f, 0.0f, u, v), 0) << "outside: extrapolated";
  EXPECT_NEAR(u, 1.5f, 1e-5f);
}

TEST(InterpEleField, DistortedQuadrilateralConvergesToThePoint) {
  // Bilinear quadrilateral, node 1 at local (1, 1).
  const float x[4] = {0.025f, 0.0f, 0.0f, 0.02f}, y[4] = {0.012f, 0.01f, 0.0f, 0.0f};
  float u, v;
  // u and v are still unset here, so a failure has to stop the test before they are read.
  ASSERT_EQ(calc::interp_ele_field(2, 4, x, y, 0.011f, 0.006f, u, v), 0);
  // Map back and compare.
  const float n[4] = {(1 + u) * (1 + v) / 4, (1 - u) * (1 + v) / 4, (1 - u) * (1 - v) / 4,
                      (1 + u) * (1 - v) / 4};
  float px = 0, py = 0;
  for (int k = 0; k < 4; ++k) {
    px += n[k] * x[k];
    py += n[k] * y[k];
  }
  EXPECT_NEAR(px, 0.011f, 1e-5f);
  EXPECT_NEAR(py, 0.006f, 1e-5f);
}

TEST(InterpEleField, DegenerateElementsFailWithoutAnswer) {
  const float x[3] = {0.0f, 0.01f, 0.02f}, y[3] = {0.0f, 0.0f, 0.0f};  // all on one line
  // Marker values that show a failed call leaves both outputs untouched.
  float u = 7, v = 8;
  EXPECT_EQ(calc::interp_ele_field(1, 3, x, y, 0.01f, 0.0f, u, v), 1);
  EXPECT_EQ(u, 7.0f);
  EXPECT_EQ(v, 8.0f);
  EXPECT_EQ(calc::interp_ele_field(1, 0, x, y, 0.0f, 0.0f, u, v), 1);
  EXPECT_EQ(calc::interp_ele_field(9, 3, x, y, 0.0f, 0.0f, u, v), 1) << "unknown type";
}

}  // namespace
}  // namespace quelm::ui
