// The abscissa of the curves of the current plot slot along the traced path (length in metres,
// or the angle swept in degrees for arcs of a polar model) and the resampling of a curve onto
// equal abscissa steps, about one point per crossed element.
#pragma once

#include <span>

namespace quelm::calc {

// `calc_path_abscissa`: abscissa and radius entries of the current slot's points from its path
// points. rmax: the largest radius met (0 outside the polar system); unit: 1 when the abscissa
// is an angle in degrees (a polar model, unless the path is mainly radial), else 0. A path
// that returns to its start spans 360 degrees.
void calc_path_abscissa(float& rmax, int& unit);

// `resample_equidist`: every curve of the current slot whose code is not 1 and whose smoothing
// is 1 is put on equal steps h = 2 L / k (L the sum of the k steps longer than a thousandth of
// the mean, snapped to a nearby whole number), values and radius entries interpolated linearly
// after the two values at a shared abscissa were averaged. The new points are built in the
// work buffers (their common size is the capacity: building stops 2 points before it) and then
// replace the curve. n_out: the count of the last resampled curve; 0 when its step is below
// 1e-6 (the curve stays as sampled). A curve of fewer than 3 points ends the routine.
void resample_equidist(std::span<float> x_work, std::span<float> v_work,
                       std::span<float> r_work, int& n_out);

}  // namespace quelm::calc
