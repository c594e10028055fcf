// The field plots that the post helpers of the scripts start (calc/fieldplot).
#pragma once

namespace quelm::ui {

// `draw_flux_lines`: the given number of flux lines with the stored flux-line settings; a
// number above 10000 becomes 20 in the caller's variable.
void draw_flux_lines(int& number);
// `plot_color_all`: the colour plot of the element quantity over all elements with the stored
// range (range mode 0 automatic, 1 given, 2 minimum given).
void plot_color_all(int mode, int quantity);

}  // namespace quelm::ui
