// The point spacing of an entered path from the mesh: the element of the shortest node
// distance among the non-magnetic ones, the larger of that distance and 2/3 of its longest.
#include "ui/templates/path_point_spacing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db_test_helpers.h"
#include "ui/polyline_input.h"

namespace quelm::ui {
namespace path_point_spacing_test {
namespace {

using model::test::add_element;
using model::test::add_node;
using model::test::add_se;

constexpr float kMm = 0.001f;

// A w x h rectangle at (x0, 0) of relative reluctivity nu: one quadrilateral, or its eight-node
// form.
void add_rect(float x0, float w, float h, float nu, bool second_order) {
  const int se = add_se();
  const int a = add_node(x0, 0), b = add_node(x0 + w, 0), c = add_node(x0 + w, h),
            d = add_node(x0, h);
  if (!second_order) {
    add_element(2, se, {a, b, c, d}, nu);
    return;
  }
  const int ab = add_node(x0 + w / 2, 0), bc = add_node(x0 + w, h / 2),
            cd = add_node(x0 + w / 2, h), da = add_node(x0, h / 2);
  add_element(4, se, {a, ab, b, bc, c, cd, d, da}, nu);
}

class PathPointSpacing : public ::testing::Test {
 protected:
  void SetUp() override { reset_state(); }
};

TEST_F(PathPointSpacing, TheFinestAirElementSetsTheSpacing) {
  struct Case {
    const char* what;
    float w, h;
    bool second_order;
    float expected;
  } cases[] = {
      {"1 x 3 mm", 1 * kMm, 3 * kMm, false, 2 * kMm},
      {"1 x 3 mm, second order", 1 * kMm, 3 * kMm, true, 2 * kMm},
      {"1 x 1.2 mm", 1 * kMm, 1.2f * kMm, false, 1 * kMm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    control().coord_system = kCoordPolar;
    add_rect(0.0f, c.w, c.h, 1.0f, c.second_order);
    // A coarser air element after it, of first order, and finer iron that does not count.
    add_rect(0.01f, 5 * kMm, 5 * kMm, 1.0f, false);
    add_rect(0.02f, 0.1f * kMm, 0.1f * kMm, 0.001f, false);
    EXPECT_NEAR(set_path_point_spacing(), c.expected, 1e-7f);
    EXPECT_NEAR(polyline_input().poly_step, c.expected, 1e-7f);
    EXPECT_EQ(control().coord_system, kCoordPolar);
  }
}

TEST_F(PathPointSpacing, AnEquilateralTriangleOfOneMillimetre) {
  const int se = add_se();
  add_element(1, se, {add_node(0, 0), add_node(kMm, 0), add_node(kMm / 2, kMm * std::sqrt(3.0f) / 2)});
  EXPECT_NEAR(set_path_point_spacing(), kMm, 1e-7f);
}

TEST_F(PathPointSpacing, NoAirElementLeavesNoSubdivision) {
  polyline_input().poly_step = 0.5f;
  add_rect(0.0f, kMm, kMm, 0.0005f, false);
  EXPECT_EQ(set_path_point_spacing(), 0.0f);
  EXPECT_EQ(polyline_input().poly_step, 0.0f);
}

}  // namespace
}  // namespace path_point_spacing_test
}  // namespace quelm::ui
