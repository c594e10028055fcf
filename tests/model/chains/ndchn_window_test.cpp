/*
 * Checks how the drawing window is derived from a box, from the node chains in the model, and how
 * the extent of the chains' start nodes is recorded. The chain tests do not repeat the margin and
 * rounding arithmetic: window_of runs set_window_extent on the scaled box they expect, and the
 * result is compared with the window the routine under test leaves in grf_state().
 */
#include "model/chains/ndchn_window.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/program_state.h"
#include "base/control_state.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/view_state.h"
#include "model/db_test_helpers.h"
#include "model/chains/ndchn_state.h"
#include "model/geometry/window_extent.h"

namespace quelm::model {
namespace {

using test::add_chain;
using test::add_node;

// The window that set_window_extent makes of the box, in a fresh state.
grf::Window window_of(float xmin, float ymin, float xmax, float ymax, int redraw) {
  // The current window is saved and put back, so working out the expected value does not itself
  // set the window that the test then inspects.
  grf::Window keep = grf::grf_state().zoom_window;
  set_window_extent(xmin, ymin, xmax, ymax, redraw);
  grf::Window w = grf::grf_state().zoom_window;
  grf::grf_state().zoom_window = keep;
  return w;
}

TEST(WindowExtent, AddsAMarginRoundsAndSquares) {
  EXPECT_EQ(set_window_extent(0.0f, 0.0f, 0.1f, 0.05f, 1), 0);
  // A reference to the live state, so the last check of this test sees whether the refused call
  // changed it.
  const grf::Window& w = grf::view().draw_param.prev_window;
  // Margin 10 mm: -10 .. 110 by -10 .. 60 mm, rounded -11 .. 110 and -11 .. 60, made square.
  EXPECT_FLOAT_EQ(w[0], -0.011f);
  EXPECT_FLOAT_EQ(w[1], 0.110f);
  EXPECT_FLOAT_EQ(w[2], -0.011f);
  EXPECT_FLOAT_EQ(w[3], 0.110f);
  // The window set is that square stretched to the graphics window's aspect.
  const grf::Window set = grf::grf_state().zoom_window;
  EXPECT_EQ(set, grf::frame_aspect(w));
  // The margin is a tenth of the larger side, here 20 m. The return value 1 means refused, and
  // both windows must keep their earlier values.
  EXPECT_EQ(set_window_extent(0.0f, 0.0f, 200.0f, 1.0f, 1), 1);  // 220 m reaches 100,000 mm
  EXPECT_EQ(grf::grf_state().zoom_window, set);
  EXPECT_FLOAT_EQ(w[1], 0.110f);
}

TEST(WindowOfChains, WidensTheUpperBoundsByThirtyPercent) {
  add_chain(add_node(0.0f, 0.0f), add_node(0.1f, 0.05f));
  grf::Window expected = window_of(0.0f, 0.0f, 0.13f, 0.065f, 1);
  set_window_ndchn(1);
  EXPECT_EQ(grf::grf_state().zoom_window, expected);
}

TEST(WindowOfChains, WithoutChainsTheWindowStays) {
  grf::Window before = grf::grf_state().zoom_window;
  set_window_ndchn(1);
  set_window_ndchn(0);
  EXPECT_EQ(grf::grf_state().zoom_window, before);
}

TEST(ExtentCheck, ScalesTheBoxAndReportsNegativeRadiiInRz) {
  // Without chains the result is 0, yet the current window is still handed out through the
  // argument.
  grf::Window old{};
  EXPECT_EQ(chk_ndchn_extent(old), 0);
  EXPECT_EQ(old, grf::grf_state().zoom_window);

  add_chain(add_node(0.1f, 0.2f), add_node(0.3f, 0.5f));
  // Lower bounds are multiplied by 0.98 and upper bounds by 1.02: 0.1 becomes 0.098 and 0.5
  // becomes 0.51.
  grf::Window expected = window_of(0.098f, 0.196f, 0.306f, 0.51f, 0);
  EXPECT_EQ(chk_ndchn_extent(old), 1);
  EXPECT_EQ(grf::grf_state().zoom_window, expected);

  quelm::reset_state();
  control().coord_system = kCoordRz;
  add_chain(add_node(-0.1f, 0.2f), add_node(0.3f, 0.5f));
  expected = window_of(-0.098f, 0.196f, 0.306f, 0.51f, 0);
  // The negative radius is only reported: the call still returns 1 and sets the window.
  testing::internal::CaptureStderr();
  EXPECT_EQ(chk_ndchn_extent(old), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("r-value in r/z-system negative"),
            std::string::npos);
  EXPECT_EQ(grf::grf_state().zoom_window, expected);
}

TEST(ChainExtent, SizeStepAndAngleRangeOfTheStartNodes) {
  NdchnExtent& e = ndchn_state().extent;
  // Values that the routine would not produce here, so a field it leaves untouched can be told
  // from one it sets.
  e = {5.0f, 7.0f, 9.0f};
  int a = add_node(1.0f, 0.0f), b = add_node(0.0f, 1.0f);
  add_chain(a, b);
  set_ndchn_extent();
  EXPECT_EQ(e.size_step, 0.0f);
  EXPECT_EQ(e.angle_hi, 9.0f);  // one chain: only the size step
  // The second chain runs back, which makes the start nodes (1, 0) and (0, 1): their distance is
  // the square root of 2, of which the step is one hundredth, and their angles are 0 and a quarter
  // turn.
  add_chain(b, a);
  set_ndchn_extent();
  EXPECT_FLOAT_EQ(e.size_step, 0.01f * std::sqrt(2.0f));
  EXPECT_EQ(e.angle_lo, 0.0f);
  EXPECT_FLOAT_EQ(e.angle_hi, 1.5707964f);
}

}  // namespace
}  // namespace quelm::model
