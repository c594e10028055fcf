// Diagrams in the graphics window: curves over decade axes (log10 values on both axes).
#pragma once

#include <span>
#include <string_view>

namespace quelm::model {

// The axes and titles of a log-log diagram: the x data span [x_first, x_last] (log10 values;
// the axis runs over the whole decades around it), the y axis the decades y_first .. y_last
// (at least one).
struct LogLogFrame {
  std::string_view y_title;
  std::string_view x_title;
  float x_first = -1.0f, x_last = 0.0f;
  int y_first = -2, y_last = 1;
};

// Curve number `curve` (1, 2, ...) of a log-log diagram (log10 y over log10 x) with its legend
// in a column right of the frame, each curve in a colour of its own; curve 1 also draws the
// frame with its decade grid, the axes and the titles. Returns at once with fewer than two
// points and while graphics are off.
void plot_curves_loglog(std::span<const float> log_y, std::span<const float> log_x,
                        std::string_view legend, const LogLogFrame& frame, int curve);
// As `plot_curves_loglog` for two series of one frequency: measured points (markers) and the
// values of the table lookup at the same inductions (a line), both in the curve's colour.
void plot_curves_loglog_points(std::span<const float> log_y, std::span<const float> log_y2,
                               std::span<const float> log_x, std::string_view legend,
                               const LogLogFrame& frame, int curve);

}  // namespace quelm::model
