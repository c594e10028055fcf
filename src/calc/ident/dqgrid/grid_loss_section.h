// The two loss tables of an identification grid in the result file, shared by the grid over
// current and angle and the one over d- and q-axis current: the heading with the speed, the
// sums per region (stator yoke, stator teeth, rotor iron, magnets) and the split of the iron
// losses into hysteresis and eddy-current parts, one tab-separated row per grid point and an
// empty line after each outer step.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

namespace quelm::calc {

// The texts in which the two grids differ.
struct GridLossLayout {
  bool empty_line_before_speed = true;
  std::string_view first_label, second_label;  // the two label columns of both tables
  std::string_view first_unit, second_unit;    // their unit cells
  std::string_view power_unit;                 // the unit of every power column but the last
  std::string_view hyst, eddy;                 // the column pair of each region
};

struct GridLossRows {
  int n_outer = 0;
  int n_inner = 0;
  // The two labels of the point (outer, inner), steps from 1.
  std::function<std::pair<float, float>(int outer, int inner)> labels;
  // The element (i, j) of the grid loss arrays that holds the point (outer, inner).
  std::function<std::pair<int, int>(int outer, int inner)> element;
};

// Writes both tables on `unit`. Returns kGridLossesWritten, or kGridLossesMissing when a point
// lies outside the loss arrays (nothing written, the message line says so).
[[nodiscard]] int write_grid_loss_section(int unit, float speed, const GridLossLayout& layout,
                                          const GridLossRows& rows);

}  // namespace quelm::calc
