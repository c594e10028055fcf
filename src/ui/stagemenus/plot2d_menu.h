// The 2-D plot menu of the evaluation stage (mask MFPLOT): a line picked point by point in the
// model, up to two field quantities evaluated along it and drawn as x/y diagrams, up to five
// plots kept beside the model (small design) or one at a time over the window (large design),
// replaced, printed and written to a file; a curve smoothed by its Fourier series also gives
// the amplitude spectrum of its harmonics. The layout is edited on the same mask
// (ui/stagemenus/plot_layout_masks.h).
#pragma once

#include <span>
#include <string_view>

namespace quelm::ui {

// The menu codes in item order (1 Set plot .. 7 RETURN).
inline constexpr std::string_view kPlot2dMenuItems = "SETPL NEWPLTAGAIN GRAPHIOUTPUTPRINT EXIT  ";
enum Plot2dMenuItem {
  kPlot2dSet = 1, kPlot2dNew, kPlot2dReplace, kPlot2dGraphics, kPlot2dHardcopy, kPlot2dWrite,
  kPlot2dReturn
};
inline constexpr int kPlot2dMenuCount = 7;

// `fem_eval`: the menu until RETURN. `xs`, `ys` (metres) and `npts` hold the picked line and
// stay for the next call (the polyline mode "last" evaluates it again); `work_value` is the
// evaluation stage's value handed to the plot store. In a run that nobody can answer it returns
// at once.
void fem_eval(std::span<float> xs, std::span<float> ys, int& npts, int& work_value);

// `plot2d_menu`: MFPLOT on the screen and its menu run from `item` on; the chosen item comes
// back in `item`.
void plot2d_menu(int& item);

// `ask_plot_number`: the field "Plot number" shown with the current plot number (at least 1),
// edited (1..5) and stored as the current plot number, which comes back in `plot_number`.
void ask_plot_number(int& plot_number);

}  // namespace quelm::ui
