#include "model/geometry/window_extent.h"

#include <cmath>
#include <string_view>

#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_line.h"
#include "msk/mask_library.h"

namespace quelm::model {

namespace {
constexpr std::string_view kTooSmall = " Enlargement too small !! ";

// What set_zoom_window accepts: both extents finite and above 1e-5 of their bounds' magnitudes.
bool window_representable(const grf::Window& w) {
  const auto extent_ok = [](float lo, float hi) {
    const double extent = static_cast<double>(hi) - lo;
    return std::isfinite(extent) && extent > (std::fabs(lo) + std::fabs(hi)) * 1e-5;
  };
  return extent_ok(w[0], w[1]) && extent_ok(w[2], w[3]);
}
}  // namespace

void WindowBox::add(float x, float y) {
  xmin = std::fmin(xmin, x);
  ymin = std::fmin(ymin, y);
  xmax = std::fmax(xmax, x);
  ymax = std::fmax(ymax, y);
}

int WindowBox::frame(int redraw) const { return set_window_extent(xmin, ymin, xmax, ymax, redraw); }

bool round_window_bound(float& v, bool lower) {
  const float a = std::fabs(v);
  if (!(a < 100000.0f)) return false;
  if (a <= 1.0f) return true;
  if (a <= 10.01f) {
    v = static_cast<float>(nint(v) + (lower ? -1 : 1));
  } else if (a <= 100.1f) {
    v = static_cast<float>(nint(v) - (lower ? 1 : 0));
  } else if (a <= 1000.1f) {
    v = static_cast<float>(10 * nint(v / 10.0f) - (lower ? 10 : 0));
  } else if (a <= 10000.0f) {
    v = static_cast<float>(100 * (nint(v / 100.0f) - (lower ? 1 : 0)));
  } else {
    v = static_cast<float>(nint(v));
  }
  return true;
}

int set_window_extent(float xmin, float ymin, float xmax, float ymax, int redraw) {
  grf::GrfState& g = grf::grf_state();
  grf::Window& requested = grf::view().draw_param.prev_window;
  g.zoom_stack_depth = 0;
  const float t = std::fmax(0.1f * (xmax - xmin), 0.05f * (ymax - ymin));
  // xmin, xmax, ymin, ymax in millimetres.
  float box[4] = {(xmin - t) * 1000.0f, (xmax + t) * 1000.0f, (ymin - t) * 1000.0f,
                  (ymax + t) * 1000.0f};
  for (int i = 0; i < 4; ++i) {
    if (!round_window_bound(box[i], i % 2 == 0)) return 1;
  }
  const float width = box[1] - box[0], height = box[3] - box[2];
  if (height > width) {
    box[1] = box[0] + height;
  } else {
    box[3] = box[2] + width;
  }
  const grf::Window entry = g.zoom_window, entry_requested = requested;
  requested = {box[0] / 1000.0f, box[1] / 1000.0f, box[2] / 1000.0f, box[3] / 1000.0f};
  // The request keeps the unstretched box: a redraw after a resize stretches it to the new
  // aspect, which would widen a stretched window a second time.
  g.zoom_window = grf::frame_aspect(requested);
  if (g.zoom_window == entry && redraw == 0) return 0;
  int status = 0;
  if (msk::msk_get_mode() == msk::kRunBatch) {
    // No graphics window: nothing to redraw, and the kernel keeps its window, on which the
    // field evaluations near the origin measure their distances - a script run gives the same
    // results whatever it framed. Windows too small to show are refused all the same.
    if (!window_representable(g.zoom_window)) {
      g.zoom_window = entry;
      status = 1;
      grf::view_hooks().message_ok(kTooSmall);
    }
  } else {
    grf::set_zoom_window(entry, status);
  }
  g.zoom_stack_depth = 0;
  if (status != 0) {
    requested = entry_requested;
    return 1;
  }
  return 0;
}

}  // namespace quelm::model
