// Diagrams of several curves in one call: a family of curves (a characteristic at several
// currents) as the columns of two arrays of 300 rows, and the iron-loss values over induction
// for a list of frequencies on decade axes. Both are variants of `plot_curves`
// (model/diagram/curve_plot.h) and add the documentation block under a diagram that clears the
// window (layout code 0 or below).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/diagram/curve_plot.h"

namespace quelm::model {

// Rows of a curve column.
inline constexpr int kMultiCurveRows = 300;

// The family: column k (0-based) of x and y holds curve k + 1 at [k * 300 .. k * 300 + 299];
// `last` holds the last point of each curve (cut to 300), `first` is common to all. The ranges
// of the range modes come from the first curve alone; the y range is snapped to 0 in the
// caller's arguments themselves. Curves beyond the arrays or the `last` list are not drawn.
struct MultiCurvePlot {
  std::span<const float> x, y;
  int first = 1;
  std::span<const int> last;
  int curves = 1;
  int colour = 1;  // of all curves: 7 draws in 1; the window background draws in 8
  std::string_view x_title, plot_title, legend, docu;
  float frame_left = -0.8f, frame_right = 0.9f, frame_bottom = -0.75f, frame_top = 0.8f;
  int marker = 0, point_mode = 0;
  int legend_size = 2, legend_column = 0;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // in/out by the range mode
  int range_mode = kRangesGiven;
  int layout = 0;
};

// Draws the family (nothing while graphics are off, or unless the first curve's last point is
// above 1 and above `first`). Mode -1 draws nothing when both y extremes are below 1e-6; modes
// -4 and -9 hand back 0.97 times the rounded limits of both axes.
void plot_curves_multi(MultiCurvePlot& plot);

// The loss values: curve 1 (log10 of computed losses) as a line, curve 2 (log10 of given
// losses) as markers in red, over x values (log10 of the induction; curve 2 over its own x2
// when given, which then also gives the x range of modes -2 and -3), on decade axes of
// the given exponents, with a legend table of the frequencies right of the frame (the first 10
// characters of each entry). A curve whose value at the last point is 0 is not drawn. Range
// modes -1, -2, -3 as `plot_curves` without snapping; frame and axes only for modes below 1.
// Layout 0 or below does not clear the window.
struct LossValuePlot {
  std::span<const float> y1, y2, x;
  std::span<const float> x2;  // x values of curve 2; empty: x
  int first = 1, last = 0;
  int colour = 1;
  std::string_view x_title, plot_title, legend, docu;
  float frame_left = -0.8f, frame_right = 0.9f, frame_bottom = -0.75f, frame_top = 0.8f;
  int marker = 0, point_mode = 0;
  int legend_size = 2, legend_column = 0;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // in/out by the range mode
  int range_mode = kRangesGiven;
  int layout = 0;
  int y_low_exponent = -1, y_high_exponent = 1;
  int x_low_exponent = -1, x_high_exponent = 0;
  std::span<const std::string> table;  // the legend table (25 characters each)
};
void plot_loss_curves(LossValuePlot& plot);

}  // namespace quelm::model
