// The set-up of the commutator-motor simulation: the corrections of its dialog values, the
// current of an armature coil as the rotor turns under the brushes (the commutation table), the
// positions, skew sections and current steps of its runs and the brush zone of its brush voltage.
#pragma once

#include <array>
#include <vector>

namespace quelm::calc {

// The 30 dialog values (the first 19 used), 1-based in the comments: 3 brush angle, 6 relative
// brush width, 11 pole pairs, 12 poles in the model, 13 parallel circuits, 15 speed, 19 delta
// brush angle. The corrections written back: the brush angle limited to 90 degrees in magnitude
// (sign kept), the width limited to 0.5 (a negative width becomes its magnitude), pole pairs and
// poles in the model rounded and at least 1, the parallel circuits the nearest integer of the
// value + 0.1 (0 becomes 1), a speed at most 0 becomes 3000, a delta brush angle of magnitude
// above 15 becomes 15.
using CmParams = std::array<float, 30>;
struct CmSettings {
  int pole_pairs = 1;
  int poles_model = 1;
  int circuits = 1;
  bool block = false;      // the block commutation shape (negative width)
  float period = 360.0f;   // mechanical degrees
  float brush_width = 0.0f;  // b, mechanical degrees
};
CmSettings cm_correct_params(CmParams& par);

// The commutation current over one period from the brush axis: points (mechanical degrees,
// relative current); 11 points of the graded shape, 10 of the block shape.
struct CommutationTable {
  std::vector<float> angle, current;
};
CommutationTable commutation_table(float period, float brush_width, bool block);

// Positions of a run over one period: 8 per armature winding, at least 48.
[[nodiscard]] int cm_positions(int armature_windings);
// Skew sections: at most 3 x positions when the skew angle is above 0; 797 for more than 800.
[[nodiscard]] int cm_skew_sections(float skew_angle, int sections, int positions);
// The current-step factors: 1, 1.5, 2.5 for K at most 1, else 2.5 k / K; `nominal` the highest
// step whose factor lies strictly between 0.8 and 1.2 (1 when none does).
std::vector<float> cm_step_factors(int k, int& nominal);
// The half commutation zone of the brush voltage: b / 2 x p, at least p x P / (positions - 1).
float cm_half_zone(const CmSettings& s, int positions);
// Whether a winding at electrical angle `a` (degrees, 0..360) lies under a brush: a, a - 180
// or a - 360 strictly within the half zone of 0.
bool cm_under_brush(float a, float half_zone);

}  // namespace quelm::calc
