// The legend of a colour plot: a column of filled colour boxes, one per level, growing upward
// from its lower right corner, a value beside every second box and the quantity's title above.
// Positions are normalised (-1 .. 1 across the window), so the legend keeps its place whatever
// the zoom.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quelm::calc {

// The layout of every label of a legend, chosen from its first and last level: "(F5.3)",
// "(F4.2)", "(F5.1)", "(F5.0)", "(F6.0)" or "(G9.3)" by the last level when the first is not
// negative; "(F6.3)", "(F6.2)", "(F6.1)", "(F5.0)", "(F6.0)" or "(G10.3)" by the first when it
// is.
std::string_view legend_label_format(float first, float last);
// A level in the layout, left-aligned in 10 characters.
std::string legend_label(std::string_view format, float value);

// `color_scale`: the legend with lower right corner (x, y), the levels (lowest first) and
// their colours, and a title of 40 characters (two lines of 20 when longer than 20).
void color_scale(float x, float y, std::span<const float> levels, std::span<const int> colours,
                 std::string_view title);

}  // namespace quelm::calc
