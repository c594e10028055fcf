// The axes with their labels, the titles and the legend of the diagram are not drawn yet: the
// diagram is its frame and the curve.
#include "model/diagram/curve_plot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "grf/grf_primitives.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace {

constexpr int kMaxCurvePoints = 15000;
constexpr int kThickLine = 17600;
constexpr int kFrameLine = 16600;
constexpr int kWhite = 7, kBlack = 8;

struct Layout {
  int code;
  std::array<float, 4> viewport;
};

// Sub-areas of the window (viewport x from, x to, y from, y to); any other code: the whole area.
constexpr Layout kLayouts[] = {
    {1, {-0.9f, 0.0f, 0.1f, 1.0f}},     {2, {0.05f, 0.95f, 0.1f, 1.0f}},
    {3, {-0.9f, 0.0f, -0.8f, 0.1f}},    {4, {0.05f, 0.95f, -0.8f, 0.1f}},
    {6, {-0.96f, 0.34f, -0.42f, 0.85f}}, {7, {0.35f, 1.6f, -0.42f, 0.85f}},
    {8, {0.5f, 1.4f, 0.1f, 1.0f}},      {9, {0.5f, 1.4f, 0.2f, 1.0f}},
    {10, {-1.06f, -0.31f, 0.46f, 0.92f}}, {15, {-0.3f, 0.15f, 0.46f, 0.92f}},
    {14, {0.15f, 0.6f, 0.46f, 0.92f}},  {13, {0.6f, 1.1f, 0.46f, 0.92f}},
    {101, {0.6f, 1.1f, 0.46f, 0.92f}},  {12, {1.1f, 1.6f, 0.46f, 0.92f}},
    {102, {1.1f, 1.6f, 0.46f, 0.92f}},  {11, {1.6f, 2.1f, 0.46f, 0.92f}},
    {103, {1.6f, 2.1f, 0.46f, 0.92f}},  {25, {-0.3f, 0.15f, 0.0f, 0.46f}},
    {24, {0.15f, 0.6f, 0.0f, 0.46f}},   {23, {0.6f, 1.1f, 0.0f, 0.46f}},
    {111, {0.6f, 1.1f, 0.0f, 0.46f}},   {22, {1.1f, 1.6f, 0.0f, 0.46f}},
    {112, {1.1f, 1.6f, 0.0f, 0.46f}},   {21, {1.6f, 2.1f, 0.0f, 0.46f}},
    {113, {1.6f, 2.1f, 0.0f, 0.46f}},   {33, {0.6f, 1.1f, -0.46f, 0.0f}},
    {121, {0.6f, 1.1f, -0.46f, 0.0f}},  {32, {1.1f, 1.6f, -0.46f, 0.0f}},
    {122, {1.1f, 1.6f, -0.46f, 0.0f}},  {31, {1.6f, 2.1f, -0.46f, 0.0f}},
    {123, {1.6f, 2.1f, -0.46f, 0.0f}},  {41, {1.4f, 2.1f, 0.45f, 0.97f}},
    {42, {0.88f, 1.58f, 0.45f, 0.97f}}, {51, {1.1f, 2.1f, 0.0f, 0.97f}},
};

void set_view(float x0, float x1, float y0, float y1) {
  grf::g_window(x0, x1, y0, y1);
  grf::g_viewport(x0, x1, y0, y1);
}

void data_range(std::span<const float> v, int first, int last, float& low, float& high) {
  const auto [lo, hi] = std::minmax_element(v.begin() + first - 1, v.begin() + last);
  low = *lo;
  high = *hi;
}

// Clears the window to white (the area right of the diagrams included).
void clear_window(int layout) {
  const float right = std::abs(layout) <= 4 ? 1.2f : 1.5f;
  set_view(-1.0f, right, -1.0f, 1.0f);
  grf::g_polygattr(1, 1, kWhite, kWhite);
  const float xs[] = {-1.0f, right, right, -1.0f};
  const float ys[] = {-1.0f, -1.0f, 1.0f, 1.0f};
  grf::g_fill_polygone(xs, ys, 4);
  grf::g_flush();
}

