#include "qsl/backends/lua_plot.h"

#include <algorithm>
#include <array>

#include "base/text_helpers.h"
#include "grf/view_state.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/coord_axes.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kPlotLabelLength = 40;
constexpr std::size_t kPlotMessageLength = 60;
// The frame's left and lower edges in the diagram's window (-1 .. 1): room for the y tick
// labels and for the x tick labels with the x title inside the diagram's cell, at which the
// picture files clip.
constexpr float kFrameLeft = -0.6f, kFrameBottom = -0.62f;

// The given range when it has an extent, else that of the values (with no values the sentinels).
void axis_range(std::span<const float> v, float& low, float& high) {
  if (high > low) return;
  low = 1e20f;
  high = -1e20f;
  for (float value : v) {
    low = std::min(low, value);
    high = std::max(high, value);
  }
}

}  // namespace

void lua_plot(std::span<const float> x, std::span<const float> y, int count, int pos, float xmin,
              float xmax, float ymin, float ymax, std::string_view xlabel, std::string_view ylabel,
              std::string_view ylabel2, int colour, int& status, std::string& message) {
  if (count > kMaxPlotPoints) {
    status = 1;
    message = blank_pad("Number of points to plot exeeds limit.", kPlotMessageLength);
    return;
  }
  std::array<float, kMaxPlotPoints> xs{}, ys{};
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  std::copy_n(x.begin(), std::min(n, x.size()), xs.begin());
  std::copy_n(y.begin(), std::min(n, y.size()), ys.begin());
  axis_range(std::span(xs.data(), n), xmin, xmax);
  axis_range(std::span(ys.data(), n), ymin, ymax);
  const std::string x_title = blank_pad(xlabel.substr(0, kPlotLabelLength), kPlotLabelLength);
  const std::string plot_title = blank_pad(ylabel.substr(0, kPlotLabelLength), kPlotLabelLength);
  const std::string legend = blank_pad(ylabel2.substr(0, kPlotLabelLength), kPlotLabelLength);
  model::CurvePlot plot{.x = std::span(xs.data(), n),
                     .y = std::span(ys.data(), n),
                     .first = 1,
                     .last = count,
                     .colour = colour == 7 ? 8 : colour,
                     .x_title = x_title,
                     .plot_title = plot_title,
                     .legend = legend,
                     .frame_left = kFrameLeft,
                     .frame_bottom = kFrameBottom,
                     .xmin = xmin,
                     .xmax = xmax,
                     .ymin = ymin,
                     .ymax = ymax,
                     .range_mode = model::kRangesGiven,
                     .layout = pos};
  // A diagram where the co-system symbol stands takes its place.
  std::array<float, 4> cell{};
  if (grf::view().graphics_on != 0 && (!model::curve_layout_viewport(pos, cell) ||
                                       model::coord_axes_symbol_meets(cell)))
    model::cover_coord_axes_symbol();
  model::plot_curves(plot);
  status = 0;
  message = std::string(kPlotMessageLength, ' ');
}

}  // namespace quelm::qsl
