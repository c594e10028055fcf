// Single texts placed relative to the frame of the current diagram, in the frame colour and in
// the character size of their size code: the x-axis title below the axis labels, the plot
// title and the y-axis title above the frame, the y unit above the labels of the y axis, and a
// curve legend above the frame shifted by whole character widths and heights. Each ends with a
// flush; the callers test whether graphics are on.
#pragma once

#include <string_view>

namespace quelm::model {

void print_xaxis_title(std::string_view text, int size);
void print_plot_title(std::string_view text, int size);
void print_yaxis_title(std::string_view text, int size);
void print_yaxis_unit(std::string_view text, int size);
void print_curve_legend(std::string_view text, int column, int row, int size);

}  // namespace quelm::model