void draw_frame(const CurvePlot& p) {
  grf::g_lwidth(kFrameLine);
  grf::g_move(p.frame_left, p.frame_bottom);
  grf::g_draw(p.frame_right, p.frame_bottom);
  grf::g_draw(p.frame_right, p.frame_top);
  grf::g_draw(p.frame_left, p.frame_top);
  grf::g_draw(p.frame_left, p.frame_bottom);
}

// The points first..last scaled from the ranges into the frame, as a polyline or as markers.
void draw_curve_marked(const CurvePlot& p, float xl, float xh, float yl, float yh, int colour) {
  const float w = p.frame_right - p.frame_left, h = p.frame_top - p.frame_bottom;
  const float sx = xh - xl < 1e-10f ? 0.0f : w / (xh - xl);
  const float sy = yh - yl < 1e-10f ? 0.0f : h / (yh - yl);
  const int last = std::min(p.last, kMaxCurvePoints);
  if (last < p.first) return;
  auto at = [&](int k, float& x, float& y) {
    x = p.frame_left + (p.x[static_cast<std::size_t>(k - 1)] - xl) * sx;
    y = p.frame_bottom + (p.y[static_cast<std::size_t>(k - 1)] - yl) * sy;
  };
  float x = 0, y = 0;
  grf::g_color(colour);
  grf::g_lwidth(0);
  at(p.first, x, y);
  if (p.marker > 0) {
    grf::g_marker_symbol(p.marker);
    grf::g_marker(x, y);
  }
  grf::g_move(x, y);
  for (int k = p.first + 1; k <= last; ++k) {
    at(k, x, y);
    if (p.point_mode == 0) {
      grf::g_lwidth(kThickLine);
      grf::g_draw(x, y);
      grf::g_lwidth(0);
    } else {
      grf::g_move(x, y);
    }
    if (p.marker > 0) grf::g_marker(x, y);
  }
  grf::g_flush();
}

}  // namespace

void plot_curves(CurvePlot& p) {
  const grf::ViewState& view = grf::view();
  if (view.graphics_on == 0 || p.last <= 1 || p.last <= p.first) return;
  float window[4], viewport[4];
  grf::g_get_window(window[0], window[1], window[2], window[3]);
  grf::g_get_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  set_view(-1.0f, 1.0f, -1.0f, 1.0f);

  int colour = p.colour == kWhite ? 1 : p.colour;
  if (colour == view.background_colour) colour = kBlack;
  if (p.layout <= 0) clear_window(p.layout);
  const int frame_colour = view.background_colour == kWhite ? kBlack : kWhite;
  set_view(-1.0f, 1.0f, -1.0f, 1.0f);

  if (p.range_mode == kRangesGivenY || p.range_mode == kRangesFromData)
    data_range(p.x, p.first, p.last, p.xmin, p.xmax);
  if (p.range_mode == kRangesGivenX || p.range_mode == kRangesFromData)
    data_range(p.y, p.first, p.last, p.ymin, p.ymax);
  const bool empty = p.range_mode == kRangesGivenX && std::abs(p.ymax) < 1e-12f &&
                     std::abs(p.ymin) < 1e-12f;
  if (!empty) {
    float ylow = p.ymin, yhigh = p.ymax;
    if (std::abs(ylow) < 0.01f * std::abs(yhigh)) {
      ylow = 0.0f;
    } else if (std::abs(yhigh) < 0.01f * std::abs(ylow)) {
      yhigh = 0.0f;
    }
    if (std::abs(p.xmin) < 0.01f * std::abs(p.xmax)) p.xmin = 0.0f;
    const int code = std::abs(p.layout);
    for (const Layout& l : kLayouts)
      if (l.code == code)
        grf::g_viewport(l.viewport[0], l.viewport[1], l.viewport[2], l.viewport[3]);
    grf::g_color(frame_colour);
    if (p.range_mode < kRangesOverlay) draw_frame(p);
    draw_curve_marked(p, p.xmin, p.xmax, ylow, yhigh, colour);
  }
  grf::g_lwidth(0);
  grf::g_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  grf::g_window(window[0], window[1], window[2], window[3]);
  grf::g_color(frame_colour);
}

}  // namespace quelm::model
