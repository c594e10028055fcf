// The losses of a loss calculation in the text bar of the graphics window: the page of the
// iron, conductor or magnet losses when only those are present, else all of them together.
#pragma once

#include <string>
#include <vector>

namespace quelm::ui {

// The cells of the page (at most 12, unpadded): 2, 4, 8 or 9 of them. A value counts as
// present above 1e-20. The units are per millimetre of length unless the model is
// axisymmetric or the iron length is above 1 (whole machine, "[W]").
std::vector<std::string> loss_page_cells(float iron, float magnet, float conductor, float current);

// Draws the page, or clears the bar when the conductor losses are negative; afterwards the
// scratch segment is open for the drawing that follows.
void show_loss_page(float iron, float magnet, float conductor, float current);

}  // namespace quelm::ui
