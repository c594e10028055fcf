// The drawing windows of the templates: a ring sector with the existing chains, and a cell
// with its shifted copies.
#include "model/templates/template_window.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "model/chains/ndchn_store.h"
#include "model/geometry/window_extent.h"

namespace quelm::model::template_window_test {
namespace {

grf::Window zoom() { return grf::grf_state().zoom_window; }

// The window that set_window_extent makes of the box, from the default state.
grf::Window window_of(float xmin, float ymin, float xmax, float ymax) {
  reset_state();
  set_window_extent(xmin, ymin, xmax, ymax, 1);
  return zoom();
}

TEST(WindowSector, FramesTheGeneratedPitchesTheChainsAndRoomBelow) {
  struct Case {
    int total, generated;
    float start_deg;
    bool with_chain;  // a chain from (0.3, 0.2) to (0.3, 0.25) in the model
    std::array<float, 4> box;  // xmin, ymin, xmax, ymax before the room below
  } cases[] = {
      // One quarter: the arc sampled at 0, 45 and 90 degrees on both radii.
      {4, 1, 0.0f, false, {0.0f, 0.0f, 0.1f, 0.1f}},
      // More generated than the circle has: the full circle.
      {4, 9, 0.0f, false, {-0.1f, -0.1f, 0.1f, 0.1f}},
      // Half a circle from 90 degrees: the left half.
      {2, 1, 90.0f, false, {-0.1f, -0.1f, 0.0f, 0.1f}},
      // The chains of the model join the box.
      {4, 1, 0.0f, true, {0.0f, 0.0f, 0.3f, 0.25f}},
  };
  for (const Case& c : cases) {
    const float ymin = c.box[1] - 0.15f * (c.box[3] - c.box[1]);
    const grf::Window expected = window_of(c.box[0], ymin, c.box[2], c.box[3]);
    reset_state();
    if (c.with_chain) {
      control().ndchn_with_nodes = 1;
      std::array<float, 2> x{0.3f, 0.3f}, y{0.2f, 0.25f};
      int status = 0;
      store_ndchn_geom(x, y, 2, 0, 8, status);
    }
    set_window_sector(c.total, c.generated, c.start_deg * 3.1415927f / 180.0f, 0.05f, 0.1f);
    EXPECT_EQ(zoom(), expected) << c.total << " " << c.generated << " " << c.with_chain;
  }
}

TEST(WindowShifted, FramesTheCellAndItsCopies) {
  struct Case {
    std::vector<float> x, y;
    int count;
    std::array<float, 4> box;  // xmin, ymin, xmax, ymax
  } cases[] = {
      // One cell: the points themselves.
      {{0.0f, 0.01f, 0.01f}, {0.0f, 0.0f, 0.02f}, 1, {0.0f, 0.0f, 0.01f, 0.02f}},
      // Three cells, shifted by the step from the first point to the second.
      {{0.0f, 0.01f, 0.01f}, {0.0f, 0.0f, 0.02f}, 3, {0.0f, 0.0f, 0.03f, 0.02f}},
      // A step along y shifts the copies along y.
      {{0.0f, 0.0f, 0.01f}, {0.0f, 0.01f, 0.0f}, 3, {0.0f, 0.0f, 0.01f, 0.03f}},
  };
  for (const Case& c : cases) {
    const grf::Window expected = window_of(c.box[0], c.box[1], c.box[2], c.box[3]);
    reset_state();
    set_window_shifted(static_cast<int>(c.x.size()), c.x.data(), c.y.data(), c.count);
    EXPECT_EQ(zoom(), expected) << c.count;
  }
}

TEST(WindowShifted, NoPointsOrOnePointAlone) {
  const grf::Window one_point = window_of(0.02f, 0.01f, 0.02f, 0.01f);
  reset_state();
  set_window_extent(0.0f, 0.0f, 0.05f, 0.05f, 1);
  const grf::Window before = zoom();
  // No points: the inverted start box goes on and is refused.
  set_window_shifted(0, nullptr, nullptr, 3);
  EXPECT_EQ(zoom(), before);
  EXPECT_EQ(grf::grf_state().zoom_stack_depth, 0);
  // A single point has no step: its copies stay on it (and nothing past it is read).
  const float x[] = {0.02f}, y[] = {0.01f};
  set_window_shifted(1, x, y, 4);
  EXPECT_EQ(zoom(), one_point);
}

}  // namespace
}  // namespace quelm::model::template_window_test
