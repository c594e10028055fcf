// The model-view window of a bounding box: margin, rounding of the bounds, square extent, the
// aspect of the graphics window, redraws and the zoom history.
#include "model/geometry/window_extent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "msk/mask_library.h"

namespace quelm::model::window_extent_test {
namespace {

// Counts the redraws of the model view and keeps the refusal messages.
class CountingHooks : public grf::ViewHooks {
 public:
  CountingHooks(int& redraws, std::vector<std::string>& messages)
      : redraws_(redraws), messages_(messages) {}
  void draw_view_frame(int) override { ++redraws_; }
  void message_ok(std::string_view text) override { messages_.emplace_back(text); }

 private:
  int& redraws_;
  std::vector<std::string>& messages_;
};

class WindowFromBox : public testing::Test {
 protected:
  void SetUp() override {
    grf::install_view_hooks(std::make_unique<CountingHooks>(redraws, messages));
  }
  static grf::Window zoom() { return grf::grf_state().zoom_window; }
  static grf::Window requested() { return grf::view().draw_param.prev_window; }
  // Some earlier windows on the zoom history.
  static void fill_zoom_history() {
    grf::GrfState& g = grf::grf_state();
    g.zoom_stack_depth = 3;
  }
  int redraws = 0;
  std::vector<std::string> messages;
};

void expect_window(const grf::Window& w, const grf::Window& expected) {
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(w[i], expected[i], 1e-7f) << "bound " << i;
}

TEST_F(WindowFromBox, MarginRoundedBoundsSquareExtentAndAspect) {
  fill_zoom_history();
  const float aspect = grf::view().draw_param.window_aspect;
  EXPECT_EQ(set_window_extent(-0.0553f, 0.0f, 0.0553f, 0.05f, 0), 0);
  // Margin 11.06 mm; -66.36 -> -67, 66.36 -> 66, -11.06 -> -12, 61.06 -> 61; the width of
  // 133 mm exceeds the height, so the top becomes -12 + 133.
  const grf::Window box{-0.067f, 0.066f, -0.012f, 0.121f};
  expect_window(requested(), box);
  // The window set is the box stretched to the aspect of the graphics window.
  expect_window(zoom(), {-0.067f, -0.067f + aspect * 0.133f, -0.012f, 0.121f});
  EXPECT_EQ(grf::grf_state().zoom_stack_depth, 0);
  EXPECT_EQ(redraws, 1);
}

TEST_F(WindowFromBox, ATallBoxIsWidenedToTheRight) {
  EXPECT_EQ(set_window_extent(0.0f, 0.0f, 0.01f, 0.08f, 0), 0);
  // Margin max(1, 4) mm: x -4 -> -5, 14 -> 14; y -4 -> -5, 84 -> 84; the height of 89 mm
  // exceeds the width, so the right bound becomes -5 + 89.
  expect_window(requested(), {-0.005f, 0.084f, -0.005f, 0.084f});
}

TEST(WindowBound, RoundedOutwardByMagnitude) {
  struct Case {
    float v;
    bool lower;
    float expected;
  } cases[] = {
      {1.0f, true, 1.0f},       {1.0f, false, 1.0f},      {-1.0f, true, -1.0f},
      {0.4f, false, 0.4f},      {10.005f, true, 9.0f},    {10.005f, false, 11.0f},
      {-3.2f, true, -4.0f},     {10.02f, true, 9.0f},     {10.02f, false, 10.0f},
      {66.36f, false, 66.0f},   {-66.36f, true, -67.0f},  {123.4f, true, 110.0f},
      {123.4f, false, 120.0f},  {1000.2f, true, 900.0f},  {5432.0f, false, 5400.0f},
      {5432.0f, true, 5300.0f}, {12345.6f, true, 12346.0f}, {99999.0f, false, 99999.0f},
  };
  for (const Case& c : cases) {
    float v = c.v;
    EXPECT_TRUE(round_window_bound(v, c.lower)) << c.v;
    EXPECT_FLOAT_EQ(v, c.expected) << c.v << (c.lower ? " lower" : " upper");
  }
  for (float v : {100000.0f, -100000.0f, 1e23f}) {
    float w = v;
    EXPECT_FALSE(round_window_bound(w, false)) << v;
  }
}

TEST_F(WindowFromBox, TheSameBoxTwiceRedrawsOnlyOnceUnlessAsked) {
  struct Case {
    int second_flag, redraws;
  } cases[] = {{0, 1}, {1, 2}};
  for (const Case& c : cases) {
    redraws = 0;
    set_window_extent(0.0f, 0.0f, 0.05f, 0.05f, 1);
    set_window_extent(0.0f, 0.0f, 0.05f, 0.05f, 1);  // a first window of its own
    redraws = 0;
    set_window_extent(0.01f, 0.0f, 0.06f, 0.05f, 0);
    set_window_extent(0.01f, 0.0f, 0.06f, 0.05f, c.second_flag);
    EXPECT_EQ(redraws, c.redraws) << c.second_flag;
  }
}

TEST_F(WindowFromBox, RefusedWindowsLeaveBothWindowsAndAnEmptyHistory) {
  set_window_extent(0.0f, 0.0f, 0.05f, 0.05f, 1);
  const grf::Window zoom_before = zoom(), requested_before = requested();
  struct Case {
    float xmin, ymin, xmax, ymax;
    bool message;  // refused by the zoom (too small) rather than by the range of the bounds
  } cases[] = {
      {0.0f, 0.0f, 100.0f, 1.0f, false},   // 110,000 mm
      {1e20f, 1e20f, -1e20f, -1e20f, false},  // a box that took no point
      {50.0f, 50.0f, 50.0f, 50.0f, true},  // one point far out: no extent after rounding
  };
  for (const Case& c : cases) {
    messages.clear();
    redraws = 0;
    fill_zoom_history();
    EXPECT_EQ(set_window_extent(c.xmin, c.ymin, c.xmax, c.ymax, 1), 1) << c.xmin;
    expect_window(zoom(), zoom_before);
    expect_window(requested(), requested_before);
    EXPECT_EQ(grf::grf_state().zoom_stack_depth, 0);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(messages, c.message ? std::vector<std::string>{" Enlargement too small !! "}
                                  : std::vector<std::string>{});
  }
}

TEST_F(WindowFromBox, ABatchRunRecordsTheWindowButLeavesTheKernelsAndRedrawsNothing) {
  msk::msk_set_mode(msk::kRunBatch);
  const grf::Window kernel = grf::grf_state().window;
  EXPECT_EQ(set_window_extent(-0.0553f, 0.0f, 0.0553f, 0.05f, 1), 0);
  expect_window(requested(), {-0.067f, 0.066f, -0.012f, 0.121f});
  EXPECT_EQ(zoom(), grf::frame_aspect(requested()));
  EXPECT_EQ(grf::grf_state().window, kernel);
  EXPECT_EQ(redraws, 0);
  // A window too small to show is refused as on the screen.
  const grf::Window before = zoom();
  EXPECT_EQ(set_window_extent(50.0f, 50.0f, 50.0f, 50.0f, 1), 1);
  EXPECT_EQ(zoom(), before);
  EXPECT_EQ(messages, std::vector<std::string>{" Enlargement too small !! "});
}

TEST_F(WindowFromBox, ARedrawAfterAResizeDerivesTheSameWindowFromTheRequest) {
  set_window_extent(-0.0553f, 0.0f, 0.0553f, 0.05f, 1);
  // What the graphics window does on a redraw: the request stretched to its aspect.
  EXPECT_EQ(grf::frame_aspect(requested()), zoom());
}

}  // namespace
}  // namespace quelm::model::window_extent_test
