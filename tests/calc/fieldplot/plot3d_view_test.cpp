// The model under the 3-D plot: the region's rectangle seen in the kernel's projection about the
// region's centre, the window 3 % larger than the region, the projection off afterwards; the
// needles of the edge quantities upright from height 0 to value times scale, in the colour of
// their sign, with the height offset of the centre.
#include "calc/fieldplot/plot3d_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/fieldplot/field_plot_fixture.h"
#include "grf/grf_state.h"

namespace quelm::calc::plot3d_view_test {
namespace {

class Plot3dView : public test::FieldPlotTest {};

TEST_F(Plot3dView, TheRegionIsSeenInTheProjectionAboutItsCentre) {
  test::unit_square(2);
  // Seen from above (theta = 90 degrees) with phi = 0: x' = y - cy + cx, y' = -(x - cx) + cy.
  draw_region3d(0.0f, kHalfPi, 0.0f, 2.0f, 0.0f, 1.0f);
  const std::vector<std::string> windows = grf::test::logged_calls(calls, "window");
  ASSERT_FALSE(windows.empty());
  const std::vector<float> w = grf::test::logged_numbers(windows.front());
  EXPECT_FLOAT_EQ(w[0], -0.06f);
  EXPECT_FLOAT_EQ(w[1], 2.06f);
  EXPECT_FLOAT_EQ(w[2], -0.03f);
  EXPECT_FLOAT_EQ(w[3], 1.03f);
  // The rectangle is the last line, in colour 8: (2, 1), (0, 1), (0, 0), (2, 0), (2, 1) with
  // the centre (1, 0.5).
  const std::vector<test::Polyline> lines = polylines();
  ASSERT_FALSE(lines.empty());
  const test::Polyline& rect = lines.back();
  EXPECT_EQ(rect.colour, 8);
  const std::vector<test::Pt> want = {{1.5f, -0.5f}, {1.5f, 1.5f}, {0.5f, 1.5f}, {0.5f, -0.5f},
                                      {1.5f, -0.5f}};
  ASSERT_EQ(rect.points.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(rect.points[k].x, want[k].x, 1e-5f) << k;
    EXPECT_NEAR(rect.points[k].y, want[k].y, 1e-5f) << k;
  }
  // The view is plain again.
  EXPECT_FALSE(grf::grf_state().projection);
  EXPECT_TRUE(grf::grf_state().clipping);
}

TEST_F(Plot3dView, NeedlesStandFromHeightZeroToValueTimesScaleInTheColourOfTheirSign) {
  // Seen from the side (theta = 0): x' = (y - cy) + cx, y' = z - z0 + cy.
  const std::vector<float> xs = {0.5f, 0.0f}, ys = {0.0f, 1.0f}, values = {2.0f, -1.0f};
  draw_needles3d(xs, ys, values, 2, 0.0f, 0.0f, {0.0f, 0.0f, 0.5f}, 0.25f, 3, 1);
  const std::vector<test::Polyline> lines = polylines();
  ASSERT_EQ(lines.size(), 2u);
  // The colour of each is set between its foot and its top.
  const std::vector<std::string> colours = grf::test::logged_calls(calls, "color");
  EXPECT_EQ(colours, (std::vector<std::string>{"color 3", "color 1"}));
  ASSERT_EQ(lines[0].points.size(), 2u);
  EXPECT_NEAR(lines[0].points[0].x, 0.0f, 1e-6f);
  EXPECT_NEAR(lines[0].points[0].y, -0.5f, 1e-6f);  // height 0 under the offset 0.5
  EXPECT_NEAR(lines[0].points[1].y, 0.0f, 1e-6f);   // 2 * 0.25 - 0.5
  EXPECT_NEAR(lines[1].points[0].x, 1.0f, 1e-6f);
  EXPECT_NEAR(lines[1].points[1].y, -0.75f, 1e-6f);  // -1 * 0.25 - 0.5
  EXPECT_FALSE(grf::grf_state().projection);
  EXPECT_TRUE(grf::grf_state().clipping);
}

TEST_F(Plot3dView, NothingIsDrawnWhileGraphicsAreOff) {
  grf::view().graphics_on = 0;
  const std::vector<float> one = {1.0f};
  draw_needles3d(one, one, one, 1, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 1.0f, 3, 1);
  draw_region3d(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace quelm::calc::plot3d_view_test
