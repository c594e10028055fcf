// The records of the field plots: the level tables of the continuous flux lines, the work
// buffers of the colour plots and of the error display, and the globals that the colour plots
// leave for other parts of the program.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/zeroed_column.h"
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
  ZeroedColumn<float> value = zeroed_column<float>(kColourPlotCapacity + 1);
  ZeroedColumn<std::int32_t> key = zeroed_column<std::int32_t>(kColourPlotCapacity + 1);
  ZeroedColumn<std::int32_t> colour = zeroed_column<std::int32_t>(kColourPlotCapacity + 1);
  std::vector<std::int32_t> all_keys;
};

// The choices of the colour plots of the magnetic problems: the quantity (1..15 static, 1..9
// time-harmonic and transient; `last_quantity` that of the selection before), the region
// (1 total, 2 subregion, 3 superelement, 4 a range enclosed with the pointer, 5 a winding),
// the range flag (0 default, 1 set) with its low and high value, the lower limit of |H/Hc| of
// the demagnetisation plot, and the |B| range last set, the preset of the next |B| plot.
struct ColourGradation {
  int quantity = 0, last_quantity = 0;
  int region = 1;
  int range_flag = 0;
  float low = 0.0f, high = 0.0f;
  float demag_limit = 0.3f;
  float b_low = 0.0f, b_high = 0.0f;
  // The element keys painted by the last region selection.
  std::vector<std::int32_t> selection;
};

struct FieldPlotState {
  ColourGradation gradation;
  // `flines_segments`, `flines_points`: the current level of the continuous flux lines.
  ZeroedColumn<FlinesSegment> segments = zeroed_column<FlinesSegment>(kFlinesCapacity);
  ZeroedColumn<float> px = zeroed_column<float>(kFlinesCapacity);
  ZeroedColumn<float> py = zeroed_column<float>(kFlinesCapacity);
  ColourPlotBuf colour_plot;  // `colour_plot_buf`
  ColourPlotBuf eval_colour;  // `eval_colour_buf`
  // `error_class_buf`: local error per list position, the elements above the limit and their
  // refinement levels.
  std::vector<float> local_error;
  std::vector<std::int32_t> marked, marked_level;
  std::int32_t colour_plot_quantity = 0;  // the quantity of the last colour plot
  // 1 while the last colour plot used 26 levels: grf::ViewState::colour_plot_26.
  float field_dev_ref_angle = 0.0f;  // reference of the direction quantities, degrees
  // `plot3d_grid`: the values of the last 3-D grid, z(i, j) at (j - 1) * 300 + i - 1.
  std::vector<float> plot3d_grid = std::vector<float>(300 * 300);
  // `plot3d_points`: the edge midpoints and jumps of the last edge quantity of the 3-D plot.
  EdgePoints plot3d_points;
  // `plot3d_colours`: the upper-side and under-side colours of the 3-D plot.
  Plot3dColours plot3d_colours;
};

FieldPlotState& field_plots();

}  // namespace quelm::calc
