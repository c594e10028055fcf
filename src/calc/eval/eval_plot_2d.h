// The evaluation along a picked polyline (`eval_plot_2d`): the line stored in the line pool,
// traced through the mesh, its two curves computed at the traced points, resampled, their
// ranges and mean found, the plot stored in a slot of the plot store.
#pragma once

#include <span>

namespace quelm::calc {

// The slot of the next plot (step 2 of the evaluation): new_plot 1 fills the next slot (a
// sixth plot starts over at slot 1 and sets the redraw-all flag); new_plot 0 replaces the
// current slot, or makes a new plot (new_plot becomes 1) when the plot count is below it.
void choose_plot_slot(int& new_plot);

// The y data range handed to the axis rounding: largest M and smallest m of the drawn curves;
// a smallest value below 1 % of the largest in magnitude becomes -1e-6 (so the axis starts
// at 0), else M = 0 becomes 1e-6 and m = 0 becomes -1e-6.
void eval_y_data_range(float& largest, float& smallest);

// `eval_plot_2d`: new_plot 1 "New plot", 0 "Replace plot"; the picked points (m) xs, ys;
// out: the ranges shown in the mask (x in mm or degrees) and the mean of the first drawn curve.
// Messages: more than 2000 picked points "Insufficient area for storing this plot 1" (1998
// used); a line off the mesh " Line not in mesh or only one element found"; more than 4000
// path points "Insufficient area for storing this plot" (the slot keeps no curve). Curves of
// the complex or transient solution come from their path values (transient problems show the
// diffusion reference as curve 2); in the polar system a Fourier-smoothed curve, or the
// potential as Bn, is replaced by its series and fills `spectrum` (entries 0..999; entry 0 is
// -1 and nspectrum 0 when no curve fills it), whose last shown order is nspectrum.
void eval_plot_2d(int& new_plot, int& npts, std::span<const float> xs, std::span<const float> ys,
                  float& xmin, float& xmax, float& ymin, float& ymax, float& ymean,
                  std::span<float> spectrum, int& nspectrum);

}  // namespace quelm::calc
