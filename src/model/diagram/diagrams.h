// Diagrams in the graphics window: curves over logarithmic axes.
#pragma once

#include <span>
#include <string_view>

namespace quelm::model {

// The axes and labels of a log-log diagram over the decades [x_first, x_last] and
// [y_first, y_last] (log10 values).
struct LogLogFrame {
  std::string_view y_title;
  std::string_view x_title;
  float x_first = -1.0f, x_last = 0.0f;
  int y_first = -2, y_last = 1;
};

// One curve of a log-log diagram (log10 y over log10 x) with its legend; the frame is drawn
// with the first curve of a picture. Returns at once with fewer than two points and while
// graphics are off.
void plot_curves_loglog(std::span<const float> log_y, std::span<const float> log_x,
                        std::string_view legend, const LogLogFrame& frame, bool first);
// As `plot_curves_loglog` for two series of one frequency: measured points and the values of
// the table lookup at the same inductions.
void plot_curves_loglog_points(std::span<const float> log_y, std::span<const float> log_y2,
                               std::span<const float> log_x, std::string_view legend,
                               const LogLogFrame& frame, bool first);

}  // namespace quelm::model
