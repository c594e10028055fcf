/*
 * Derives the model view's zoom window from a box, a rectangle or the history and makes it
 * effective. The fitting and rectangle routines push the current window, overwrite zoom_window in
 * the shared kernel state and call set_zoom_window, which applies it or puts the previous one
 * back. The push has to come first, because a refusal takes one entry off the stack. zoom_area
 * separately remembers an area whose aspect zoom_fit_box and zoom_to_rectangle can keep.
 */
#include "grf/grf_zoom.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "grf/grf_primitives.h"
#include "grf/scratch_segment.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"

namespace quelm::grf {

namespace {

constexpr std::string_view kTooSmall = " Enlargement too small !! ";
constexpr double kMinRelativeExtent = 0.00001;
// Share of a window's extent left free on each side of the picture.
constexpr double kFrameMargin = 0.025 / 1.05;

// An extent that a window can represent: above the relative limit (not NaN either).
bool representable(float lo, float hi) {
  // Bounds 1000 and 1000.01 fail, since 0.01 is below 2000.01 * 1e-5 = 0.02; equal or reversed
  // bounds fail too.
  const double extent = static_cast<double>(hi) - lo;
  return extent > (std::fabs(lo) + std::fabs(hi)) * kMinRelativeExtent && std::isfinite(extent);
}

// Pushes the current zoom window and returns it.
Window push_current() {
  const Window w = grf_state().zoom_window;
  zoom_push(w);
  return w;
}

// The area's height over its width, or its width over its height.
double area_ratio(bool height_over_width) {
  const Window& a = grf_state().zoom_area;
  const double w = static_cast<double>(a[1]) - a[0], h = static_cast<double>(a[3]) - a[2];
  return height_over_width ? h / w : w / h;
}

}  // namespace

// Only xmax moves: with k = 1.5 the area (0, 10, 0, 10) becomes (0, 15, 0, 10), and
// frame_no_margin reverses this.
Window frame_aspect(const Window& area) {
  const double k = view().draw_param.window_aspect;
  return {area[0], static_cast<float>(area[0] + k * (static_cast<double>(area[1]) - area[0])), area[2], area[3]};
}

Window frame_margin(const Window& window) {
  const double a = view().draw_param.window_aspect;
  const double w = static_cast<double>(window[1]) - window[0];
  const double h = static_cast<double>(window[3]) - window[2];
  const double e = w * kFrameMargin, f = h * kFrameMargin;
  const double left = window[0] + e;
  return {static_cast<float>(left), static_cast<float>(left + (w - 2.0 * e) / a),
          static_cast<float>(window[2] + f), static_cast<float>(window[3] - f)};
}

Window frame_no_margin(const Window& window) {
  const double a = view().draw_param.window_aspect;
  const double w = static_cast<double>(window[1]) - window[0];
  return {window[0], static_cast<float>(window[0] + w / a), window[2], window[3]};
}

void zoom_push(const Window& window) {
  GrfState& g = grf_state();
  if (g.zoom_stack_depth >= kZoomDepth) {
    // The rotation brings the oldest entry to the last slot, where the new window overwrites it.
    std::rotate(g.zoom_stack.begin(), g.zoom_stack.begin() + 1, g.zoom_stack.end());
    g.zoom_stack_depth = kZoomDepth;
  } else {
    ++g.zoom_stack_depth;
  }
  g.zoom_stack[static_cast<std::size_t>(g.zoom_stack_depth - 1)] = window;
}

void push_zoom_window(const Window& window, int do_push, int keep) {
  GrfState& g = grf_state();
  if (do_push == 0 || g.zoom_stack_depth < 0) return;
  zoom_push(window);
  if (keep != 0) return;
  // This discards the entry just pushed as well, so just the home window keeps a trace of it: (2,
  // 6, 1, 9) gives (2, 6, 1, 5).
  g.zoom_stack_depth = 0;
  g.home_window = {window[0], window[1], window[2], window[2] + (window[1] - window[0])};
}

void set_zoom_window(const Window& previous, int& status) {
  GrfState& g = grf_state();
  const Window& w = g.zoom_window;
  if (!representable(w[0], w[1]) || !representable(w[2], w[3])) {
    g.zoom_window = previous;
    // Undoes the caller's push; the kernel's window has not been touched yet, so nothing is
    // redrawn.
    g.zoom_stack_depth = std::max(g.zoom_stack_depth - 1, 0);
    status = 1;
    view_hooks().message_ok(kTooSmall);
    return;
  }
  status = 0;
  scratch_segment(0);
  g_window(w[0], w[1], w[2], w[3]);
  scratch_segment(1);
  view_hooks().close_inset_view();
  // A suspended redraw skips only the frame; the kernel window is already set and save_par still
  // runs.
  if (!view().redraw_suspended) view_hooks().draw_view_frame(1);
  view_hooks().save_par();
}

void kernel_window_to_view() {
  const Window& view = grf_state().zoom_window;
  Window current{};
  g_get_window(current[0], current[1], current[2], current[3]);
  if (current != view) g_window(view[0], view[1], view[2], view[3]);
}

void zoom_fit_margins(float x1, float y1, float x2, float y2, int& status) {
  // The status goes in as the flag, so a leftover 1 from an earlier call would suppress the
  // margins.
  status = 0;
  zoom_fit_area(x1, y1, x2, y2, status);
}

void zoom_fit_area(float x1, float y1, float x2, float y2, int& flag_status) {
  double a = x1, b = x2, c = y1, d = y2;
  double w = b - a, h = d - c;
  // A box 10 wide and 4 high at the origin has m = 1 and grows to x -1.5..12, y -1..5. The shorter
  // side is then stretched to 13.5 from the lower left corner, so y ends at 12.5 before
  // frame_aspect widens x.
  const double m = std::max(0.1 * w, 0.15 * h);
  if (flag_status == 0) {
    a -= 1.5 * m;
    b += 2.0 * m;
    c -= m;
    d += m;
    w = b - a;
    h = d - c;
  }
  const Window previous = push_current();
  if (h > w)
    b = a + h;
  else
    d = c + w;
  grf_state().zoom_window = frame_aspect({static_cast<float>(a), static_cast<float>(b),
                                          static_cast<float>(c), static_cast<float>(d)});
  set_zoom_window(previous, flag_status);
}

void zoom_fit_box(float& x1, float& y1, float& x2, float& y2, int keep, int& status) {
  GrfState& g = grf_state();
  const Window previous = push_current();
  const float dx = 0.09f * (x2 - x1), dy = 0.09f * (y2 - y1);
  x1 -= dx;
  x2 += dx;
  y2 += dy;
  y1 -= 4.0f * dy;
  float s = y2 - y1;
  // The height s becomes the side of the square, so keep first raises a box that is wider than
  // high. A box 20 by 10 grows to 23.6 by 14.5; with a last area of ratio 1, s becomes 23.6.
  if (keep != 0 && s < x2 - x1) {
    y2 = static_cast<float>(y1 + (x2 - x1) * area_ratio(true));
    s = y2 - y1;
  }
  // Replaced only now, because area_ratio above still needs the previous area.
  g.zoom_area = {x1, x1 + s, y1, y2};
  x2 = x1 + s;
  g.zoom_window = frame_aspect(g.zoom_area);
  set_zoom_window(previous, status);
}

void zoom_to_rectangle(float& x1, float& y1, float& x2, float& y2, int keep, int& status) {
  GrfState& g = grf_state();
  const Window previous = push_current();
  // The longer side stays and sets the other: 8 by 2 with a last area twice as wide as high
  // becomes 8 by 4. Equal sides stay as given.
  if (keep != 0) {
    if (x2 - x1 > y2 - y1)
      y2 = static_cast<float>(y1 + (x2 - x1) * area_ratio(true));
    else if (x2 - x1 < y2 - y1)
      x2 = static_cast<float>(x1 + (y2 - y1) * area_ratio(false));
  }
  g.zoom_area = {x1, x2, y1, y2};
  g.zoom_window = frame_aspect(g.zoom_area);
  set_zoom_window(previous, status);
}

// Leaves zoom_area alone, so a later keep still uses the earlier aspect.
void zoom_push_area(float x1, float y1, float x2, float y2, int& status) {
  const Window previous = push_current();
  grf_state().zoom_window = frame_aspect({x1, x2, y1, y2});
  set_zoom_window(previous, status);
}

void zoom_set_area(float x1, float y1, float x2, float y2, int& status) {
  const Window previous = push_current();
  // Sorting the corners lets the two points come in either order.
  grf_state().zoom_window = {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
  set_zoom_window(previous, status);
}

void zoom_back(int& status) {
  GrfState& g = grf_state();
  const Window remembered = g.zoom_window;
  // The newest entry is read before the depth drops: at depth 3 it is slot 2, and depth 2 remains.
  if (g.zoom_stack_depth >= 1) g.zoom_window = g.zoom_stack[static_cast<std::size_t>(g.zoom_stack_depth - 1)];
  g.zoom_stack_depth = std::max(g.zoom_stack_depth - 1, 0);
  set_zoom_window(remembered, status);
}

}  // namespace quelm::grf
