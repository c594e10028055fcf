// The records of the field plots: the level tables of the continuous flux lines, the work
// buffers of the colour plots and of the error display, and the globals that the colour plots
// leave for other parts of the program.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "calc/fieldplot/edge_jumps.h"
#include "calc/fieldplot/horizon_plot.h"

namespace quelm::calc {

// One segment of a flux-line level inside an element or sub-element: the edge it enters by and
// the edge it leaves by (node identifier pairs, the lower end first) and its first and last
// point index (1-based) into the point table; first > last runs backwards.
struct FlinesSegment {
  std::array<std::int32_t, 2> entry{}, exit{};
  std::int32_t first = 0, last = 0;
};

inline constexpr int kFlinesCapacity = 70000;   // segments and points of one level
inline constexpr int kColourPlotCapacity = 70000;  // elements of a colour plot

// `colour_plot_buf` and `eval_colour_buf`: value and element key per list position, colour per
// element key, and (only the first) the key list of all elements.
struct ColourPlotBuf {
  std::vector<float> value = std::vector<float>(kColourPlotCapacity + 1, 0.0f);
  std::vector<std::int32_t> key = std::vector<std::int32_t>(kColourPlotCapacity + 1, 0);
  std::vector<std::int32_t> colour = std::vector<std::int32_t>(kColourPlotCapacity + 1, 0);
  std::vector<std::int32_t> all_keys;
};

struct FieldPlotState {
  // `flines_segments`, `flines_points`: the current level of the continuous flux lines.
  std::vector<FlinesSegment> segments = std::vector<FlinesSegment>(kFlinesCapacity);
  std::vector<float> px = std::vector<float>(kFlinesCapacity, 0.0f);
  std::vector<float> py = std::vector<float>(kFlinesCapacity, 0.0f);
  ColourPlotBuf colour_plot;  // `colour_plot_buf`
  ColourPlotBuf eval_colour;  // `eval_colour_buf`
  // `error_class_buf`: local error per list position, the elements above the limit and their
  // refinement levels.
  std::vector<float> local_error;
  std::vector<std::int32_t> marked, marked_level;
  std::int32_t colour_plot_quantity = 0;  // the quantity of the last colour plot
  // 1 while the last colour plot used 26 levels: grf::ViewState::colour_plot_26.
  std::array<float, 2> colour_plot_range{0.0f, 2.4f};  // `plot_color_all`'s range
  float field_dev_ref_angle = 0.0f;  // reference of the direction quantities, degrees
  // `plot3d_grid`: the values of the last 3-D grid, z(i, j) at (j - 1) * 300 + i - 1.
  std::vector<float> plot3d_grid = std::vector<float>(300 * 300, 0.0f);
  // `plot3d_points`: the edge midpoints and jumps of the last edge quantity of the 3-D plot.
  EdgePoints plot3d_points;
  // `plot3d_colours`: the upper-side and under-side colours of the 3-D plot.
  Plot3dColours plot3d_colours;
};

FieldPlotState& field_plots();

}  // namespace quelm::calc
