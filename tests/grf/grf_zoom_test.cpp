// Zoom windows: fitting, refusing windows too small, and the history of 100 windows.
#include "grf/grf_zoom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"

namespace quelm::grf {
namespace {

// Runs the zoom calls on the kernel fixture with a picture created and a window aspect of 1.5, the
// factor behind the right edges expected below.
class Zoom : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    g_create_picture("QUELM-DC");
    view().draw_param.window_aspect = 1.5f;
  }
};

// The left, bottom and top edges stay and the width is multiplied by 1.5: in the second case 4
// becomes 6, so the right edge moves from 2 to -2 + 6 = 4.
TEST_F(Zoom, FrameAspectStretchesTheWidthToTheWindowsAspect) {
  EXPECT_EQ(frame_aspect({0.0f, 10.0f, 0.0f, 10.0f}), (Window{0.0f, 15.0f, 0.0f, 10.0f}));
  EXPECT_EQ(frame_aspect({-2.0f, 2.0f, 1.0f, 3.0f}), (Window{-2.0f, 4.0f, 1.0f, 3.0f}));
}

TEST_F(Zoom, FitAreaWithMargins) {
  int flag = 0;
  zoom_fit_area(0, 0, 10, 2, flag);
  EXPECT_EQ(flag, 0);
  const Window& w = grf_state().zoom_window;
  // With its margins the area is a square of side 13.5 from (-1.5, -1); the aspect widens it to
  // 20.25, which puts the right edge at 18.75.
  EXPECT_FLOAT_EQ(w[0], -1.5f);
  EXPECT_FLOAT_EQ(w[1], -1.5f + 13.5f * 1.5f);
  EXPECT_FLOAT_EQ(w[2], -1.0f);
  EXPECT_FLOAT_EQ(w[3], 12.5f);
  EXPECT_EQ(grf_state().window, w);  // set on the kernel
  EXPECT_EQ(grf_state().zoom_stack_depth, 1);
  EXPECT_EQ(get_scratch_flag(), 1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(Zoom, ZeroBoxIsRefused) {
  const Window before = grf_state().zoom_window;
  int status = -1;
  zoom_push_area(1000, 1000, 1000, 1000, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(messages, std::vector<std::string>{" Enlargement too small !! "});
  EXPECT_EQ(grf_state().zoom_window, before);
  EXPECT_EQ(grf_state().zoom_stack_depth, 0);
}

TEST_F(Zoom, FitBoxGrowsTheBoxAndSquaresTheArea) {
  float x1 = 0, y1 = 0, x2 = 10, y2 = 10;
  int status = -1;
  zoom_fit_box(x1, y1, x2, y2, 0, status);
  EXPECT_EQ(status, 0);
  // Both sides of the grown box measure 14.5: 13.6 + 0.9 across and 10.9 + 3.6 up.
  EXPECT_FLOAT_EQ(x1, -0.9f);
  EXPECT_FLOAT_EQ(y1, -3.6f);
  EXPECT_FLOAT_EQ(x2, 13.6f);
  EXPECT_FLOAT_EQ(y2, 10.9f);
  const Window& a = grf_state().zoom_area;
  EXPECT_FLOAT_EQ(a[1] - a[0], 14.5f);
}

TEST_F(Zoom, HundredAndFirstPushDropsTheOldest) {
  int status = 0;
  // Push k leaves a window with its top edge at k, so element 3 tells below which entry came back.
  for (int k = 1; k <= 101; ++k) zoom_push_area(0, 0, static_cast<float>(k), static_cast<float>(k), status);
  EXPECT_EQ(grf_state().zoom_stack_depth, 100);
  // The newest entry is the window before the 101st push, the oldest the one after the first.
  for (int k = 100; k >= 1; --k) {
    zoom_back(status);
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(grf_state().zoom_window[3], static_cast<float>(k)) << k;
  }
  EXPECT_EQ(grf_state().zoom_stack_depth, 0);
  // Going back on an empty history still reports 0 and keeps the current window.
  zoom_back(status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(grf_state().zoom_window[3], 1.0f);
}

}  // namespace
}  // namespace quelm::grf
