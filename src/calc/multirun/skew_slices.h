// The skew slices of a multi-position run: a skewed machine is solved several times per
// position with the moving part shifted by a fraction of the skew, from half the skew ahead
// down to half the skew behind, and once more unshifted; and the unit and title of the
// position axis.
#pragma once

#include <string>

#include "calc/losses/loss_run.h"

namespace quelm::calc {

// Movement kinds of `multi_ctrl` (rotation and translation are those of the loss runs).
inline constexpr int kMoveShift = 2;      // winding currents shifted in time, no movement
inline constexpr int kMoveLinearFixed = 3;  // a linear run that does not move the model

struct SkewSlices {
  int steps = 1;          // skew steps n, at least 1
  bool on = false;        // skew angle above 0 and n > 1
  int slices = 1;         // n, plus the unshifted slice when on
  float slice_step = 0.0f;  // rad (rotation), m (linear), 0 for current shifting
  bool misfit = false;    // the skew is no whole number of position steps
  std::string angle_text;  // "( F5.2 )", 7 characters
  std::string message;     // 80 characters
  std::string title;       // 80 characters, blank when skew is off
};

// The slices of a run (the skew angle in degrees for a rotation, millimetres otherwise; the
// diagram step in radians or metres). The angle and the steps are taken by magnitude; an angle
// below 1e-6 is no skew; phase-winding mode solves one slice.
SkewSlices skew_slices(float skew, int skew_steps, bool phase_wdg_mode, int move_kind,
                       float diagram_step, int positions);

// The position and the offset shift of slice `s` (1-based): slice 1 lies half the skew ahead,
// each further skewed slice one slice step behind the one before, the extra last slice and
// every slice of an unskewed run at the position itself. Half the skew: skew pi/360 (rotation)
// or skew/2000 (linear); the shift applies to the offsets that move (X2 for the first, X1 for
// the second).
float slice_shift(const SkewSlices& k, int s, float skew, int move_kind);

// The position axis: its title (40 characters), the factor from a position value (rad, m, s)
// into its unit, and the largest value shown.
struct PositionAxis {
  std::string title;
  float factor = 1.0f;
  float extent = 0.0f;
};
PositionAxis position_axis(int move_kind, bool move_flag, float x1, float x2, float speed);
// The axis of a single position computed over several current steps: the current of the steps
// ("Coil-Current RMS [A]"), or the magnetisation of solid sources scaled by the steps
// (excitation kind 2, "Magnetization [T]"); its extent the magnitude of the last step's value.
PositionAxis current_step_axis(int exc_kind, float last_step_value);

}  // namespace quelm::calc
