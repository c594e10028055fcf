#include "qsl/backends/lua_plot.h"

#include <algorithm>
#include <array>

#include "base/text_helpers.h"
#include "model/diagram/curve_plot.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kPlotLabelLength = 40;
constexpr std::size_t kPlotMessageLength = 60;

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
                     .xmin = xmin,
                     .xmax = xmax,
                     .ymin = ymin,
                     .ymax = ymax,
                     .range_mode = model::kRangesGiven,
                     .layout = pos};
  model::plot_curves(plot);
  status = 0;
  message = std::string(kPlotMessageLength, ' ');
}

}  // namespace quelm::qsl
