// The 3-D plot of the evaluation menu: one field quantity over a rectangle of the model as a
// surface with hidden lines removed, or the jumps across element edges as needles over a 3-D
// view of the model, on its own mask MFPLOT3D.
#pragma once

namespace quelm::ui {

// Grid counts the 3-D plot accepts in each direction.
inline constexpr int kPlot3dMinPoints = 2;
inline constexpr int kPlot3dMaxPoints = 300;

// `fem_plot3d`: runs the menu of the 3-D plot until the user chooses Return. `quantity` is the
// first choice of the quantity (1 .. 15) and receives the user's last choice.
void fem_plot3d(int& quantity);

}  // namespace quelm::ui
