// Log-log diagrams: the frame and decade axes of the diagram routines, the curves through the
// curve routine, a legend column right of the frame.
#include "model/diagram/diagrams.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/diagram/curve_plot.h"
#include "model/diagram/diagram_frame.h"
#include "model/diagram/diagram_titles.h"
#include "model/diagram/log_axes.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace {

constexpr int kDiagramWhite = 7, kDiagramBlack = 8, kDiagramSkyBlue = 15, kDiagramLightGrey = 16;
constexpr int kMeasuredMarker = 3;
constexpr int kDiagramAxisTextSize = 2, kLegendTextSize = 3;
// The frame leaves room for the legend column on its right.
constexpr float kFrameLeft = -0.75f, kFrameRight = 0.5f, kFrameBottom = -0.7f,
                kFrameTop = 0.75f;

struct Decades {
  int x_low, x_high, y_low, y_high;
};
Decades decades(const LogLogFrame& f) {
  const int x_low = static_cast<int>(std::floor(f.x_first));
  const int x_high = std::max(static_cast<int>(std::ceil(f.x_last)), x_low + 1);
  return {x_low, x_high, f.y_first, std::max(f.y_last, f.y_first + 1)};
}

// The colour of curve k: colours that stand apart on a light background, over again, each
// stepped away from the frame colour and the background.
int curve_colour(int curve) {
  constexpr int kCurveColours[] = {1, 4, 2, 5, 6, 12, 9, 10, 14, 11};
  constexpr int kCount = static_cast<int>(std::size(kCurveColours));
  int c = kCurveColours[(std::max(curve, 1) - 1) % kCount];
  next_colour(c, plot_state().plot_colour);
  return c;
}

// Window and viewport -1..1 and the frame colour of the diagram for one call; the destructor
// puts back what the caller had.
class DiagramView {
 public:
  DiagramView() {
    grf::g_get_window(window_[0], window_[1], window_[2], window_[3]);
    grf::g_get_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    grf::g_window(-1.0f, 1.0f, -1.0f, 1.0f);
    grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
    grf::PlotState& p = plot_state();
    saved_colour_ = p.plot_colour;
    p.plot_colour =
        p.plot_bg == kDiagramWhite || p.plot_bg == kDiagramSkyBlue || p.plot_bg == kDiagramLightGrey
            ? kDiagramBlack
            : kDiagramWhite;
  }
  ~DiagramView() {
    grf::g_lwidth(0);
    grf::g_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    grf::g_window(window_[0], window_[1], window_[2], window_[3]);
    plot_state().plot_colour = saved_colour_;
    grf::g_color(saved_colour_);
  }
  DiagramView(const DiagramView&) = delete;
  DiagramView& operator=(const DiagramView&) = delete;

 private:
  float window_[4]{}, viewport_[4]{};
  int saved_colour_ = 0;
};

// The frame and the decade ranges in `plot_state`; with curve 1 also the titles, axes, frame
// and grid.
void set_up_diagram(const LogLogFrame& f, int curve) {
  const Decades d = decades(f);
  grf::PlotState& p = plot_state();
  p.frame = {{{kFrameLeft, kFrameBottom},
              {kFrameRight, kFrameBottom},
              {kFrameRight, kFrameTop},
              {kFrameLeft, kFrameTop}}};
  p.x_scale = p.y_scale = 1.0f;
  p.x_low = static_cast<float>(d.x_low);
  p.x_high = static_cast<float>(d.x_high);
  p.y_low = static_cast<float>(d.y_low);
  p.y_high = static_cast<float>(d.y_high);
  if (curve > 1) return;
  print_xaxis_title(f.x_title, kDiagramAxisTextSize);
  print_plot_title(f.y_title, kDiagramAxisTextSize);
  grf::g_lwidth(kAxisLine);
  print_yaxis_log(d.y_low, d.y_high, kDiagramAxisTextSize);
  print_xaxis_log2(d.x_low, d.x_high, kDiagramAxisTextSize);
  float left = kFrameLeft, right = kFrameRight, bottom = kFrameBottom, top = kFrameTop;
  draw_plot_frame(left, right, bottom, top, 0, 0, d.x_high - d.x_low, d.y_high - d.y_low, 1, 0);
}

// The legend of curve k in its colour, one row per curve down the right of the frame.
void legend_row(std::string_view legend, int curve, int colour) {
  const TextCell c = frame_text_cell(kLegendTextSize);
  const FrameBox b = plot_frame_box();
  grf::g_textattr(c.width, c.height, 1, 2);
  grf::g_color(colour);
  const float y = b.top - (2.0f * static_cast<float>(std::max(curve, 1)) - 1.0f) * c.height;
  grf::g_text(b.right + c.width, y, legend);
  grf::g_flush();
}

int point_count(std::span<const float> a, std::span<const float> b) {
  return static_cast<int>(std::min(a.size(), b.size()));
}

}  // namespace

void plot_curves_loglog(std::span<const float> log_y, std::span<const float> log_x,
                        std::string_view legend, const LogLogFrame& frame, int curve) {
  const int n = point_count(log_y, log_x);
  if (grf::view().graphics_on == 0 || n < 2) return;
  DiagramView view;
  set_up_diagram(frame, curve);
  const int colour = curve_colour(curve);
  legend_row(legend, curve, colour);
  draw_curve_marked(log_x, log_y, 1, n, 0, colour, 0);
}

void plot_curves_loglog_points(std::span<const float> log_y, std::span<const float> log_y2,
                               std::span<const float> log_x, std::string_view legend,
                               const LogLogFrame& frame, int curve) {
  const int n = std::min(point_count(log_y, log_x), point_count(log_y2, log_x));
  if (grf::view().graphics_on == 0 || n < 2) return;
  DiagramView view;
  set_up_diagram(frame, curve);
  const int colour = curve_colour(curve);
  legend_row(legend, curve, colour);
  draw_curve_marked(log_x, log_y, 1, n, kMeasuredMarker, colour, 1);
  draw_curve_marked(log_x, log_y2, 1, n, 0, colour, 0);
}

}  // namespace quelm::model
