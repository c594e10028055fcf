// The field plots that the post helpers of the scripts start: least versions of this release
// (the field plots are not drawn yet, see flux_line_plots.h).
#pragma once

namespace quelm::ui {

// `draw_flux_lines`: the given number of flux lines with the stored flux-line settings. Draws
// nothing in this release.
void draw_flux_lines(int number);
// `plot_color_all`: the colour plot of the element quantity over all elements (mode 0 or 1,
// quality 1..15). Draws nothing in this release.
void plot_color_all(int mode, int quality);

}  // namespace quelm::ui
