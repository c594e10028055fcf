// The air-gap induction Fourier section over an identification grid, shared by the section
// over current and angle and the one over d- and q-axis current: the heading, one
// tab-separated row per grid point (two labels, then AN and BN of the orders 1, 3, 5 and 7),
// a line of 100 blanks after each outer step and one at the end.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace quelm::calc {

struct AirgapGridSection {
  // The column line (cut or blank-filled to 100 characters).
  std::string column_line;
  // The format of the two labels and their tabs, e.g. "(G11.4,A1,F6.1,A1)".
  std::string_view label_format;
  int n_outer = 0;
  int n_inner = 0;
  // The two labels of the point (outer, inner), steps from 1.
  std::function<std::pair<float, float>(int outer, int inner)> labels;
  // The cell of `ag_harm_an` / `ag_harm_bn` of order slot 1..4 of the point (outer, inner).
  std::function<std::size_t(int slot, int outer, int inner)> cell;
};

// A column line of 100 blanks with each text placed from its column (counted from 1).
std::string airgap_column_line(std::initializer_list<std::pair<int, std::string_view>> texts);

// Writes the section on `unit`; a unit of 0 is first opened as a new result file (extension
// "BCH") and nothing is written when that fails.
void write_airgap_four_grid_section(int& unit, const AirgapGridSection& section);

}  // namespace quelm::calc
