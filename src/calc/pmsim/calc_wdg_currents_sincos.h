// The currents of the windings at one position for sine or cosine currents.
#pragma once

#include <span>

namespace quelm::calc {

// `calc_wdg_currents_sincos`: currents 1..m at `position` (radians with rotation 1, metres
// with rotation 0) over the movement period tau (degrees or millimetres): amplitude times
// sin (shape 2) or cos (shape 3) of 2 pi (position / tau - phase / 360), the phases in
// degrees; other shapes give 0. A shape code of 100 or more writes nothing; m <= 0 clears
// nothing more.
void calc_wdg_currents_sincos(float position, int rotation, int m, float tau,
                              std::span<float> currents, std::span<const float> amplitudes,
                              int shape, std::span<const float> phases);

}  // namespace quelm::calc
