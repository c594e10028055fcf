// Voltage phasors of the windings of a rotating model (the star of slot voltages summed per
// winding) and the electrical phase axis of every winding.
#pragma once

#include <vector>

namespace quelm::model {

// The parameters of one run; `silent()` holds the start values of the writers.
struct PhaseAxesParams {
  float poles = 0.0f;  // 2p; the phasor angle of a coil side is (2p / 2) x its mechanical angle
  int harmonic = 1;
  float skew_deg = 0.0f;  // mechanical degrees
  int skew_slices = 1;    // 0 with a skew means 150 slices
  int order = 1;          // order the coil sides of each polygon by angle (drawing)
};

// For every saved winding of the winding selection: its key and the electrical phase angle of
// its induced voltage in whole degrees (0 .. 360), in `keys` and `angles`. `draw` 1 draws the
// voltage polygons and the value table; `mask` 1 asks the parameters on the mask (else the
// start values: the machine's poles, fundamental, no skew). Angles stay 0 for a linear model
// (" not implemented for linear machines"), a model without windings or with fewer than two
// coil sides.
void calc_phase_axes(int draw, int mask, std::vector<int>& keys, std::vector<float>& angles);

// The electrical phase angle in whole degrees of a phasor: its angle in 0 .. 2 pi, rounded after
// adding 0.01 degree.
float phase_angle_degrees(float re, float im);

}  // namespace quelm::model
